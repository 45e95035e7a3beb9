#include "console/board.h"

#include "game_fixture.h"

namespace torlesk {
namespace {

using Board = GameTest;

TEST_F(Board, DrawsTheGridLettersAndLegend) {
  campo();
  EXPECT_EQ(shown_rows(0, 20), R"(   1 2 3 4 5 6 7 8 9
  ╔═╦═╦═╦═╦═╦═╦═╦═╦═╗ Legenda:
A ║ ║ ║ ║ ║ ║ ║ ║ ║ ║
  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣ + = Le tue navi
B ║ ║ ║ ║ ║ ║ ║ ║ ║ ║ X = Colpito!
  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣ O = Acqua
C ║ ║ ║ ║ ║ ║ ║ ║ ║ ║
  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣
D ║ ║ ║ ║ ║ ║ ║ ║ ║ ║
  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣
E ║ ║ ║ ║ ║ ║ ║ ║ ║ ║
  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣
F ║ ║ ║ ║ ║ ║ ║ ║ ║ ║
  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣
G ║ ║ ║ ║ ║ ║ ║ ║ ║ ║
  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣
H ║ ║ ║ ║ ║ ║ ║ ║ ║ ║
  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣
I ║ ║ ║ ║ ║ ║ ║ ║ ║ ║
  ╚═╩═╩═╩═╩═╩═╩═╩═╩═╝

)");
  EXPECT_EQ(screen.cursor().X, 0);
  EXPECT_EQ(screen.cursor().Y, 20);
}

TEST_F(Board, EveryCellIsBlankAtItsScreenPosition) {
  campo();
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
  EXPECT_EQ(static_cast<unsigned char>(screen.cell(20, 19)), 0xBC);
  EXPECT_EQ(screen.row(19).size(), 21u);
  EXPECT_EQ(screen.row(3).size(), 37u);
}

}  // namespace
}  // namespace torlesk
