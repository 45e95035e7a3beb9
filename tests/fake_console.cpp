#include "fake_console.h"

namespace torlesk {

namespace {
int output_handle_target = 0;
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
  keys_.clear();
  clock_script_.clear();
  seconds_script_.clear();
  last_read_was_key_ = false;
  input_.emplace(static_cast<InputSource&>(*this));
  ended_ = false;
  reads_past_end_ = 0;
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
      if (x_ > 0) --x_;
    } else if (c == '\a') {
      ++bells;
    } else {
      put_cell(c);
    }
  }
}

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
  if (typed_.empty() && on_input_needed) on_input_needed();
  if (typed_.empty()) return false;
  buffer.append(typed_);
  typed_.clear();
  return true;
}

bool FakeConsole::read_word(std::string& word) {
  if (on_read) on_read();
  last_read_was_key_ = false;
  if (input_->read_word(word)) return true;
  note_read_past_end();
  return false;
}

int FakeConsole::read_key() {
  if (on_read) on_read();
  last_read_was_key_ = true;
  if (keys_.empty()) {
    note_read_past_end();
    return END_OF_INPUT;
  }
  int code = keys_.front();
  keys_.pop_front();
  return code;
}

void FakeConsole::note_read_past_end() {
  ended_ = true;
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
  long value = now_ms - now_ms % clock_resolution_ms;
  now_ms += clock_step_ms;
  return value;
}

long long FakeConsole::calendar_seconds() {
  if (seconds_script_.empty()) return seconds_at_start + now_ms / 1000;
  long long value = seconds_script_.front();
  seconds_script_.pop_front();
  return value;
}

}  // namespace torlesk
