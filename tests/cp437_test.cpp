/*
 * Checks the translation between code page 437 and UTF-8 in both directions with tables of input
 * and expected output, then sends the upper 128 bytes there and back. The directions are not
 * mirror images: some control bytes are written as glyphs, but those glyphs are not read back as
 * controls.
 */
#include "console/cp437.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torlesk {
namespace {

std::string as_utf8(std::string_view cp437) {
  std::string out;
  append_cp437_as_utf8(out, cp437);
  return out;
}

// from and to change sides with the test: code page bytes to UTF-8 in the first, UTF-8 to code
// page bytes in the second.
struct Translation {
  const char* name;
  std::string from;
  std::string to;
};

TEST(Cp437, WritesEachByteAsItsGlyph) {
  // The NUL row is built by count because a literal "\0" would convert to an empty string.
  const std::vector<Translation> rows = {
      {"box corner", "\xc9", "╔"},
      {"box side", "\xba", "║"},
      {"feminine ordinal", "\xa6", "ª"},
      {"a grave", "\x85", "à"},
      {"no-break space", "\xff", "\u00a0"},
      {"controls the game writes stay controls", "\a\b\t\n\r", "\a\b\t\n\r"},
      {"NUL stays NUL", std::string(1, '\0'), std::string(1, '\0')},
      {"other low bytes are glyphs", "\x01\x0b\x1b\x1f", "☺♂←▼"},
      {"DEL is a house", "\x7f", "⌂"},
      {"ASCII unchanged", "Nave A1 colpita!", "Nave A1 colpita!"},
      {"a board line", "\xc9\xcd\xcb\xcd\xbb", "╔═╦═╗"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(as_utf8(row.from), row.to);
  }
}

TEST(Cp437, ReadsEachUtf8CharacterAsItsByte) {
  const std::vector<Translation> rows = {
      {"a grave", "à", "\x85"},
      {"feminine ordinal", "ª", "\xa6"},
      {"box corner", "╔", "\xc9"},
      {"micro sign", "µ", "\xe6"},
      {"ASCII and controls unchanged", "A1 \x1b\x7f\x01", "A1 \x1b\x7f\x01"},
      {"mixed word", "città", "citt\x85"},
      {"character the code page lacks", "€", "?"},
      {"glyph of a control byte is no control", "☺", "?"},
      {"four-byte character", "😀", "?"},
      {"byte that is never UTF-8", "\xff", "?"},
      {"stray continuation", "a\x80z", "a?z"},
      {"truncated two-byte", "\xc3", "?"},
      {"truncated three-byte, then ASCII", "\xe2\x82z", "??z"},
      {"lead byte without continuation", "\xc3z", "?z"},
      {"overlong slash", "\xc0\xaf", "??"},
      {"overlong three-byte", "\xe0\x80\xaf", "???"},
      {"surrogate", "\xed\xa0\x80", "???"},
      {"past U+10FFFF", "\xf4\x90\x80\x80", "????"},
      {"lead past F4", "\xf5\x80\x80\x80", "????"},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    EXPECT_EQ(utf8_to_cp437(row.from), row.to);
  }
}

TEST(Cp437, UpperHalfRoundTrips) {
  // An int can go past 0xFF and end the loop; an unsigned char would wrap to 0.
  for (int byte = 0x80; byte <= 0xFF; ++byte) {
    SCOPED_TRACE(byte);
    std::string cp437(1, static_cast<char>(byte));
    std::string utf8 = as_utf8(cp437);
    // Two bytes or more show that no upper byte is written as plain ASCII.
    EXPECT_GE(utf8.size(), 2u);
    EXPECT_EQ(utf8_to_cp437(utf8), cp437);
  }
}

}  // namespace
}  // namespace torlesk
