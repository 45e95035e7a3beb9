/*
 * Plays the game through a terminal for the tests: types lines and keys, then reads the result off
 * the screen. The steps build on each other: start_battle leaves the game at the shot prompt,
 * list_computer_ships needs that prompt and reads the computer's cells, and win_battle shoots at
 * those cells. Steps that can fail return an AssertionResult, and the first failure ends the
 * sequence and is passed up. Other functions turn the board and the terminal modes into text, so
 * that a failed comparison shows what differs.
 */
#include "player.h"

#include <algorithm>
#include <cctype>
#include <sstream>

#include "keys.h"
#include "settings.h"

namespace torlesk::e2e {

namespace {

// A flag is named by the termios field that holds it and its bit there, so one loop can cover
// input, output and local modes.
struct ModeFlag {
  const char* name;
  tcflag_t termios::* field;
  tcflag_t bit;
};

// The modes a player notices first when a game leaves them changed.
constexpr ModeFlag kModeFlags[] = {
    {"ECHO", &termios::c_lflag, ECHO},   {"ICANON", &termios::c_lflag, ICANON},
    {"ISIG", &termios::c_lflag, ISIG},   {"IEXTEN", &termios::c_lflag, IEXTEN},
    {"ICRNL", &termios::c_iflag, ICRNL}, {"INLCR", &termios::c_iflag, INLCR},
    {"IGNCR", &termios::c_iflag, IGNCR}, {"IXON", &termios::c_iflag, IXON},
    {"OPOST", &termios::c_oflag, OPOST}, {"ONLCR", &termios::c_oflag, ONLCR},
};

struct ModeField {
  const char* name;
  tcflag_t termios::* field;
};

// Whole fields, compared after the named flags to catch changes in bits that kModeFlags does not
// list. A changed ECHO is therefore reported twice, by name and as a new c_lflag value.
constexpr ModeField kModeFields[] = {
    {"c_iflag", &termios::c_iflag},
    {"c_oflag", &termios::c_oflag},
    {"c_cflag", &termios::c_cflag},
    {"c_lflag", &termios::c_lflag},
};

const char* on_or_off(const termios& modes, const ModeFlag& flag) {
  return (modes.*flag.field & flag.bit) != 0 ? "on" : "off";
}

std::string hex(unsigned value) {
  std::ostringstream out;
  out << "0x" << std::hex << value;
  return out.str();
}

// What differs between two sets of modes, flag by flag; empty when nothing.
std::string differences(const termios& before, const termios& after) {
  std::string found;
  for (const ModeFlag& flag : kModeFlags) {
    if ((before.*flag.field & flag.bit) == (after.*flag.field & flag.bit)) continue;
    found += std::string(flag.name) + " was " + on_or_off(before, flag) + ", is " +
             on_or_off(after, flag) + "; ";
  }
  for (const ModeField& field : kModeFields) {
    if (before.*field.field == after.*field.field) continue;
    found += std::string(field.name) + " was " + hex(before.*field.field) + ", is " +
             hex(after.*field.field) + "; ";
  }
  for (std::size_t k = 0; k < NCCS; ++k) {
    if (before.c_cc[k] == after.c_cc[k]) continue;
    found += "c_cc[" + std::to_string(k) + "] was " + std::to_string(before.c_cc[k]) + ", is " +
             std::to_string(after.c_cc[k]) + "; ";
  }
  return found;
}

// A listing as the game writes it: cells, each followed by a blank.
bool split_listing(const std::string& row, std::vector<std::string>& cells) {
  // On false, cells may hold the words read before the one that is no cell, so it is of use only
  // after true.
  std::istringstream words(row);
  cells.clear();
  for (std::string cell; words >> cell;) {
    bool is_cell =
        cell.size() == 2 && cell[0] >= 'A' && cell[0] <= 'I' && cell[1] >= '1' && cell[1] <= '9';
    if (!is_cell) return false;
    cells.push_back(cell);
  }
  // A blank row has no wrong word in it, but is no listing either.
  return !cells.empty();
}

// Only the letter has a case to ignore: "a3" and "A3" are the same cell. The sizes are checked
// first, as both characters are read.
bool same_cell(std::string_view a, std::string_view b) {
  return a.size() == 2 && b.size() == 2 && std::toupper(a[0]) == std::toupper(b[0]) && a[1] == b[1];
}

template <typename Cells>
bool holds_cell(const Cells& cells, std::string_view cell) {
  return std::ranges::any_of(cells, [&](const auto& other) { return same_cell(other, cell); });
}

}  // namespace

// Board columns are two apart, with the digit 1 at column 3 and 9 at column 19. The cell needs
// both its characters.
int column_of(std::string_view cell) {
  return 2 * (cell[1] - '0') + 1;
}

int row_of(std::string_view cell) {
  return 2 * (std::toupper(cell[0]) - 'A' + 1);
}

// Nine lines of nine cells, in the same layout as marks_picture, so the two strings can be
// compared directly. Blanks become dots to keep empty cells visible in a failure message.
std::string marks_shown(const Terminal& terminal) {
  std::string picture;
  for (char letter = 'A'; letter <= 'I'; ++letter) {
    for (char digit = '1'; digit <= '9'; ++digit) {
      std::string cell{letter, digit};
      std::string shown = terminal.cell(column_of(cell), row_of(cell));
      picture += shown == " " ? "." : shown;
    }
    picture += '\n';
  }
  return picture;
}

std::string marks_picture(const Marks& marks) {
  std::string picture;
  for (char letter = 'A'; letter <= 'I'; ++letter) {
    for (char digit = '1'; digit <= '9'; ++digit) {
      auto mark = marks.find(std::string{letter, digit});
      picture += mark == marks.end() ? '.' : mark->second;
    }
    picture += '\n';
  }
  return picture;
}

std::vector<std::string> characters_of(std::string_view text) {
  std::vector<std::string> characters;
  for (char byte : text) {
    // UTF-8 continuation bytes have the form 10xxxxxx and join the character before them: the
    // three bytes of "1ª" give two characters. One at the very start has nothing to join and
    // stands alone.
    bool continues = (static_cast<unsigned char>(byte) & 0xC0) == 0x80;
    if (continues && !characters.empty()) {
      characters.back() += byte;
    } else {
      characters.emplace_back(1, byte);
    }
  }
  return characters;
}

// Returns once the bytes are sent, without waiting for the game to read them; callers wait before
// they look at the screen.
testing::AssertionResult type_line(Terminal& terminal, std::string_view word, Input input) {
  std::string_view line_end = input == Input::kPipe ? "\n" : kEnter;
  return terminal.send(std::string(word) + std::string(line_end));
}

// The whole fleet and the "S" are typed ahead, and only then is the game given time to place the
// computer's ships. A refused cell would leave another prompt in the checked row, which the last
// test reports with the screen.
testing::AssertionResult start_battle(Terminal& terminal, const std::vector<std::string>& fleet,
                                      Input input) {
  for (const std::string& cell : fleet) {
    if (auto typed = type_line(terminal, cell, input); !typed) return typed;
  }
  if (auto answered = type_line(terminal, "S", input); !answered) return answered;
  if (auto idle = terminal.wait_until_idle(kComputerPlacementPatience); !idle) return idle;
  if (terminal.row(kFirstRowBelowBoard + 1) != kShotPromptFirstRow) {
    return testing::AssertionFailure() << "no shot prompt after the fleet:\n" << terminal.dump();
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult list_computer_ships(Terminal& terminal, std::vector<std::string>& ships,
                                             Input input) {
  std::vector<std::string> presses;
  if (input == Input::kPipe) {
    // On a pipe each code goes as a character on a line of its own, so the key press table is not
    // needed.
    for (int code : settings::hidden_keys) presses.push_back({static_cast<char>(code), '\n'});
  } else if (auto keys = key_presses_for(settings::hidden_keys, presses); !keys) {
    return keys;
  }
  // The word goes out only after the presses are known, so a code without a key fails before the
  // game has received anything.
  if (auto typed = type_line(terminal, settings::hidden_word, input); !typed) return typed;
  for (const std::string& press : presses) {
    if (auto sent = terminal.send(press); !sent) return sent;
  }
  return listed_ships(terminal, ships);
}

// Word and keys go out in a single send, so the keys are not held back until the word is handled,
// unlike the separate sends of list_computer_ships. Terminal input only.
testing::AssertionResult list_computer_ships_at_once(Terminal& terminal,
                                                     std::vector<std::string>& ships) {
  std::vector<std::string> presses;
  if (auto keys = key_presses_for(settings::hidden_keys, presses); !keys) return keys;
  std::string burst = typed_line(settings::hidden_word);
  for (const std::string& press : presses) burst += press;
  if (auto sent = terminal.send(burst); !sent) return sent;
  return listed_ships(terminal, ships);
}

testing::AssertionResult listed_ships(Terminal& terminal, std::vector<std::string>& ships) {
  if (auto idle = terminal.wait_until_idle(); !idle) return idle;
  // The listing stands two rows above the latest shot prompt. With no prompt on the screen the
  // search gives -1 and this becomes -3, caught by the test for a negative row.
  int listing = last_row_starting_with(terminal, kShotPromptFirstRow) - 2;
  if (listing < 0 || !split_listing(terminal.row(listing), ships)) {
    return testing::AssertionFailure() << "no listing above the prompt:\n" << terminal.dump();
  }
  return testing::AssertionSuccess();
}

// Needs a battle already at its shot prompt. Nine hits end the game, so one listed ship is left
// unshot, and the game is left waiting at the final prompt.
testing::AssertionResult win_battle(Terminal& terminal, Input input) {
  std::vector<std::string> ships;
  if (auto listed = list_computer_ships(terminal, ships, input); !listed) return listed;
  for (std::size_t k = 0; k < 9; ++k) {
    if (auto shot = type_line(terminal, ships[k], input); !shot) return shot;
  }
  if (auto idle = terminal.wait_until_idle(); !idle) return idle;
  if (last_row_starting_with(terminal, kFinalPrompt) < 0) {
    return testing::AssertionFailure() << "no final prompt after nine hits:\n" << terminal.dump();
  }
  return testing::AssertionSuccess();
}

// The first cell, in the order A1, A2 to I9, that holds no listed ship and was not shot at, in
// either case: with ship "A1" and shot "a2" it is "A3". Empty when no such cell is left.
std::string cell_missing(const std::vector<std::string>& ships, const std::set<std::string>& shot) {
  for (char letter = 'A'; letter <= 'I'; ++letter) {
    for (char digit = '1'; digit <= '9'; ++digit) {
      std::string cell{letter, digit};
      if (!holds_cell(ships, cell) && !holds_cell(shot, cell)) return cell;
    }
  }
  return "";
}

testing::AssertionResult rows_are(const Terminal& terminal, int first,
                                  const std::vector<std::string>& rows) {
  std::string wrong;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    int y = first + static_cast<int>(k);
    std::string shown = terminal.row(y);
    // Wrong rows are gathered rather than returned at the first, so one failure names them all
    // above a single dump.
    if (shown == rows[k]) continue;
    wrong += "row " + std::to_string(y) + " reads \"" + shown + "\", not \"" + rows[k] + "\"\n";
  }
  if (wrong.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << wrong << "the screen:\n" << terminal.dump();
}

// Searches from the bottom up, because older prompts can still stand higher on the screen and the
// latest one is wanted. Gives -1 when no row matches.
int last_row_starting_with(const Terminal& terminal, std::string_view text) {
  for (int y = terminal.rows() - 1; y >= 0; --y) {
    if (terminal.row(y).starts_with(text)) return y;
  }
  return -1;
}

// Checks the start first: had the terminal begun without echo or line mode, equal modes at the end
// would not show that the game put them back.
testing::AssertionResult modes_restored(const Terminal& terminal) {
  const termios& before = terminal.modes_before_start();
  if ((before.c_lflag & (ECHO | ICANON)) != (ECHO | ICANON) || (before.c_iflag & ICRNL) == 0) {
    return testing::AssertionFailure() << "the terminal did not start in line mode with echo";
  }
  return modes_unchanged(before, terminal.modes());
}

testing::AssertionResult modes_unchanged(const termios& before, const termios& after) {
  std::string changed = differences(before, after);
  if (changed.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the terminal's modes changed: " << changed;
}

}  // namespace torlesk::e2e
