/*
 * Runs cn_cpu on a scripted clock, from which the computer draws a row and then a column for each
 * attempt. Accepted attempts end up in the fleet's records, and each attempt, refused or not, adds
 * one pause, so the number of pauses tells how many attempts were made. The last test replaces the
 * script with many different clock starts and checks the rules on whole fleets.
 */
#include <set>
#include <utility>
#include <vector>

#include "computer/draw.h"
#include "computer/fleet.h"
#include "game_fixture.h"

namespace torlesk {
namespace {

// One number for each ship placed, not for each attempt, so refusals leave this text unchanged. A
// single backspace is enough before "10" as well, since the number it replaces is 9.
constexpr char kProgress[] =
    "\nComputer sta scegliendo le posizioni delle navi.\n\nE' alla nave numero 1"
    "\b2\b3\b4\b5\b6\b7\b8\b9\b10";

std::vector<std::string> placed_cells() {
  std::vector<std::string> cells;
  cells.reserve(10);
  for (int k = 0; k < 10; ++k) cells.push_back({state.mair[k], state.mmc[k]});
  return cells;
}

using ComputerFleet = GameTest;
using ComputerDraw = GameTest;

// The scripts of the other tests rest on this table: if a clock value drew another digit, their
// attempts would not be the cells they list.
TEST_F(ComputerDraw, EachClockValueTheTestsScriptDrawsItsDigit) {
  for (int digit = 1; digit <= 9; ++digit) {
    screen.script_clock({kClockDrawing[digit]});
    EXPECT_EQ(draw_one_to_nine(), digit);
  }
}

TEST_F(ComputerFleet, PlacesTheShipsItDrawsWithEveryRecord) {
  // The fifth attempt, 5 and 5, is on the diagonal and still accepted, because it is for the fifth
  // ship. The screen records hold twice the row and column: E5 gives 10 and 10, A9 gives 2 and 18.
  script_attempts({{2, 3}, {1, 9}, {9, 1}, {5, 4}, {5, 5}, {3, 2}, {4, 7}, {8, 6}, {6, 8}, {7, 1}});
  cn_cpu();
  EXPECT_EQ(placed_cells(),
            (std::vector<std::string>{"B3", "A9", "I1", "E4", "E5", "C2", "D7", "H6", "F8", "G1"}));
  EXPECT_EQ(std::string(state.minr, 10), "baieecdhfg");
  EXPECT_EQ(state.rawpc[4], 10);
  EXPECT_EQ(state.colpc[4], 10);
  EXPECT_EQ(state.rawpc[1], 2);
  EXPECT_EQ(state.colpc[1], 18);
  EXPECT_EQ(state.acount, 10);
  EXPECT_EQ(screen.output, kProgress);
  EXPECT_EQ(screen.pauses.size(), 10u);
}

TEST_F(ComputerFleet, RejectsTheDiagonalForAllButTheFifthShipAndRepeatsForAll) {
  // Four of the fourteen attempts are refused: 2,2 on the diagonal for the first ship, the second
  // 2,3 and the second 9,1 as repeats, and 8,8 on the diagonal for the eighth ship. 6,6 is drawn
  // for the fifth ship and stays.
  script_attempts({{2, 2},
                   {2, 3},
                   {2, 3},
                   {1, 9},
                   {9, 1},
                   {5, 4},
                   {9, 1},
                   {6, 6},
                   {3, 2},
                   {4, 7},
                   {8, 8},
                   {8, 6},
                   {6, 8},
                   {7, 1}});
  cn_cpu();
  EXPECT_EQ(placed_cells(),
            (std::vector<std::string>{"B3", "A9", "I1", "E4", "F6", "C2", "D7", "H6", "F8", "G1"}));
  EXPECT_EQ(screen.pauses.size(), 14u);
  EXPECT_EQ(screen.output, kProgress);
}

TEST_F(ComputerFleet, TheFifthShipMayNotTakeACellOnTheDiagonalThatIsHeld) {
  // The fifth attempt repeats the first ship's B3 and is refused. The next, 7,7, is free and
  // becomes the fifth ship, which makes eleven attempts for ten ships.
  script_attempts(
      {{2, 3}, {1, 9}, {9, 1}, {5, 4}, {2, 3}, {7, 7}, {3, 2}, {4, 7}, {8, 6}, {6, 8}, {7, 1}});
  cn_cpu();
  EXPECT_EQ(placed_cells()[4], "G7");
  EXPECT_EQ(screen.pauses.size(), 11u);
}

TEST_F(ComputerFleet, TheDrawsOfOneClockValueLandOnTheDiagonal) {
  // The first attempt reads 5000 for both draws, the pause between them ends
  // on the same value, and the ship is refused.
  screen.script_clock({5000, 5000, 5000});
  cn_cpu();
  // 5000 % 999 is 5, so the pause lasts 6 ms.
  EXPECT_EQ(screen.pauses[0], 5000 % 999 + 1);
  EXPECT_GE(screen.pauses.size(), 11u);
  EXPECT_NE(state.mair[0] - 'A' + 1, state.mmc[0] - '0');
}

TEST_F(ComputerFleet, EveryGameHasTenCellsAndOnlyTheFifthShipOnTheDiagonal) {
  int fifth_on_diagonal = 0;
  for (long start = 0; start < 400; ++start) {
    SCOPED_TRACE(testing::Message() << "clock from " << start * 7919);
    new_game();
    screen.now_ms = start * 7919;
    // Games alternate between a fine and a coarse clock.
    screen.clock_resolution_ms = start % 2 == 0 ? 1 : 55;
    cn_cpu();
    std::set<std::pair<char, char>> cells;
    for (int k = 0; k < 10; ++k) {
      int row = state.mair[k] - 'A' + 1;
      int column = state.mmc[k] - '0';
      ASSERT_TRUE(row >= 1 && row <= 9 && column >= 1 && column <= 9);
      EXPECT_EQ(state.minr[k], 'a' + row - 1);
      EXPECT_EQ(state.rawpc[k], 2 * row);
      EXPECT_EQ(state.colpc[k], 2 * column);
      if (k != 4) {
        EXPECT_NE(row, column) << "ship " << k;
      }
      if (k == 4 && row == column) ++fifth_on_diagonal;
      cells.insert({state.mair[k], state.mmc[k]});
    }
    // The set drops duplicates, so ten entries mean ten different cells.
    EXPECT_EQ(cells.size(), 10u);
    EXPECT_EQ(screen.output, kProgress);
  }
  // At least one game must put the fifth ship on the diagonal, or its exemption above would go
  // untested.
  EXPECT_GT(fifth_on_diagonal, 0);
}

}  // namespace
}  // namespace torlesk
