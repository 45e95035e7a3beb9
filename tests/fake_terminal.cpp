#include "fake_terminal.h"

#include <algorithm>

namespace torlesk {

bool FakeTerminal::send(std::string_view bytes) {
  written += line_discipline_.process_output(bytes);
  return true;
}

bool FakeTerminal::take_next_piece(int timeout_ms) {
  if (keys_.empty() || interrupted()) return false;
  long at = std::max(now_ms, keys_.next_at(now_ms));
  if (timeout_ms >= 0 && at >= now_ms + timeout_ms) {
    now_ms += timeout_ms;
    return false;
  }
  now_ms = at;
  std::string arrived;
  keys_.take_arrived(arrived, now_ms);
  written += line_discipline_.receive(arrived);
  return true;
}

// The end of the script is the end of input, as Ctrl-D would make it.
bool FakeTerminal::receive(std::string& buffer) {
  while (!line_discipline_.readable()) {
    if (!take_next_piece(-1)) return false;
  }
  return line_discipline_.take(buffer);
}

// What comes just as the wait ends is too late for it; at the end of the
// script the end of input is there to be read at once.
bool FakeTerminal::wait_for_input(int timeout_ms) {
  while (!line_discipline_.readable()) {
    if (keys_.empty() || interrupted()) return true;
    if (!take_next_piece(timeout_ms)) return false;
  }
  return true;
}

// Without a size to change to, only input, or its end, ends the wait.
VtDevice::WakeUp FakeTerminal::wait_for_resize(bool for_input) {
  if (next_size) {
    size = *next_size;
    next_size.reset();
    return WakeUp::kResized;
  }
  if (!for_input) return WakeUp::kFailed;
  while (!line_discipline_.readable()) {
    if (!take_next_piece(-1)) return WakeUp::kInput;
  }
  return WakeUp::kInput;
}

}  // namespace torlesk
