/*
 * Draws the board with campo and reads it back from the fixture's screen, as whole rows and as
 * single cells. The checks fix the coordinates that ships and shots are drawn at, the home row
 * where text goes on, and the small-window limits that have to match the board's size.
 */
#include "console/board.h"

#include <algorithm>
#include <string>
#include <vector>

#include "console/small_window.h"
#include "first_screen.h"
#include "game_fixture.h"

namespace torlesk {
namespace {

using Board = GameTest;

TEST_F(Board, DrawsTheGridLettersAndLegend) {
  campo();
  std::vector<std::string> first_screen = first_screen_rows();
  ASSERT_GE(first_screen.size(), 21u);
  std::string board;
  for (int y = 0; y <= 20; ++y) board += first_screen[static_cast<std::size_t>(y)] + "\n";
  EXPECT_EQ(shown_rows(0, 20), board);
  EXPECT_EQ(screen.cursor().X, 0);
  EXPECT_EQ(screen.cursor().Y, 20);
}

// The smallest window the console draws in is the board as drawn: its
// widest row, and the home row below it where the game writes on.
TEST_F(Board, SmallWindowLimitsAreTheBoardsOwnSize) {
  campo();
  std::size_t widest = 0;
  for (int y = 0; y < 20; ++y) widest = std::max(widest, screen.row(y).size());
  EXPECT_EQ(widest, 37u);
  EXPECT_EQ(static_cast<std::size_t>(kMinColumns), widest);
  // Y counts from 0, so a home row at Y 20 needs a window of 21 rows.
  EXPECT_EQ(state.deft.Y + 1, 21) << "the home row is the 21st";
  EXPECT_EQ(kMinRows, state.deft.Y + 1);
  EXPECT_EQ(screen.row(state.deft.Y), "") << "nothing of the board on the home row";
  EXPECT_NE(kSmallWindowNotice.find("37 colonne e 21 righe"), std::string_view::npos);
}

TEST_F(Board, EveryCellIsBlankAtItsScreenPosition) {
  campo();
  // Cells are two apart in both directions, with the grid lines between them: row 4, column 7 is
  // at x 15, y 8.
  for (int n = 1; n <= 9; ++n) {
    for (int d = 1; d <= 9; ++d) {
      SCOPED_TRACE(testing::Message() << "row " << n << " column " << d);
      EXPECT_EQ(screen.cell(2 * d + 1, 2 * n), ' ');
      EXPECT_EQ(screen.cell(2 * d + 1, 0), '0' + d);
    }
    EXPECT_EQ(screen.cell(0, 2 * n), 'A' + n - 1);
  }
}

TEST_F(Board, RowsEndWithABlankBeforeTheLegendColumn) {
  campo();
  for (int y = 1; y <= 18; ++y) {
    SCOPED_TRACE(testing::Message() << "row " << y);
    EXPECT_EQ(screen.cell(21, y), ' ');
  }
  // A plain char may be signed, and 0xBC would then be negative and differ from the int it is
  // compared with.
  EXPECT_EQ(static_cast<unsigned char>(screen.cell(20, 19)), 0xBC);
  EXPECT_EQ(screen.row(19).size(), 21u);
  EXPECT_EQ(screen.row(3).size(), 37u);
}

}  // namespace
}  // namespace torlesk
