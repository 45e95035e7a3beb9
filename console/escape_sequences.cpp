/*
 * Builds the sequences that carry a value, appending them to the caller's string.
 */
#include "console/escape_sequences.h"

#include <algorithm>
#include <charconv>

#include "console/cp437.h"

namespace torlesk::escape {

namespace {

void append_number(std::string& out, int n) {
  char digits[12];
  auto result = std::to_chars(digits, digits + sizeof digits, n);
  out.append(digits, result.ptr);
}

}  // namespace

void append_cursor_move(std::string& out, COORD position) {
  out += "\x1b[";
  // Positions count from 0 and CUP from 1, row first: X 4, Y 2 gives "3;5".
  append_number(out, std::max(0, static_cast<int>(position.Y)) + 1);
  out += ';';
  append_number(out, std::max(0, static_cast<int>(position.X)) + 1);
  out += 'H';
}

void append_title(std::string& out, std::string_view cp437_title) {
  std::string utf8_title;
  append_cp437_as_utf8(utf8_title, cp437_title);
  out += "\x1b]0;";
  for (char c : utf8_title) {
    // Where char is signed, UTF-8 bytes from 0x80 up are negative and must be kept.
    if (c < 0 || c >= 0x20) out += c;
  }
  out += '\x07';
}

}  // namespace torlesk::escape
