// Whole games at the terminal, to each of their endings: the last screen,
// the exit code, and the terminal's modes left as they were.
#include <gtest/gtest.h>

#include <algorithm>
#include <set>
#include <string>
#include <vector>

#include "keys.h"
#include "player.h"
#include "settings.h"

namespace torlesk::e2e {
namespace {

using WholeGame = GameInTerminal;

// Nine ships on the diagonal, where the computer shoots every third turn.
const std::vector<std::string> kFleet = {"A1", "B2", "C3", "D4", "E5",
                                         "F6", "G7", "H8", "I9", "A9"};
constexpr char kQuestion[] = "Sicuro? [S/N]";

// The two credit rows that a won and a lost game both print above the final prompt. They are built
// from the settings, so the expected rows follow a change made there.
std::vector<std::string> credits() {
  return {std::string("Ideato e sviluppato da ") + settings::credits_author +
              ". TORLESK.EXE v1.1.2 (C) Diritti riservati.",
          std::string("Visita il sito web degli autori: ") + settings::credits_web};
}

TEST_F(WholeGame, WonWithTheShotThatSinksTheNinthShip) {
  ASSERT_TRUE(start_battle(terminal, kFleet));
  std::vector<std::string> ships;
  ASSERT_TRUE(list_computer_ships(terminal, ships));
  Marks marks;
  // Each hit is marked in the picture as it is typed. The loop must stop at nine, since by then
  // the game is in its final wait and takes no more shots.
  for (std::size_t k = 0; k < 9; ++k) {
    ASSERT_TRUE(type_line(terminal, ships[k]));
    marks[ships[k]] = 'X';
  }
  ASSERT_TRUE(terminal.wait_until_idle());
  EXPECT_EQ(marks_shown(terminal), marks_picture(marks));
  // No "Tocca a Computer" row stands between the hit and "Hai vinto!": the ninth hit ends the game
  // before the computer gets another turn.
  EXPECT_TRUE(rows_are(terminal, kFirstRowBelowBoard,
                       {"", "Hai colpito!", "", "Hai vinto!", "", credits()[0], credits()[1], "",
                        kFinalPrompt, ""}));
  Cursor waiting = terminal.cursor();
  // The prompt is the ninth row listed above, hence 8 rows down. One blank separates it from the
  // cursor: a prompt of 10 characters fills columns 0 to 9 and leaves the cursor at 11.
  EXPECT_EQ(waiting.row, kFirstRowBelowBoard + 8);
  EXPECT_EQ(waiting.column, static_cast<int>(characters_of(kFinalPrompt).size()) + 1);

  ASSERT_TRUE(terminal.send(kEnter));
  EXPECT_EQ(terminal.wait_for_exit(), 0);
  EXPECT_EQ(terminal.cursor().row, waiting.row + 1);
  EXPECT_EQ(terminal.cursor().column, 0);
  EXPECT_TRUE(modes_restored(terminal));
}

TEST_F(WholeGame, LostWhenTheComputerSinksTheNinthShip) {
  ASSERT_TRUE(start_battle(terminal, kFleet));
  std::vector<std::string> ships;
  ASSERT_TRUE(list_computer_ships(terminal, ships));
  std::set<std::string> shot;
  Marks marks;
  // Missing on purpose hands the turn to the computer every time, until one of its hits brings up
  // the final prompt. Cells already shot are left out, so an empty answer means none is left to
  // miss with, and the test fails instead of looping on.
  while (last_row_starting_with(terminal, kFinalPrompt) < 0) {
    std::string miss = cell_missing(ships, shot);
    ASSERT_NE(miss, "") << "the computer has not won yet:\n" << terminal.dump();
    shot.insert(miss);
    marks[miss] = 'O';
    ASSERT_TRUE(type_line(terminal, miss));
    ASSERT_TRUE(terminal.wait_until_idle());
  }
  EXPECT_EQ(marks_shown(terminal), marks_picture(marks));
  std::string report = terminal.row(kFirstRowBelowBoard + 3);
  ASSERT_TRUE(report.starts_with("Tocca a Computer . . .  Computer ha colpito (")) << report;
  // The row ends with the cell in brackets: from "(E5)" this takes the 2 characters that start 3
  // from the end, "E5". The check on the row's start comes first, so the row is long enough to
  // cut.
  std::string sunk_last = report.substr(report.size() - 3, 2);
  // The test does not fix which ship falls last, so any cell of the fleet will do.
  EXPECT_NE(std::find(kFleet.begin(), kFleet.end(), sunk_last), kFleet.end()) << sunk_last;
  EXPECT_TRUE(rows_are(
      terminal, kFirstRowBelowBoard,
      {"", "Hai fatto acqua", "", "Tocca a Computer . . .  Computer ha colpito (" + sunk_last + ")",
       "", "Hai perso . . .", "", credits()[0], credits()[1], "", kFinalPrompt, ""}));

  ASSERT_TRUE(terminal.send(kEnter));
  EXPECT_EQ(terminal.wait_for_exit(), 0);
  EXPECT_TRUE(modes_restored(terminal));
}

TEST_F(WholeGame, QuitEndsTheGameAtOnceWhenConfirmed) {
  ASSERT_TRUE(start_battle(terminal, kFleet));
  // The first of the prompt's two rows; what is typed shows on the second, at prompt_row + 1.
  int prompt_row = kFirstRowBelowBoard + 1;
  ASSERT_TRUE(type_line(terminal, "ESC"));
  ASSERT_TRUE(type_line(terminal, "x"));
  ASSERT_TRUE(type_line(terminal, "N"));
  ASSERT_TRUE(terminal.wait_until_idle());
  EXPECT_TRUE(
      rows_are(terminal, prompt_row + 1,
               {std::string(kShotPromptSecondRow) + " ESC", "", std::string(kQuestion) + " x", "",
                std::string(kQuestion) + " N", "", kShotPromptFirstRow, kShotPromptSecondRow, ""}));
  EXPECT_EQ(terminal.bells(), 1) << "only the answer that is neither S nor N rings";

  // Lower case this time: the command must work in either case.
  ASSERT_TRUE(type_line(terminal, "esc"));
  ASSERT_TRUE(type_line(terminal, "S"));
  EXPECT_EQ(terminal.wait_for_exit(), 0);
  // The first exchange fills the nine rows from prompt_row + 1 to prompt_row + 9. The second "esc"
  // stands on prompt_row + 8, so its question comes two rows below, at + 10.
  int question_row = prompt_row + 10;
  // Every row under the question down to the bottom of the screen: a confirmed quit shows no
  // credits and waits for no Enter.
  std::vector<std::string> rest(static_cast<std::size_t>(kRows - question_row - 1), "");
  EXPECT_TRUE(
      rows_are(terminal, question_row - 2,
               {std::string(kShotPromptSecondRow) + " esc", "", std::string(kQuestion) + " S"}));
  EXPECT_TRUE(rows_are(terminal, question_row + 1, rest)) << "nothing after the answer";
  EXPECT_TRUE(modes_restored(terminal));
}

}  // namespace
}  // namespace torlesk::e2e
