/*
 * Translates between code page 437 bytes and UTF-8 through glyph tables indexed by byte value.
 * Outgoing bytes become code points in glyph_of and then UTF-8 in append_utf8. Incoming text is
 * split by first_utf8_character, and cp437_of searches the upper table for each character. Nothing
 * is kept between calls.
 */
#include "console/cp437.h"

#include <algorithm>
#include <cstddef>

namespace torlesk {

namespace {

using namespace std::literals;

// 0x00-0x1F: the glyphs the code page draws there, except the controls the
// game writes as controls (bell, backspace, tab, line feed, carriage return).
constexpr std::u16string_view kLowGlyphs =
    u"\u0000☺☻♥♦♣♠\a\b\t\n♂♀\r♫☼"
    u"►◄↕‼¶§▬↨↑↓→←∟↔▲▼"sv;

constexpr char16_t kDelGlyph = u'⌂';

// A glyph's position is its byte minus 0x80, so the order matters in both directions: É at index
// 16 is byte 0x90.
constexpr std::u16string_view kHighGlyphs =
    u"ÇüéâäàåçêëèïîìÄÅ"
    u"ÉæÆôöòûùÿÖÜ¢£¥₧ƒ"
    u"áíóúñÑªº¿⌐¬½¼¡«»"
    u"░▒▓│┤╡╢╖╕╣║╗╝╜╛┐"
    u"└┴┬├─┼╞╟╚╔╩╦╠═╬╧"
    u"╨╤╥╙╘╒╓╫╪┘┌█▄▌▐▀"
    u"αßΓπΣσµτΦΘΩδ∞φε∩"
    u"≡±≥≤⌠⌡÷≈°∙·√ⁿ²■\u00A0"sv;

// The sv suffix counts the leading U+0000, where a plain literal would convert to an empty view.
// These sizes keep glyph_of's indexes in range.
static_assert(kLowGlyphs.size() == 0x20 && kHighGlyphs.size() == 0x80);

char16_t glyph_of(unsigned char byte) {
  if (byte < 0x20) return kLowGlyphs[byte];
  if (byte == 0x7F) return kDelGlyph;
  if (byte < 0x80) return byte;
  return kHighGlyphs[byte - 0x80];
}

// Three bytes are enough because each glyph in the tables lies below U+10000: U+2554 becomes E2 95
// 94.
void append_utf8(std::string& out, char32_t code_point) {
  if (code_point < 0x80) {
    out.push_back(static_cast<char>(code_point));
  } else if (code_point < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (code_point >> 6)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xE0 | (code_point >> 12)));
    out.push_back(static_cast<char>(0x80 | ((code_point >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (code_point & 0x3F)));
  }
}

bool is_continuation(unsigned char byte) {
  return (byte & 0xC0) == 0x80;
}

// What a lead byte promises: the length of its sequence and the range its
// second byte must fall in, which rules out overlong forms, surrogates and
// code points past U+10FFFF. Length 0 for a byte that leads no sequence.
struct Lead {
  std::size_t length;
  unsigned char second_low;
  unsigned char second_high;
};

Lead lead_of(unsigned char byte) {
  // 0x80 to 0xBF only continue a sequence, and 0xC0 and 0xC1 could only start overlong forms.
  if (byte < 0xC2) return {0, 0, 0};
  if (byte <= 0xDF) return {2, 0x80, 0xBF};
  if (byte == 0xE0) return {3, 0xA0, 0xBF};
  if (byte == 0xED) return {3, 0x80, 0x9F};
  if (byte <= 0xEF) return {3, 0x80, 0xBF};
  if (byte == 0xF0) return {4, 0x90, 0xBF};
  if (byte <= 0xF3) return {4, 0x80, 0xBF};
  if (byte == 0xF4) return {4, 0x80, 0x8F};
  return {0, 0, 0};
}

}  // namespace

Utf8Character first_utf8_character(std::string_view utf8) {
  using Status = Utf8Character::Status;
  if (utf8.empty()) return {Status::kCutShort, 0, 0};
  auto lead_byte = static_cast<unsigned char>(utf8[0]);
  if (lead_byte < 0x80) return {Status::kWhole, 1, lead_byte};
  Lead lead = lead_of(lead_byte);
  if (lead.length == 0) return {Status::kInvalid, 1, 0};
  // Keeps the payload bits of the lead byte: mask 0x1F for length 2, 0x0F for 3, 0x07 for 4.
  char32_t code_point = lead_byte & (0x7F >> lead.length);
  for (std::size_t i = 1; i < lead.length; ++i) {
    if (i == utf8.size()) return {Status::kCutShort, i, 0};
    auto byte = static_cast<unsigned char>(utf8[i]);
    bool fits =
        i == 1 ? byte >= lead.second_low && byte <= lead.second_high : is_continuation(byte);
    // Length 1, not i, so that the byte that broke the sequence is looked at again as a possible
    // start.
    if (!fits) return {Status::kInvalid, 1, 0};
    code_point = (code_point << 6) | (byte & 0x3F);
  }
  return {Status::kWhole, lead.length, code_point};
}

char cp437_of(char32_t code_point) {
  if (code_point < 0x80) return static_cast<char>(code_point);
  // For é, U+00E9, the index found is 2, which gives byte 0x82.
  const auto* found = std::find(kHighGlyphs.begin(), kHighGlyphs.end(), code_point);
  if (found == kHighGlyphs.end()) return '?';
  return static_cast<char>(0x80 + (found - kHighGlyphs.begin()));
}

void append_cp437_as_utf8(std::string& out, std::string_view cp437) {
  for (char c : cp437) append_utf8(out, glyph_of(static_cast<unsigned char>(c)));
}

std::string utf8_to_cp437(std::string_view utf8) {
  std::string out;
  while (!utf8.empty()) {
    Utf8Character character = first_utf8_character(utf8);
    bool whole = character.status == Utf8Character::Status::kWhole;
    out.push_back(whole ? cp437_of(character.code_point) : '?');
    // Dropping one byte on failure keeps the loop moving; a cut-short E2 95 at the end gives two
    // '?'.
    utf8.remove_prefix(whole ? character.length : 1);
  }
  return out;
}

}  // namespace torlesk
