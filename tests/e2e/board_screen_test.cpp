// The first screen of the game, as the terminal shows it.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "../first_screen.h"
#include "player.h"

namespace torlesk::e2e {
namespace {

using BoardScreen = GameInTerminal;

TEST_F(BoardScreen, SetsTheWindowTitle) {
  ASSERT_TRUE(terminal.wait_until_idle());
  EXPECT_EQ(terminal.title(), kTitle);
}

TEST_F(BoardScreen, DrawsEveryCharacterOfTheBoardInACellOfItsOwn) {
  ASSERT_TRUE(terminal.wait_until_idle());
  const std::vector<std::string> first_screen = first_screen_rows();
  // The loop below indexes the rows up to the board's end, so a shorter list has to stop the test
  // here.
  ASSERT_GE(first_screen.size(), static_cast<std::size_t>(kFirstRowBelowBoard));
  for (int y = 0; y < kFirstRowBelowBoard; ++y) {
    SCOPED_TRACE(testing::Message() << "row " << y);
    // Split into characters, not bytes, so that an index into the row is also a column on the
    // screen.
    std::vector<std::string> expected = characters_of(first_screen[static_cast<std::size_t>(y)]);
    for (int x = 0; x < kColumns; ++x) {
      auto at = static_cast<std::size_t>(x);
      // A row may end before the last column; the rest of it has to be blank, so stray output
      // right of the board fails too.
      std::string wanted = at < expected.size() ? expected[at] : " ";
      // Stops at the first wrong cell, so the screen is dumped once and not for each cell that
      // follows.
      ASSERT_EQ(terminal.cell(x, y), wanted) << "column " << x << "\n" << terminal.dump();
    }
  }
}

TEST_F(BoardScreen, AsksForTheFirstShipRightBelowTheBoard) {
  ASSERT_TRUE(terminal.wait_until_idle());
  const std::vector<std::string> first_screen = first_screen_rows();
  ASSERT_EQ(first_screen.size(), static_cast<std::size_t>(kFirstRowBelowBoard) + 2);
  const std::string& prompt = first_screen.back();
  EXPECT_TRUE(rows_are(terminal, kFirstRowBelowBoard, {"", prompt, ""}));
  Cursor cursor = terminal.cursor();
  EXPECT_EQ(cursor.row, kFirstRowBelowBoard + 1);
  // The cursor waits one blank after the prompt. The width is counted in characters, since one of
  // several bytes still takes a single column.
  EXPECT_EQ(cursor.column, static_cast<int>(characters_of(prompt).size()) + 1);
  EXPECT_EQ(terminal.bells(), 0);
}

}  // namespace
}  // namespace torlesk::e2e
