// The key presses that give the game's key codes, from the bytes of
// tests/terminal_keys.h.
#pragma once

#include <gtest/gtest.h>

#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "../terminal_keys.h"

namespace torlesk::e2e {

// One string of bytes per key press for the codes of the single-key read,
// where a prefix (0 or 224) and the code after it are one press. Fails for a
// code that no key press sends through a terminal in raw mode.
testing::AssertionResult key_presses_for(std::span<const int> codes,
                                         std::vector<std::string>& presses);

}  // namespace torlesk::e2e
