// A console for tests: a virtual screen of cells that applies what the game
// writes as a console would, scripted input lines and keys, and a clock that
// the test moves. Once the script runs out, reads report end of input; a game
// that reads on regardless would wait for ever, so the console throws
// ReadPastEnd instead, and the test fails at once.
#pragma once

#include <deque>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "console/console.h"
#include "console/input_buffer.h"

namespace torlesk {

struct ReadPastEnd : std::runtime_error {
  ReadPastEnd() : std::runtime_error("the game reads on past the end of the test's input") {}
};

class FakeConsole : public Console, private InputSource {
 public:
  static constexpr int kColumns = 80;
  // Reads that may find the script exhausted before one throws ReadPastEnd:
  // the hidden command takes its three keys before it looks at any of them.
  static constexpr int kReadsPastEnd = 3;

  FakeConsole() { reset(); }

  // Back to a new console: blank screen, nothing typed, nothing written.
  void reset();

  // What the player types, as code page 437 bytes.
  void type(std::string_view text) { typed_.append(text); }
  void press(std::initializer_list<int> codes) { keys_.insert(keys_.end(), codes); }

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
  // Keys come apart from the typed lines here, so after a key there is no
  // line to drop.
  void discard_pending_input() override { input_->discard_line(!last_read_was_key_); }
  int read_key() override;
  void pause_ms(int milliseconds) override;
  long clock_ms() override;
  long long calendar_seconds() override;
  bool input_ended() const override { return ended_; }

 private:
  bool refill(std::string& buffer) override;
  void put_cell(char c);
  void note_read_past_end();

  std::vector<std::string> screen_;
  int x_ = 0;
  int y_ = 0;
  std::string typed_;
  std::deque<int> keys_;
  std::deque<long> clock_script_;
  std::deque<long long> seconds_script_;
  bool last_read_was_key_ = false;
  std::optional<InputBuffer> input_;
  bool ended_ = false;
  int reads_past_end_ = 0;
};

}  // namespace torlesk
