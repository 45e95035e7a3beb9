// A terminal with no kernel below it, for tests: the keys a script sends,
// arriving in pieces on a clock the test moves, go through the line
// discipline as in the browser, and what the console writes is kept as the
// bytes a terminal emulator would get. When the script runs out, input ends.
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "console/line_discipline.h"
#include "console/vt_console.h"
#include "fake_console.h"

namespace torlesk {

class FakeTerminal : public VtDevice {
 public:
  // Bytes as the terminal sends them for the keys pressed, `after_ms` after
  // the piece before them was taken in.
  void send_keys(std::string_view bytes, long after_ms = 0) { keys_.add(bytes, after_ms); }

  bool interrupted() const { return line_discipline_.interrupted(); }

  std::string written;  // output and echo, as written to the terminal
  WindowSize size{80, 60};
  // The size the player drags the window to at the next wait for a resize.
  std::optional<WindowSize> next_size;
  long now_ms = 0;

  InputKind input_kind() const override { return {.utf8 = true}; }
  bool send(std::string_view bytes) override;
  bool receive(std::string& buffer) override;
  bool wait_for_input(int timeout_ms) override;
  long monotonic_ms() override { return now_ms; }
  void set_key_mode(bool on) override { line_discipline_.set_raw(on); }
  WindowSize window_size() override { return size; }
  WakeUp wait_for_resize(bool for_input) override;
  void sleep_ms(int milliseconds) override { now_ms += milliseconds; }

 private:
  // Waits for the next piece, up to `timeout_ms` (-1: no limit); false
  // when none came in time, or none is left.
  bool take_next_piece(int timeout_ms);

  Arrivals keys_;
  LineDiscipline line_discipline_;
};

}  // namespace torlesk
