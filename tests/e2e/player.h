// What a player does at the keyboard, and what the tests read back from the
// screen: cells, prompts, listings and the terminal's modes.
#pragma once

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "terminal.h"

namespace torlesk::e2e {

inline constexpr char kTitle[] = "Battaglia navale (TORLESK.EXE v1.1.2)";
inline constexpr int kFirstRowBelowBoard = 20;
inline constexpr char kShotPromptFirstRow[] =
    "Scrivi le coordinate della casella in cui credi o speri ci sia la nave avversa-";
inline constexpr char kShotPromptSecondRow[] =
    "ria (inserisci ESC per uscire o NAVI per le coordinate delle navi rimaste):";
inline constexpr char kFinalPrompt[] = "Premi Invio per uscire . . .";
inline constexpr char kSmallWindowNotice[] =
    "La finestra e' troppo piccola: servono almeno 37 colonne e 21 righe.";

// The computer places its fleet with a pause of up to a second per try.
inline constexpr milliseconds kComputerPlacementPatience{30000};

// A fresh game in its own terminal for every test.
class GameInTerminal : public testing::Test {
 protected:
  Terminal terminal{TORLESK_EXECUTABLE};
};

// Screen position of a cell typed as letter and digit ("B7" or "b7").
int column_of(std::string_view cell);
int row_of(std::string_view cell);

// The marks of the board's 81 cells as nine lines, one per row letter, with
// "." for a blank cell: as the screen shows them, and as `marks` (cells in
// upper case, each with its glyph) would have them.
using Marks = std::map<std::string, char>;
std::string marks_shown(const Terminal& terminal);
std::string marks_picture(const Marks& marks);

// The UTF-8 characters of a text, one per cell it fills.
std::vector<std::string> characters_of(std::string_view text);

// A word typed at a prompt, then Enter; on a pipe, a line.
testing::AssertionResult type_line(Terminal& terminal, std::string_view word,
                                   Input input = Input::kTerminal);

// Types the ten ships, keeps the fleet and waits for the first shot prompt.
testing::AssertionResult start_battle(Terminal& terminal, const std::vector<std::string>& fleet,
                                      Input input = Input::kTerminal);

// The hidden test command and its keys (on a pipe one byte per line);
// `ships` gets the computer's ships afloat, as listed.
testing::AssertionResult list_computer_ships(Terminal& terminal, std::vector<std::string>& ships,
                                             Input input = Input::kTerminal);

// The same with the word, its Enter and the keys in one burst, as a paste
// sends them: keys typed ahead wait for the key reads, and the terminal
// echoes them meanwhile.
testing::AssertionResult list_computer_ships_at_once(Terminal& terminal,
                                                     std::vector<std::string>& ships);

// The computer's ships as the hidden command listed them, once the game
// waits at the shot prompt again.
testing::AssertionResult listed_ships(Terminal& terminal, std::vector<std::string>& ships);

// Sinks nine of the computer's ships, found by the hidden command, and
// waits for the final prompt.
testing::AssertionResult win_battle(Terminal& terminal, Input input = Input::kTerminal);

// The first cell, A1 to I9, that is neither among `ships` nor among `shot`.
std::string cell_missing(const std::vector<std::string>& ships, const std::set<std::string>& shot);

// Rows `first` on read exactly `rows`.
testing::AssertionResult rows_are(const Terminal& terminal, int first,
                                  const std::vector<std::string>& rows);

// The last row that begins with `text`, or -1.
int last_row_starting_with(const Terminal& terminal, std::string_view text);

// The terminal's modes are again those it had before the game started.
testing::AssertionResult modes_restored(const Terminal& terminal);
testing::AssertionResult modes_unchanged(const termios& before, const termios& after);

}  // namespace torlesk::e2e
