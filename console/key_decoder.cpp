#include "console/key_decoder.h"

#include <optional>
#include <string>
#include <utility>

#include "console/cp437.h"

namespace torlesk {

namespace {

using Status = DecodedKey::Status;

constexpr char kEsc = '\x1b';
constexpr int kCursorPrefix = 0xE0;
constexpr int kFunctionPrefix = 0;

// A key without a character of its own: the prefix and second code _getch
// gives for it.
struct KeyCode {
  int prefix;
  int code;
};

constexpr KeyCode kUp{kCursorPrefix, 72};
constexpr KeyCode kDown{kCursorPrefix, 80};
constexpr KeyCode kLeft{kCursorPrefix, 75};
constexpr KeyCode kRight{kCursorPrefix, 77};
constexpr KeyCode kHome{kCursorPrefix, 71};
constexpr KeyCode kEnd{kCursorPrefix, 79};
constexpr KeyCode kPageUp{kCursorPrefix, 73};
constexpr KeyCode kPageDown{kCursorPrefix, 81};
constexpr KeyCode kInsert{kCursorPrefix, 82};
constexpr KeyCode kDelete{kCursorPrefix, 83};
constexpr KeyCode kF11{kCursorPrefix, 133};
constexpr KeyCode kF12{kCursorPrefix, 134};

constexpr KeyCode function_key(int n) {
  return {kFunctionPrefix, 58 + n};
}

// The numeric keypad with num lock off, as application mode sends it.
constexpr KeyCode keypad(KeyCode cursor_key) {
  return {kFunctionPrefix, cursor_key.code};
}

DecodedKey key(std::size_t consumed, int code) {
  return {Status::kKey, consumed, {code, 0}, 1};
}

DecodedKey key(std::size_t consumed, KeyCode k) {
  return {Status::kKey, consumed, {k.prefix, k.code}, 2};
}

DecodedKey ignored(std::size_t consumed) {
  return {Status::kIgnored, consumed, {0, 0}, 0};
}

DecodedKey need_more() {
  return {};
}

bool is_final_byte(char c) {
  return c >= 0x40 && c <= 0x7E;
}
bool is_parameter_byte(char c) {
  return c >= 0x30 && c <= 0x3F;
}
bool is_intermediate_byte(char c) {
  return c >= 0x20 && c <= 0x2F;
}
bool is_digit(char c) {
  return c >= '0' && c <= '9';
}

// Cursor and function keys by the final letter, shared by CSI and SS3; a
// modifier parameter before the letter leaves the key unchanged. rxvt sends
// lowercase arrows for shifted or controlled ones.
constexpr std::pair<char, KeyCode> kLetterKeys[] = {
    {'A', kUp},
    {'B', kDown},
    {'C', kRight},
    {'D', kLeft},
    {'a', kUp},
    {'b', kDown},
    {'c', kRight},
    {'d', kLeft},
    {'H', kHome},
    {'F', kEnd},
    {'P', function_key(1)},
    {'Q', function_key(2)},
    {'R', function_key(3)},
    {'S', function_key(4)},
};

// "CSI n ~" by its number; rxvt's "CSI n ^", "CSI n $" and "CSI n @" are the
// same keys with a modifier.
constexpr std::pair<int, KeyCode> kNumberedKeys[] = {
    {1, kHome},
    {7, kHome},
    {2, kInsert},
    {3, kDelete},
    {4, kEnd},
    {8, kEnd},
    {5, kPageUp},
    {6, kPageDown},
    {11, function_key(1)},
    {12, function_key(2)},
    {13, function_key(3)},
    {14, function_key(4)},
    {15, function_key(5)},
    {17, function_key(6)},
    {18, function_key(7)},
    {19, function_key(8)},
    {20, function_key(9)},
    {21, function_key(10)},
    {23, kF11},
    {24, kF12},
};

// The numeric keypad in application mode, num lock off.
constexpr std::pair<char, KeyCode> kKeypadKeys[] = {
    {'x', keypad(kUp)},     {'r', keypad(kDown)},     {'t', keypad(kLeft)}, {'v', keypad(kRight)},
    {'y', keypad(kPageUp)}, {'s', keypad(kPageDown)}, {'w', keypad(kHome)}, {'q', keypad(kEnd)},
    {'p', keypad(kInsert)}, {'n', keypad(kDelete)},
};

template <typename Key, typename Table>
std::optional<KeyCode> look_up(const Table& table, Key wanted) {
  for (const auto& [found, code] : table) {
    if (found == wanted) return code;
  }
  return std::nullopt;
}

bool is_numbered_final(char c) {
  return c == '~' || c == '^' || c == '$' || c == '@';
}

// The first parameter of a sequence, -1 when it has none or is no number.
int first_number(std::string_view parameters) {
  if (parameters.empty() || !is_digit(parameters[0])) return -1;
  int number = 0;
  for (char c : parameters) {
    if (!is_digit(c)) break;
    if (number < 1000) number = number * 10 + (c - '0');
  }
  return number;
}

// The whole of "ESC [ parameters final": the key it names, or ignored.
DecodedKey csi_key(std::string_view parameters, char final_byte, std::size_t consumed) {
  if (!parameters.empty() && !is_digit(parameters[0]) && parameters[0] != ';') {
    return ignored(consumed);  // private sequences: replies and reports, no key
  }
  std::optional<KeyCode> k = is_numbered_final(final_byte)
                                 ? look_up(kNumberedKeys, first_number(parameters))
                                 : look_up(kLetterKeys, final_byte);
  return k ? key(consumed, *k) : ignored(consumed);
}

// The Linux console's F1-F5: "ESC [ [ A" to "ESC [ [ E".
DecodedKey linux_function_key(std::string_view bytes, bool timed_out) {
  if (bytes.size() < 4) return timed_out ? ignored(bytes.size()) : need_more();
  char letter = bytes[3];
  if (letter >= 'A' && letter <= 'E') return key(4, function_key(letter - 'A' + 1));
  return ignored(is_final_byte(letter) ? 4 : 3);
}

DecodedKey decode_csi(std::string_view bytes, bool timed_out) {
  if (bytes.size() > 2 && bytes[2] == '[') return linux_function_key(bytes, timed_out);
  std::size_t at = 2;
  while (at < bytes.size() && is_parameter_byte(bytes[at])) ++at;
  std::string_view parameters = bytes.substr(2, at - 2);
  if (at < bytes.size() && bytes[at] == '$') return csi_key(parameters, '$', at + 1);
  std::size_t intermediates = at;
  while (at < bytes.size() && is_intermediate_byte(bytes[at])) ++at;
  if (at == bytes.size()) return timed_out ? ignored(at) : need_more();
  if (!is_final_byte(bytes[at])) return ignored(at);  // broken off: the byte starts anew
  if (at > intermediates) return ignored(at + 1);
  return csi_key(parameters, bytes[at], at + 1);
}

// Application keypad keys that are characters, whatever num lock says.
std::optional<int> keypad_character(char final_byte) {
  constexpr std::string_view kFinals = "jklmoX";
  constexpr std::string_view kCharacters = "*+,-/=";
  auto found = kFinals.find(final_byte);
  if (found == std::string_view::npos) return std::nullopt;
  return kCharacters[found];
}

DecodedKey ss3_key(char final_byte, std::size_t consumed) {
  if (final_byte == 'M') return key(consumed, '\r');  // keypad Enter
  if (auto code = keypad_character(final_byte)) return key(consumed, *code);
  std::optional<KeyCode> k = look_up(kLetterKeys, final_byte);
  if (!k) k = look_up(kKeypadKeys, final_byte);
  return k ? key(consumed, *k) : ignored(consumed);
}

// "ESC O final", with the modifier digits some terminals put before it.
DecodedKey decode_ss3(std::string_view bytes, bool timed_out) {
  std::size_t at = 2;
  while (at < bytes.size() && (is_digit(bytes[at]) || bytes[at] == ';')) ++at;
  if (at == bytes.size()) return timed_out ? ignored(at) : need_more();
  if (!is_final_byte(bytes[at])) return ignored(at);
  return ss3_key(bytes[at], at + 1);
}

DecodedKey decode_escape(std::string_view bytes, bool timed_out) {
  if (bytes.size() == 1) return timed_out ? key(1, 27) : need_more();
  if (bytes[1] == '[') return decode_csi(bytes, timed_out);
  if (bytes[1] == 'O') return decode_ss3(bytes, timed_out);
  return key(1, 27);
}

// The bytes of one UTF-8 character as its code page 437 byte.
DecodedKey decode_utf8(std::string_view bytes, bool timed_out) {
  Utf8Character character = first_utf8_character(bytes);
  switch (character.status) {
    case Utf8Character::Status::kWhole:
      return key(character.length, static_cast<unsigned char>(cp437_of(character.code_point)));
    case Utf8Character::Status::kCutShort:
      return timed_out ? key(1, '?') : need_more();
    case Utf8Character::Status::kInvalid:
      break;
  }
  return key(1, '?');
}

}  // namespace

DecodedKey decode_key(std::string_view bytes, int ms_since_last_byte) {
  if (bytes.empty()) return need_more();
  bool timed_out = ms_since_last_byte >= kEscapeTimeoutMs;
  auto first = static_cast<unsigned char>(bytes[0]);
  if (first == kEsc) return decode_escape(bytes, timed_out);
  if (first >= 0x80) return decode_utf8(bytes, timed_out);
  if (first == 0x7F) return key(1, '\b');
  if (first == 0) return key(1, KeyCode{kFunctionPrefix, 3});  // Ctrl+@, as _getch has it
  return key(1, first);
}

}  // namespace torlesk
