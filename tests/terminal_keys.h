// The bytes an xterm sends for the key presses that the end-to-end tests and
// the benchmark's driver make, written once for both.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>

namespace torlesk {

inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kEscape = "\x1b";
// Ctrl+D at the start of a line: the end of input in line mode.
inline constexpr std::string_view kEndOfInput = "\x04";
inline constexpr std::string_view kUp = "\x1b[A";
inline constexpr std::string_view kDown = "\x1b[B";
inline constexpr std::string_view kRight = "\x1b[C";
inline constexpr std::string_view kLeft = "\x1b[D";
inline constexpr std::string_view kHome = "\x1b[H";
inline constexpr std::string_view kF1 = "\x1bOP";
inline constexpr std::string_view kF12 = "\x1b[24~";

inline constexpr int kCursorPrefix = 224;
inline constexpr int kFunctionPrefix = 0;

// A key without a character of its own: the codes the game reads for it,
// and what the terminal sends.
struct PrefixedKey {
  int prefix;
  int code;
  std::string_view bytes;
};

inline constexpr PrefixedKey kPrefixedKeys[] = {
    {kCursorPrefix, 72, kUp},
    {kCursorPrefix, 80, kDown},
    {kCursorPrefix, 77, kRight},
    {kCursorPrefix, 75, kLeft},
    {kCursorPrefix, 71, kHome},
    {kCursorPrefix, 79, "\x1b[F"},
    {kCursorPrefix, 73, "\x1b[5~"},
    {kCursorPrefix, 81, "\x1b[6~"},
    {kCursorPrefix, 82, "\x1b[2~"},
    {kCursorPrefix, 83, "\x1b[3~"},
    {kCursorPrefix, 133, "\x1b[23~"},
    {kCursorPrefix, 134, kF12},
    {kFunctionPrefix, 59, kF1},
    {kFunctionPrefix, 60, "\x1bOQ"},
    {kFunctionPrefix, 61, "\x1bOR"},
    {kFunctionPrefix, 62, "\x1bOS"},
    {kFunctionPrefix, 63, "\x1b[15~"},
    {kFunctionPrefix, 64, "\x1b[17~"},
    {kFunctionPrefix, 65, "\x1b[18~"},
    {kFunctionPrefix, 66, "\x1b[19~"},
    {kFunctionPrefix, 67, "\x1b[20~"},
    {kFunctionPrefix, 68, "\x1b[21~"},
    // The numeric keypad with num lock off, in application mode.
    {kFunctionPrefix, 72, "\x1bOx"},
    {kFunctionPrefix, 80, "\x1bOr"},
    {kFunctionPrefix, 77, "\x1bOv"},
    {kFunctionPrefix, 75, "\x1bOt"},
    {kFunctionPrefix, 71, "\x1bOw"},
    {kFunctionPrefix, 79, "\x1bOq"},
    {kFunctionPrefix, 73, "\x1bOy"},
    {kFunctionPrefix, 81, "\x1bOs"},
    {kFunctionPrefix, 82, "\x1bOp"},
    {kFunctionPrefix, 83, "\x1bOn"},
};

// Taken by the terminal itself in raw mode, which keeps the signals but not
// flow control: Ctrl+C, Ctrl+Z and Ctrl+\. Ctrl+Q and Ctrl+S are keys.
inline constexpr int kTakenByTheTerminal[] = {3, 26, 28};

// Whether a key press sends the one byte `code` and the game reads it so.
constexpr bool sent_as_itself(int code) {
  return code >= 1 && code <= 126 &&
         std::ranges::find(kTakenByTheTerminal, code) == std::ranges::end(kTakenByTheTerminal);
}

// A word and Enter, as a terminal sends a typed line.
inline std::string typed_line(std::string_view word) {
  return std::string(word) + std::string(kEnter);
}

}  // namespace torlesk
