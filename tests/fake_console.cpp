/*
 * Stands in for the player, the screen and the clock of a game under test. Reads go through
 * DeviceConsole, which calls back into refill, wait_for_input or read_whole_key for what the
 * script holds. Waiting does not sleep: it moves now_ms on to when the next piece of input is due,
 * and pauses and clock reads advance that same counter. Output lands in a grid of characters that
 * row, cell and rows read back.
 */
#include "fake_console.h"

#include <algorithm>

namespace torlesk {

namespace {
// Only its address matters: it is the one handle std_handle gives out that is not null, and the
// one set_cursor_position accepts.
int output_handle_target = 0;
}

void Arrivals::add(std::string_view bytes, long after_ms) {
  pieces_.push_back({std::string(bytes), after_ms});
}

void Arrivals::clear() {
  pieces_.clear();
  waiting_since_ = -1;
}

// The first look starts the wait, so even a call that takes nothing can set waiting_since_. There
// must be a piece left: front() on an empty deque is undefined.
long Arrivals::next_at(long now) {
  if (waiting_since_ < 0) waiting_since_ = now;
  return waiting_since_ + pieces_.front().after_ms;
}

bool Arrivals::take_arrived(std::string& into, long now) {
  bool took = false;
  // The delay of a piece runs from when the one before it was taken, not from when that one was
  // due. With delays 0 and 50 first looked at when now is 100, the first piece is taken and the
  // second is due at 150.
  while (!empty() && next_at(now) <= now) {
    into += pieces_.front().bytes;
    pieces_.pop_front();
    waiting_since_ = now;
    took = true;
  }
  return took;
}

void FakeConsole::reset() {
  now_ms = 0;
  clock_step_ms = 1;
  clock_resolution_ms = 1;
  on_input_needed = nullptr;
  on_read = nullptr;
  output.clear();
  keep_output = true;
  titles.clear();
  bells = 0;
  clears = 0;
  pauses.clear();
  typed_.clear();
  line_.clear();
  line_start_ = 0;
  keys_.clear();
  keys_as_bytes = false;
  key_bytes_.clear();
  key_mode_ = false;
  clock_script_.clear();
  seconds_script_.clear();
  restart_input();
  reads_past_end_ = 0;
  // This counts as a clear, so clears stands at 1 after a reset.
  clear_screen();
}

void FakeConsole::clear_screen() {
  screen_.clear();
  x_ = 0;
  y_ = 0;
  ++clears;
}

HANDLE FakeConsole::std_handle(int which) {
  return which == STD_OUTPUT_HANDLE ? &output_handle_target : nullptr;
}

void FakeConsole::set_cursor_position(HANDLE handle, COORD position) {
  if (handle != &output_handle_target) return;
  x_ = position.X;
  y_ = position.Y;
}

// Rows and columns come into being when first written: a character at column 5 of an empty row
// puts five blanks before it. Column 79 wraps to the start of the next row, and the screen grows
// downwards without scrolling.
void FakeConsole::put_cell(char c) {
  auto y = static_cast<std::size_t>(y_);
  auto x = static_cast<std::size_t>(x_);
  if (screen_.size() <= y) screen_.resize(y + 1);
  std::string& line = screen_[y];
  if (line.size() <= x) line.resize(x + 1, ' ');
  line[x] = c;
  if (++x_ == kColumns) {
    x_ = 0;
    ++y_;
  }
}

void FakeConsole::write(std::string_view cp437) {
  if (keep_output) output.append(cp437);
  for (char c : cp437) {
    if (c == '\n') {
      x_ = 0;
      ++y_;
    } else if (c == '\b') {
      // Moves back without erasing, and stops at column 0; the next character overwrites the cell.
      if (x_ > 0) --x_;
    } else if (c == '\a') {
      ++bells;
    } else {
      put_cell(c);
    }
  }
}

// Trailing blanks are dropped, so a row padded or overwritten with spaces compares equal to one
// never written that far.
std::string FakeConsole::row(int y) const {
  if (y < 0 || static_cast<std::size_t>(y) >= screen_.size()) return "";
  std::string line = screen_[static_cast<std::size_t>(y)];
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line;
}

char FakeConsole::cell(int x, int y) const {
  if (x < 0 || y < 0 || static_cast<std::size_t>(y) >= screen_.size()) return ' ';
  const std::string& line = screen_[static_cast<std::size_t>(y)];
  return static_cast<std::size_t>(x) < line.size() ? line[static_cast<std::size_t>(x)] : ' ';
}

std::string FakeConsole::rows(int first, int last) const {
  std::string text;
  for (int y = first; y <= last; ++y) text += row(y) + "\n";
  return text;
}

bool FakeConsole::refill(std::string& buffer) {
  return key_mode_ ? refill_keys(buffer) : refill_line(buffer);
}

// A line at a time, as a terminal hands them over; what the script ends
// with without a line end comes last, as a Ctrl+D after it would give it.
bool FakeConsole::refill_line(std::string& buffer) {
  for (;;) {
    typed_.take_arrived(line_, now_ms);
    std::size_t line_end = line_.find('\n', line_start_);
    // With "A1\nB2" typed, the first call hands over "A1\n" and the next "B2", since nothing more
    // is to come.
    if (line_end != std::string::npos || (typed_.empty() && line_start_ < line_.size())) {
      std::size_t end = line_end == std::string::npos ? line_.size() : line_end + 1;
      buffer.append(line_, line_start_, end - line_start_);
      line_start_ = end;
      if (line_start_ == line_.size()) {
        line_.clear();
        line_start_ = 0;
      }
      return true;
    }
    // The callback may type more, so typed_ is looked at again before the input is given up as
    // ended.
    if (typed_.empty() && on_input_needed) on_input_needed();
    if (typed_.empty()) return false;
    // A piece the callback has just added may count as due before now; max keeps the clock from
    // going back.
    now_ms = std::max(now_ms, typed_.next_at(now_ms));
  }
}

bool FakeConsole::refill_keys(std::string& buffer) {
  while (!key_bytes_.take_arrived(buffer, now_ms)) {
    if (key_bytes_.empty()) return false;
    now_ms = std::max(now_ms, key_bytes_.next_at(now_ms));
  }
  return true;
}

// Time passes while a read waits, and what comes just as the wait ends is
// too late for it; at the end of the script the end of input is there to
// be read at once.
bool FakeConsole::wait_for_input(int timeout_ms) {
  if (key_bytes_.empty()) return true;
  long at = key_bytes_.next_at(now_ms);
  // With now at 100 and a timeout of 50, a piece due at 149 moves the clock there and is in time,
  // while one due at 150 is too late. Input already due counts even with a timeout of 0. The piece
  // itself stays for refill to take.
  if (at > now_ms && at >= now_ms + timeout_ms) {
    now_ms += timeout_ms;
    return false;
  }
  now_ms = std::max(now_ms, at);
  return true;
}

int FakeConsole::read_whole_key() {
  if (keys_.empty()) return END_OF_INPUT;
  int code = keys_.front();
  keys_.pop_front();
  return code;
}

bool FakeConsole::read_word(std::string& word) {
  if (on_read) on_read();
  if (DeviceConsole::read_word(word)) return true;
  note_read_past_end();
  return false;
}

int FakeConsole::read_key() {
  if (on_read) on_read();
  int code = DeviceConsole::read_key();
  if (code == END_OF_INPUT) note_read_past_end();
  return code;
}

void FakeConsole::note_read_past_end() {
  // The count runs over words and keys together and only reset clears it: three reads may find the
  // end, the fourth throws.
  if (++reads_past_end_ > kReadsPastEnd) throw ReadPastEnd();
}

void FakeConsole::pause_ms(int milliseconds) {
  pauses.push_back(milliseconds);
  now_ms += milliseconds;
}

long FakeConsole::clock_ms() {
  if (!clock_script_.empty()) {
    now_ms = clock_script_.front();
    clock_script_.pop_front();
  }
  // Rounds down only what the caller sees: at 120 with a resolution of 55 it returns 110, while
  // now_ms goes on from 120.
  long value = now_ms - now_ms % clock_resolution_ms;
  now_ms += clock_step_ms;
  return value;
}

long long FakeConsole::calendar_seconds() {
  // A scripted value leaves now_ms alone, unlike one for clock_ms, which sets it.
  if (seconds_script_.empty()) return seconds_at_start + now_ms / 1000;
  long long value = seconds_script_.front();
  seconds_script_.pop_front();
  return value;
}

}  // namespace torlesk
