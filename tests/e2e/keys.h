// The bytes an xterm sends for a key press, and the key presses that give
// the game's key codes.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace torlesk::e2e {

inline constexpr std::string_view kEnter = "\r";
inline constexpr std::string_view kEscape = "\x1b";
inline constexpr std::string_view kUp = "\x1b[A";
inline constexpr std::string_view kDown = "\x1b[B";
inline constexpr std::string_view kRight = "\x1b[C";
inline constexpr std::string_view kLeft = "\x1b[D";
inline constexpr std::string_view kHome = "\x1b[H";
inline constexpr std::string_view kF1 = "\x1bOP";
inline constexpr std::string_view kF12 = "\x1b[24~";

// One string of bytes per key press for the codes of the single-key read,
// where a prefix (0 or 224) and the code after it are one press. Fails for a
// code that no key press sends through a terminal in raw mode.
testing::AssertionResult key_presses_for(std::span<const int> codes,
                                         std::vector<std::string>& presses);

}  // namespace torlesk::e2e
