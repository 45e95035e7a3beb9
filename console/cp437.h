// Code page 437, the character set the game writes and reads, and its
// translation to and from the UTF-8 of POSIX terminals.
#pragma once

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

}  // namespace torlesk
