// The battle at the terminal: shots, the rows below the board, the listings.
#include <gtest/gtest.h>

#include <cctype>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "keys.h"
#include "player.h"
#include "settings.h"

namespace torlesk::e2e {
namespace {

using Battle = GameInTerminal;

// Both cases are mixed in so that the listings can show the letters come back as typed.
const std::vector<std::string> kFleet = {"A1", "b2", "C3", "D4", "e5",
                                         "F6", "G7", "H8", "I9", "a9"};
// Row positions after a played turn, counted from the first row below the board: the player's
// result is one row down, the computer's three.
constexpr int kReportRow = kFirstRowBelowBoard + 1;
constexpr int kComputerRow = kFirstRowBelowBoard + 3;
constexpr char kComputerMissed[] = "Tocca a Computer . . .  Computer ha fatto acqua!";

// Changes only the letter. An empty string comes back unchanged, because cell[0] is then the
// closing NUL and stays 0; the NAVI test relies on that when the computer missed.
std::string lower(std::string cell) {
  cell[0] = static_cast<char>(std::tolower(cell[0]));
  return cell;
}

// The computer's reply to the turn just played, when it hit: the cell in
// its report, else nothing.
std::string cell_hit_by_computer(const Terminal& terminal) {
  std::string report = terminal.row(kComputerRow);
  std::string::size_type open = report.find("Computer ha colpito (");
  if (open == std::string::npos) return "";
  // The searched text is 21 characters long, so the two after it are the cell.
  return report.substr(open + 21, 2);
}

TEST_F(Battle, MarksAHitWithXAndAMissWithO) {
  ASSERT_TRUE(start_battle(terminal, kFleet));
  std::vector<std::string> ships;
  ASSERT_TRUE(list_computer_ships(terminal, ships));
  Marks marks;

  // marks keeps the cell in upper case as listed, while the shot is typed in lower case, so the
  // comparison below also shows that the hit lands on the right cell.
  ASSERT_TRUE(type_line(terminal, lower(ships[0])));  // a hit counts in either case
  ASSERT_TRUE(terminal.wait_until_idle());
  marks[ships[0]] = 'X';
  EXPECT_EQ(marks_shown(terminal), marks_picture(marks));
  EXPECT_EQ(terminal.row(kReportRow), "Hai colpito!");

  std::string miss = cell_missing(ships, {});
  ASSERT_TRUE(type_line(terminal, miss));
  ASSERT_TRUE(terminal.wait_until_idle());
  marks[miss] = 'O';
  // The earlier X must still be there, as each turn draws the whole board and all shots again.
  EXPECT_EQ(marks_shown(terminal), marks_picture(marks));
  EXPECT_EQ(terminal.row(kReportRow), "Hai fatto acqua");
}

TEST_F(Battle, RowsBelowTheBoardAfterBothSidesMissed) {
  ASSERT_TRUE(start_battle(terminal, kFleet));
  std::vector<std::string> ships;
  ASSERT_TRUE(list_computer_ships(terminal, ships));
  std::set<std::string> shot;
  // The computer's shot is its own: play turns until it misses too.
  do {
    std::string miss = cell_missing(ships, shot);
    ASSERT_NE(miss, "") << "the computer never missed:\n" << terminal.dump();
    // A repeated cell would be refused and play no turn, so each pass needs a new one. At most 71
    // of the 81 cells are free of ships, which bounds the loop.
    shot.insert(miss);
    ASSERT_TRUE(type_line(terminal, miss));
    ASSERT_TRUE(terminal.wait_until_idle());
  } while (!cell_hit_by_computer(terminal).empty());

  EXPECT_TRUE(rows_are(terminal, kFirstRowBelowBoard,
                       {"", "Hai fatto acqua", "", kComputerMissed, "", kShotPromptFirstRow,
                        kShotPromptSecondRow, ""}));
  EXPECT_EQ(terminal.cursor().row, kFirstRowBelowBoard + 6);
}

TEST_F(Battle, NaviListsThePlayersShipsAfloatAsTheyWereTyped) {
  ASSERT_TRUE(start_battle(terminal, kFleet));
  std::vector<std::string> ships;
  ASSERT_TRUE(list_computer_ships(terminal, ships));
  // A played turn draws the board anew and puts the prompt at a known row. It is a miss so that
  // the player's shot changes nothing here, but the computer shoots too and may sink a ship.
  ASSERT_TRUE(type_line(terminal, cell_missing(ships, {})));
  ASSERT_TRUE(terminal.wait_until_idle());
  std::string sunk = cell_hit_by_computer(terminal);
  std::string afloat;
  for (const std::string& cell : kFleet) {
    // The report names the cell in upper case, but the fleet may hold it in lower case: a hit on
    // B2 takes "b2" off the list.
    if (cell != sunk && cell != lower(sunk)) afloat += cell + " ";
  }
  // The last blank does not show in the row compared below. At most one ship is sunk by now, so
  // the string is not empty.
  afloat.pop_back();

  int prompt_row = kComputerRow + 2;
  for (const char* command : {"NAVI", "nAvi"}) {
    SCOPED_TRACE(command);
    ASSERT_TRUE(type_line(terminal, command));
    ASSERT_TRUE(terminal.wait_until_idle());
    EXPECT_TRUE(rows_are(terminal, prompt_row + 1,
                         {std::string(kShotPromptSecondRow) + " " + command, "", afloat, "",
                          kShotPromptFirstRow, kShotPromptSecondRow, ""}));
    // The next prompt starts five rows further down: the second prompt row with the command, a
    // blank row, the list, a blank row, then the prompt.
    prompt_row += 5;
  }
  // The notice for a malformed entry rings the bell, so silence shows that both spellings were
  // taken as commands.
  EXPECT_EQ(terminal.bells(), 0);
}

TEST_F(Battle, HiddenCommandListsTheComputersShipsAfloat) {
  ASSERT_TRUE(start_battle(terminal, kFleet));
  std::vector<std::string> ships;
  ASSERT_TRUE(list_computer_ships(terminal, ships));
  // The keys leave no trace: the word's row ends with the word, the next is blank.
  EXPECT_TRUE(rows_are(
      terminal, kFirstRowBelowBoard + 1,
      {kShotPromptFirstRow, std::string(kShotPromptSecondRow) + " " + settings::hidden_word, ""}));
  EXPECT_TRUE(rows_are(terminal, kFirstRowBelowBoard + 5,
                       {"", kShotPromptFirstRow, kShotPromptSecondRow, ""}));
  EXPECT_EQ(ships.size(), 10u);
  // As many entries in the set as in the list means no cell is listed twice.
  EXPECT_EQ(std::set<std::string>(ships.begin(), ships.end()).size(), ships.size());
  EXPECT_EQ(terminal.bells(), 0);

  // The listing is the truth: its first ship is hit, and then no longer listed.
  ASSERT_TRUE(type_line(terminal, ships[0]));
  ASSERT_TRUE(terminal.wait_until_idle());
  EXPECT_EQ(terminal.row(kReportRow), "Hai colpito!");
  std::vector<std::string> afloat;
  ASSERT_TRUE(list_computer_ships(terminal, afloat));
  // The player has hit only the first ship, so the other nine must remain in the same order.
  EXPECT_EQ(afloat, std::vector<std::string>(ships.begin() + 1, ships.end()));
}

TEST_F(Battle, HiddenWordWithAWrongKeyTakesThreeKeysAndPromptsAgain) {
  ASSERT_TRUE(start_battle(terminal, kFleet));
  int codes[3] = {settings::hidden_keys[0], settings::hidden_keys[1], settings::hidden_keys[2]};
  // Makes the first key wrong whatever the setting is: q, or w if the setting is q itself. The
  // other two keys stay right, so the refusal comes from the first one alone.
  codes[0] = codes[0] == 'q' ? int{'w'} : int{'q'};
  std::vector<std::string> presses;
  ASSERT_TRUE(key_presses_for(codes, presses));
  ASSERT_TRUE(type_line(terminal, settings::hidden_word));
  // All three are sent although the first is already wrong. If the game stopped reading after it,
  // the other two would turn up as text at the new prompt and the rows below would differ.
  for (const std::string& press : presses) ASSERT_TRUE(terminal.send(press));
  ASSERT_TRUE(terminal.wait_until_idle());

  EXPECT_TRUE(rows_are(
      terminal, kFirstRowBelowBoard + 1,
      {kShotPromptFirstRow, std::string(kShotPromptSecondRow) + " " + settings::hidden_word, "",
       kShotPromptFirstRow, kShotPromptSecondRow, ""}));
  // Key reads switch line mode off; having it on again means the game is back to reading a word
  // and wants no fourth key.
  EXPECT_NE(terminal.modes().c_lflag & ICANON, 0u) << "the game still waits for a key";
  EXPECT_EQ(terminal.bells(), 0);
}

bool lists_ten_cells(const std::string& row) {
  std::istringstream words(row);
  int cells = 0;
  for (std::string word; words >> word; ++cells) {
    bool cell =
        word.size() == 2 && word[0] >= 'A' && word[0] <= 'I' && word[1] >= '1' && word[1] <= '9';
    if (!cell) return false;
  }
  return cells == 10;
}

// A paste, or a slow remote link: the three keys come in one write, and
// the discard after each key read keeps the keys after it.
TEST_F(Battle, HiddenKeysTypedInOneBurstListTheComputersShips) {
  ASSERT_TRUE(start_battle(terminal, kFleet));
  std::vector<std::string> presses;
  ASSERT_TRUE(key_presses_for(settings::hidden_keys, presses));
  // Joined into a single write, so the later keys are already waiting when the discard after the
  // first key runs. If it dropped them, the game would go on waiting and no list would appear.
  std::string burst;
  for (const std::string& press : presses) burst += press;
  ASSERT_TRUE(type_line(terminal, settings::hidden_word));
  ASSERT_TRUE(terminal.send(burst));
  ASSERT_TRUE(terminal.wait_until_idle());

  // A blank row separates the list from the prompt after it, so the list is two rows above that
  // prompt. Counted from the top, the prompt takes rows 1 and 2 below the board's first free row,
  // a blank row follows, and the list is at 4.
  int listing = last_row_starting_with(terminal, kShotPromptFirstRow) - 2;
  EXPECT_EQ(listing, kFirstRowBelowBoard + 4) << terminal.dump();
  EXPECT_TRUE(lists_ten_cells(terminal.row(listing))) << terminal.dump();
}

}  // namespace
}  // namespace torlesk::e2e
