// The first screen of the game, as the terminal shows it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "player.h"

namespace torlesk::e2e {
namespace {

using BoardScreen = GameInTerminal;

constexpr std::string_view kBoard[] = {
    "   1 2 3 4 5 6 7 8 9",
    "  ╔═╦═╦═╦═╦═╦═╦═╦═╦═╗ Legenda:",
    "A ║ ║ ║ ║ ║ ║ ║ ║ ║ ║",
    "  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣ + = Le tue navi",
    "B ║ ║ ║ ║ ║ ║ ║ ║ ║ ║ X = Colpito!",
    "  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣ O = Acqua",
    "C ║ ║ ║ ║ ║ ║ ║ ║ ║ ║",
    "  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣",
    "D ║ ║ ║ ║ ║ ║ ║ ║ ║ ║",
    "  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣",
    "E ║ ║ ║ ║ ║ ║ ║ ║ ║ ║",
    "  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣",
    "F ║ ║ ║ ║ ║ ║ ║ ║ ║ ║",
    "  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣",
    "G ║ ║ ║ ║ ║ ║ ║ ║ ║ ║",
    "  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣",
    "H ║ ║ ║ ║ ║ ║ ║ ║ ║ ║",
    "  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣",
    "I ║ ║ ║ ║ ║ ║ ║ ║ ║ ║",
    "  ╚═╩═╩═╩═╩═╩═╩═╩═╩═╝",
};

TEST_F(BoardScreen, SetsTheWindowTitle) {
  ASSERT_TRUE(terminal.wait_until_idle());
  EXPECT_EQ(terminal.title(), kTitle);
}

TEST_F(BoardScreen, DrawsEveryCharacterOfTheBoardInACellOfItsOwn) {
  ASSERT_TRUE(terminal.wait_until_idle());
  for (int y = 0; y < kFirstRowBelowBoard; ++y) {
    SCOPED_TRACE(testing::Message() << "row " << y);
    std::vector<std::string> expected = characters_of(kBoard[y]);
    for (int x = 0; x < kColumns; ++x) {
      auto at = static_cast<std::size_t>(x);
      std::string wanted = at < expected.size() ? expected[at] : " ";
      ASSERT_EQ(terminal.cell(x, y), wanted) << "column " << x << "\n" << terminal.dump();
    }
  }
}

TEST_F(BoardScreen, AsksForTheFirstShipRightBelowTheBoard) {
  ASSERT_TRUE(terminal.wait_until_idle());
  constexpr char kPrompt[] = "Inserisci le coordinate in cui ci vuoi mettere la 1ª nave:";
  EXPECT_TRUE(rows_are(terminal, kFirstRowBelowBoard, {"", kPrompt, ""}));
  Cursor cursor = terminal.cursor();
  EXPECT_EQ(cursor.row, kFirstRowBelowBoard + 1);
  EXPECT_EQ(cursor.column, static_cast<int>(characters_of(kPrompt).size()) + 1);
  EXPECT_EQ(terminal.bells(), 0);
}

}  // namespace
}  // namespace torlesk::e2e
