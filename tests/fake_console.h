// A console for tests: a virtual screen of cells that applies what the game
// writes as a console would, scripted input lines and keys, and a clock that
// the test moves. Its input goes through the rules every console reads by,
// as a terminal's: lines handed over whole, keys read whole as _getch gives
// them, or, with keys_as_bytes, decoded from the bytes a terminal sends.
// Once the script runs out, reads report end of input; a game that reads on
// regardless would wait for ever, so the console throws ReadPastEnd instead,
// and the test fails at once.
#pragma once

#include <deque>
#include <functional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/console_input.h"

namespace torlesk {

struct ReadPastEnd : std::runtime_error {
  ReadPastEnd() : std::runtime_error("the game reads on past the end of the test's input") {}
};

// Input that comes in pieces, each some time after the one before it was
// taken in; the first counts from when a read first looks for it.
class Arrivals {
 public:
  void add(std::string_view bytes, long after_ms);
  void clear();
  bool empty() const { return pieces_.empty(); }
  // When the next piece is there, seen at `now`.
  long next_at(long now);
  // Appends every piece there by `now`; false when none was.
  bool take_arrived(std::string& into, long now);

 private:
  struct Piece {
    std::string bytes;
    long after_ms;
  };
  std::deque<Piece> pieces_;
  long waiting_since_ = -1;
};

class FakeConsole : public DeviceConsole, private KeyBytes, private WholeKeys {
 public:
  static constexpr int kColumns = 80;
  // Reads that may find the script exhausted before one throws ReadPastEnd:
  // the hidden command takes its three keys before it looks at any of them.
  static constexpr int kReadsPastEnd = 3;

  FakeConsole() { reset(); }

  // Back to a new console: blank screen, nothing typed, nothing written.
  void reset();

  // What the player types, as code page 437 bytes, arriving `after_ms`
  // after what was typed before it.
  void type(std::string_view text, long after_ms = 0) { typed_.add(text, after_ms); }
  // Key presses as the codes _getch gives.
  void press(std::initializer_list<int> codes) { keys_.insert(keys_.end(), codes); }
  // With keys_as_bytes, keys come instead as the bytes a terminal sends for
  // them, each piece `after_ms` after the one before it, and a key read
  // waits for the rest of a sequence on the clock below.
  bool keys_as_bytes = false;
  void send_keys(std::string_view bytes, long after_ms = 0) { key_bytes_.add(bytes, after_ms); }

  // Each clock read returns the next scripted value, if any, and then the
  // clock moves on by `clock_step_ms`.
  void script_clock(std::initializer_list<long> values) {
    clock_script_.insert(clock_script_.end(), values);
  }
  // Likewise for the calendar clock, which otherwise follows the clock.
  void script_seconds(std::initializer_list<long long> values) {
    seconds_script_.insert(seconds_script_.end(), values);
  }
  long now_ms = 0;
  long clock_step_ms = 1;
  // A coarse clock, as old run times had, makes draws share clock values.
  long clock_resolution_ms = 1;
  long long seconds_at_start = 1'800'000'000;

  // The screen as the player sees it.
  std::string row(int y) const;
  char cell(int x, int y) const;
  COORD cursor() const { return {static_cast<std::int16_t>(x_), static_cast<std::int16_t>(y_)}; }
  std::string rows(int first, int last) const;

  // Called when the game wants input and none is typed: a test can answer
  // from what is on the screen or in the state.
  std::function<void()> on_input_needed;

  // Called before every read, word or key, when the game waits for the
  // player: a test checks the state between moves with it.
  std::function<void()> on_read;

  std::size_t keys_left() const { return keys_.size(); }

  std::string output;  // every byte written since the start, when kept
  bool keep_output = true;
  std::vector<std::string> titles;
  int bells = 0;
  int clears = 0;
  std::vector<int> pauses;

  void clear_screen() override;
  void set_title(std::string_view title) override { titles.emplace_back(title); }
  HANDLE std_handle(int which) override;
  void set_cursor_position(HANDLE handle, COORD position) override;
  void write(std::string_view cp437) override;
  bool read_word(std::string& word) override;
  int read_key() override;
  void pause_ms(int milliseconds) override;
  long clock_ms() override;
  long long calendar_seconds() override;

 private:
  InputKind kind() const override { return {}; }
  bool flush() override { return true; }
  KeyBytes* key_bytes() override { return keys_as_bytes ? this : nullptr; }
  WholeKeys* whole_keys() override { return keys_as_bytes ? nullptr : this; }
  bool refill(std::string& buffer) override;
  bool wait_for_input(int timeout_ms) override;
  long monotonic_ms() override { return now_ms; }
  void set_key_mode(bool on) override { key_mode_ = on; }
  int read_whole_key() override;

  bool refill_line(std::string& buffer);
  bool refill_keys(std::string& buffer);
  void put_cell(char c);
  void note_read_past_end();

  std::vector<std::string> screen_;
  int x_ = 0;
  int y_ = 0;
  Arrivals typed_;
  std::string line_;            // typed, and not yet handed over from line_start_ on
  std::size_t line_start_ = 0;  // no erase from the front: a long script stays linear
  std::deque<int> keys_;
  Arrivals key_bytes_;
  bool key_mode_ = false;
  std::deque<long> clock_script_;
  std::deque<long long> seconds_script_;
  int reads_past_end_ = 0;
};

}  // namespace torlesk
