// The console of a terminal that speaks VT sequences: a POSIX terminal, the
// page's terminal in a browser, or any later one. It writes the escape
// sequences of console/escape_sequences.h and no others, buffered into one
// write before each wait, and holds the game back while the window is too
// small for the board. What is the terminal's own comes from its VtDevice.
#pragma once

#include <string>
#include <string_view>

#include "console/console_input.h"

namespace torlesk {

struct WindowSize {
  int columns = 0;
  int rows = 0;
};

class VtDevice : public KeyBytes {
 public:
  enum class WakeUp { kInput, kResized, kFailed };

  virtual InputKind input_kind() const = 0;
  // All of `bytes` out, waiting as long as it takes; false once output is
  // lost for good.
  virtual bool send(std::string_view bytes) = 0;
  // Appends what has come in, waiting until something has; false at the
  // end of input.
  virtual bool receive(std::string& buffer) = 0;
  // The window's size; 0 by 0 where it is not known, or output goes to no
  // window.
  virtual WindowSize window_size() = 0;
  // Waits without a time limit until the window changes size or, with
  // `for_input`, until a receive would not wait. A change of size since the
  // last look at the size ends it at once.
  virtual WakeUp wait_for_resize(bool for_input) = 0;
  virtual void sleep_ms(int milliseconds) = 0;
  // At the game's first title: true where the terminal can keep the
  // player's own, to have it back at the end.
  virtual bool keep_player_title() { return false; }
};

class VtConsole : public DeviceConsole {
 public:
  // The device is there before the console and outlives it.
  explicit VtConsole(VtDevice& device) : device_(device), start_ms_(device.monotonic_ms()) {}
  ~VtConsole() override;

  VtConsole(const VtConsole&) = delete;
  VtConsole& operator=(const VtConsole&) = delete;

  void clear_screen() override;
  void set_title(std::string_view title) override;
  HANDLE std_handle(int /*which*/) override { return &output_; }
  void set_cursor_position(HANDLE handle, COORD position) override;
  void write(std::string_view cp437) override;
  void pause_ms(int milliseconds) override;
  long clock_ms() override { return device_.monotonic_ms() - start_ms_; }

  // Writes out all that was buffered. After a failed write nothing more is
  // written, and reads end: a player who cannot see the game cannot play it.
  bool flush() override;

 private:
  InputKind kind() const override { return device_.input_kind(); }
  bool refill(std::string& buffer) override { return device_.receive(buffer); }
  KeyBytes* key_bytes() override { return &device_; }

  void wait_while_window_too_small();
  bool wait_for_resize();

  VtDevice& device_;
  long start_ms_;
  std::string output_;
  bool output_failed_ = false;
  bool title_kept_ = false;
};

}  // namespace torlesk
