#include "console/console_input.h"

#include <algorithm>
#include <ctime>
#include <utility>

#include "console/cp437.h"
#include "console/key_decoder.h"

namespace torlesk {

long long DeviceConsole::calendar_seconds() {
  return static_cast<long long>(std::time(nullptr));
}

bool ConsoleInput::can_read() {
  output_lost_ = !device_.flush();
  return !blocked();
}

bool ConsoleInput::end_of_input() {
  ended_ = true;
  return false;
}

bool ConsoleInput::read_word(std::string& word) {
  if (KeyBytes* keys = device_.key_bytes()) keys->set_key_mode(false);
  bool readable = can_read();
  last_read_was_key_ = false;
  word.clear();
  if (!readable || !input_.read_word(word)) return end_of_input();
  if (device_.kind().utf8) word = utf8_to_cp437(word);
  return true;
}

void ConsoleInput::discard() {
  bool whole_lines = device_.kind().whole_lines;
  if (whole_lines && last_read_was_key_) return;
  input_.discard_line(!whole_lines);
}

int ConsoleInput::read_key() {
  last_read_was_key_ = true;
  if (pending_code_ >= 0) return std::exchange(pending_code_, -1);
  if (!device_.kind().whole_lines) return read_redirected_key();
  if (WholeKeys* whole = device_.whole_keys()) return read_whole_key(*whole);
  return read_decoded_key(*device_.key_bytes());
}

// On redirected input a line ends with a line feed, never with the 13 of
// Enter that a keyboard gives.
int ConsoleInput::read_redirected_key() {
  int byte = can_read() ? input_.read_byte() : -1;
  if (byte < 0) {
    end_of_input();
    return END_OF_INPUT;
  }
  return byte == '\n' ? ENTER_CODE : byte;
}

int ConsoleInput::read_whole_key(WholeKeys& keys) {
  int code = can_read() ? keys.read_whole_key() : -1;
  if (code < 0) {
    end_of_input();
    return END_OF_INPUT;
  }
  return code;
}

// Reads until the bytes make a key; ignored sequences are skipped. Bytes
// read past the key go back to the input, for the next read.
int ConsoleInput::read_decoded_key(KeyBytes& keys) {
  keys.set_key_mode(true);  // before the flush, so a key pressed at the prompt is not echoed
  can_read();
  std::string bytes;
  bool timed_out = false;
  for (;;) {
    if (bytes.empty() && !take_key_byte(keys, bytes, -1)) {
      end_of_input();
      return END_OF_INPUT;
    }
    DecodedKey decoded = decode_key(bytes, ms_since_last_byte(keys, timed_out));
    if (decoded.status == DecodedKey::Status::kNeedMore) {
      int wait_ms = kEscapeTimeoutMs - ms_since_last_byte(keys, timed_out);
      if (!take_key_byte(keys, bytes, std::max(0, wait_ms))) timed_out = true;
      continue;
    }
    bytes.erase(0, decoded.consumed);
    timed_out = false;
    if (decoded.status == DecodedKey::Status::kIgnored) continue;
    input_.unread(bytes);
    if (decoded.count == 2) pending_code_ = decoded.codes[1];
    return decoded.codes[0];
  }
}

int ConsoleInput::ms_since_last_byte(KeyBytes& keys, bool timed_out) const {
  if (timed_out) return kEscapeTimeoutMs;
  return static_cast<int>(std::min<long>(keys.monotonic_ms() - last_byte_ms_, kEscapeTimeoutMs));
}

// One more byte of the key, waiting up to `timeout_ms` (-1: no limit) for
// it. False when none came in time or input ended.
bool ConsoleInput::take_key_byte(KeyBytes& keys, std::string& bytes, int timeout_ms) {
  if (blocked()) return false;
  bool ready = input_.buffered() > 0 || timeout_ms < 0 || keys.wait_for_input(timeout_ms);
  if (!ready) return false;
  int byte = input_.read_byte();
  if (byte < 0) return end_of_input();
  bytes.push_back(static_cast<char>(byte));
  last_byte_ms_ = keys.monotonic_ms();
  return true;
}

}  // namespace torlesk
