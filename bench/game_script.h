// What the driver knows of the game it plays: the endings of its prompts as
// they reach the terminal, the cells, and how to type a line, a key and the
// hidden command.
#pragma once

#include <random>
#include <string>
#include <string_view>
#include <vector>

#include "pty_session.h"

namespace torlesk::bench {

inline constexpr std::string_view kShipPromptEnd = "nave: ";
inline constexpr std::string_view kConfirmationEnd = "[S/N] ";
inline constexpr std::string_view kShotPromptEnd = "rimaste): ";
inline constexpr std::string_view kFinalWaitEnd = "uscire . . . ";

// The 81 cells, "A1" to "I9".
std::vector<std::string> all_cells();

// `count` different cells in random order, none of `excluded`.
std::vector<std::string> pick_cells(std::size_t count, const std::vector<std::string>& excluded,
                                    std::mt19937& random);

// A word and Enter, as a terminal sends them.
void type_line(PtySession& game, std::string_view word);

// The bytes a terminal sends for the key with the code `code`.
std::string key_bytes(int code);

// One key press with the code `code`, sent once the game reads keys.
void press_key(PtySession& game, int code);

// The cells that the hidden command lists, from what the game wrote after
// its last key.
std::vector<std::string> listed_cells(const std::string& written);

// At the shot prompt: the hidden command, whose listing gives the cells of
// the computer's ships afloat. Returns at the shot prompt again.
std::vector<std::string> computer_ships(PtySession& game);

// Places `ships` (ten cells) and keeps the fleet; returns at the first shot
// prompt, once the computer has placed its own.
void place_fleet(PtySession& game, const std::vector<std::string>& ships);

}  // namespace torlesk::bench
