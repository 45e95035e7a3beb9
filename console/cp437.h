// Code page 437, the character set the game writes and reads, and its
// translation to and from the UTF-8 of POSIX terminals.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace torlesk {

// Appends each code page 437 byte as the UTF-8 of the Unicode character of
// the same shape (0xC9 as U+2554, 0xA6 as U+00AA). The bell, backspace, tab,
// line feed and carriage return stay control characters.
void append_cp437_as_utf8(std::string& out, std::string_view cp437);

// Each UTF-8 character as its code page 437 byte; a character the code page
// lacks, and every byte that is no valid UTF-8, becomes '?'.
std::string utf8_to_cp437(std::string_view utf8);

// The UTF-8 character at the start of `utf8`: whole, with its length and
// code point; cut short, with the length there is; or invalid (an overlong
// form, a surrogate, a stray byte), with length 1.
struct Utf8Character {
  enum class Status { kWhole, kCutShort, kInvalid };
  Status status;
  std::size_t length;
  char32_t code_point;
};
Utf8Character first_utf8_character(std::string_view utf8);

// The code page 437 byte of a Unicode character, '?' where it has none.
char cp437_of(char32_t code_point);

}  // namespace torlesk
