// Placing the player's fleet, typed at the terminal as a player types it.
#include <gtest/gtest.h>

#include <cctype>
#include <string>
#include <string_view>
#include <vector>

#include "player.h"

namespace torlesk::e2e {
namespace {

using Placement = GameInTerminal;

constexpr char kConfirmation[] = "Va bene cosi'? [S/N]";
// Ten different cells in both cases, since either is accepted; the screen is compared with their
// upper-case names.
const std::vector<std::string> kFleet = {"A1", "b2", "I9", "e5", "C7",
                                         "H2", "D4", "g8", "F3", "A9"};
constexpr int kPromptRow = kFirstRowBelowBoard + 1;

// Numbers run from 1 to 10, and the tenth has its own wording: 10 gives "la 10ª ed ultima nave:",
// 2 gives "la 2ª nave:".
std::string ship_prompt(int number) {
  return "Inserisci le coordinate in cui ci vuoi mettere la " + std::to_string(number) + "ª " +
         (number == 10 ? "ed ultima " : "") + "nave:";
}

std::string upper(std::string cell) {
  cell[0] = static_cast<char>(std::toupper(cell[0]));
  return cell;
}

// Keys are upper-cased because marks_picture looks cells up as "A1" to "I9"; a key "b2" would
// never be drawn.
Marks ships(const std::vector<std::string>& cells) {
  Marks marks;
  for (const std::string& cell : cells) marks[upper(cell)] = '+';
  return marks;
}

TEST_F(Placement, ShowsEachShipAsAPlusWhereItWasTyped) {
  std::vector<std::string> placed;
  // Stops at nine ships: the tenth is followed by the confirmation, not by another ship prompt.
  for (std::size_t k = 0; k < 9; ++k) {
    SCOPED_TRACE(testing::Message() << "after " << kFleet[k]);
    ASSERT_TRUE(type_line(terminal, kFleet[k]));
    placed.push_back(kFleet[k]);
    ASSERT_TRUE(terminal.wait_until_idle());
    EXPECT_EQ(marks_shown(terminal), marks_picture(ships(placed)));
    // With kFleet[k] placed, k + 1 ships stand and the next is asked for: k = 0 shows prompt 2, k
    // = 8 shows prompt 10. The row stays the same, as an accepted ship leaves no old prompt above
    // the new one.
    EXPECT_EQ(terminal.row(kPromptRow), ship_prompt(static_cast<int>(k) + 2));
    EXPECT_EQ(terminal.cursor().row, kPromptRow);
  }
  EXPECT_EQ(terminal.bells(), 0);
}

TEST_F(Placement, RefusesMalformedAndRepeatedCellsWithABellAndAsksAgain) {
  constexpr char kMalformed[] = "Le coordinate inserite contengono errori.";
  constexpr char kRepeated[] = "Impossibile inserire due o piu' navi nella stessa coordinata.";
  struct Refusal {
    const char* entry;
    const char* notice;
  };
  const Refusal refusals[] = {
      {"J1", kMalformed},  {"A0", kMalformed},  {"1A", kMalformed}, {"A", kMalformed},
      {"A10", kMalformed}, {"ESC", kMalformed}, {"a1", kRepeated},  {"A1", kRepeated},
  };
  // The first ship makes "a1" and "A1" in the table repeated cells; the refused entries must leave
  // it as the only mark.
  ASSERT_TRUE(type_line(terminal, "A1"));
  int prompt_row = kPromptRow;
  int bells = 0;
  for (const Refusal& refusal : refusals) {
    SCOPED_TRACE(refusal.entry);
    ASSERT_TRUE(type_line(terminal, refusal.entry));
    ASSERT_TRUE(terminal.wait_until_idle());
    EXPECT_TRUE(rows_are(
        terminal, prompt_row,
        {ship_prompt(2) + " " + refusal.entry, "", refusal.notice, "", ship_prompt(2), ""}));
    EXPECT_EQ(terminal.bells(), ++bells);
    EXPECT_EQ(marks_shown(terminal), marks_picture(ships({"A1"})));
    // A refusal does not redraw the screen: the entry, a blank row, the notice and another blank
    // row stay, and the prompt comes back four rows lower. The second refusal is thus looked for
    // at kPromptRow + 4.
    prompt_row += 4;
  }
}

TEST_F(Placement, AsksToConfirmTheTenShipsAndAnswerNoStartsOverOnAnEmptyBoard) {
  for (const std::string& cell : kFleet) ASSERT_TRUE(type_line(terminal, cell));
  ASSERT_TRUE(terminal.wait_until_idle());
  EXPECT_EQ(marks_shown(terminal), marks_picture(ships(kFleet)));
  EXPECT_TRUE(rows_are(terminal, kFirstRowBelowBoard, {"", kConfirmation, ""}));

  ASSERT_TRUE(type_line(terminal, "n"));
  ASSERT_TRUE(terminal.wait_until_idle());
  EXPECT_EQ(marks_shown(terminal), marks_picture({}));
  EXPECT_EQ(terminal.row(kPromptRow), ship_prompt(1));

  // A cell of the dropped fleet is free again, and it counts as the first ship, so prompt 2
  // follows.
  ASSERT_TRUE(type_line(terminal, kFleet[1]));
  ASSERT_TRUE(terminal.wait_until_idle());
  EXPECT_EQ(marks_shown(terminal), marks_picture(ships({kFleet[1]})));
  EXPECT_EQ(terminal.row(kPromptRow), ship_prompt(2));
  EXPECT_EQ(terminal.bells(), 0);
}

TEST_F(Placement, AnswersOtherThanYesOrNoRingTheBellAndAskAgain) {
  for (const std::string& cell : kFleet) ASSERT_TRUE(type_line(terminal, cell));
  int question_row = kPromptRow;
  int bells = 0;
  // "SI", "no" and "SN" begin with a valid letter, so they show that the whole word has to match,
  // not just its start.
  for (const char* answer : {"SI", "no", "Y", "SN", "1"}) {
    SCOPED_TRACE(answer);
    ASSERT_TRUE(type_line(terminal, answer));
    ASSERT_TRUE(terminal.wait_until_idle());
    EXPECT_TRUE(rows_are(terminal, question_row,
                         {std::string(kConfirmation) + " " + answer, "", kConfirmation, ""}));
    EXPECT_EQ(terminal.bells(), ++bells);
    EXPECT_EQ(marks_shown(terminal), marks_picture(ships(kFleet)));
    // No notice is printed here, so the question returns two rows lower, after one blank row, and
    // not four as for a refused ship.
    question_row += 2;
  }
}

TEST_F(Placement, AnswerYesPlacesTheComputersFleetThenStartsTheBattle) {
  for (const std::string& cell : kFleet) ASSERT_TRUE(type_line(terminal, cell));
  ASSERT_TRUE(type_line(terminal, "s"));
  // The progress has to be read while the computer is still choosing; once the game is idle, the
  // shot prompt stands in these rows instead.
  ASSERT_TRUE(terminal.wait_for_text("E' alla nave numero "));
  EXPECT_TRUE(rows_are(terminal, kPromptRow,
                       {std::string(kConfirmation) + " s", "",
                        "Computer sta scegliendo le posizioni delle navi.", ""}));
  std::string progress = terminal.row(kPromptRow + 4);
  constexpr std::string_view kProgress = "E' alla nave numero ";
  ASSERT_TRUE(progress.starts_with(kProgress)) << progress;
  std::string ship = progress.substr(kProgress.size());
  // The number seen depends on how far the computer has got, so any from 1 to 10 passes. The size
  // is checked first because strings compare by character, where "10" also lies between "1" and
  // "9".
  EXPECT_TRUE(ship.size() == 1 ? ship >= "1" && ship <= "9" : ship == "10") << progress;

  ASSERT_TRUE(terminal.wait_until_idle(kComputerPlacementPatience));
  // The battle starts on a board without marks: the player's own ships are no longer drawn.
  EXPECT_EQ(marks_shown(terminal), marks_picture({}));
  EXPECT_TRUE(
      rows_are(terminal, kFirstRowBelowBoard, {"", kShotPromptFirstRow, kShotPromptSecondRow, ""}));
  Cursor cursor = terminal.cursor();
  EXPECT_EQ(cursor.row, kPromptRow + 1);
  EXPECT_EQ(cursor.column, static_cast<int>(characters_of(kShotPromptSecondRow).size()) + 1);
  EXPECT_EQ(terminal.title(), kTitle);
  EXPECT_EQ(terminal.bells(), 0);
}

}  // namespace
}  // namespace torlesk::e2e
