// The wait for Enter at the end of a game, with keys as a terminal sends them.
#include <gtest/gtest.h>

#include <string>
#include <string_view>
#include <vector>

#include "keys.h"
#include "player.h"

namespace torlesk::e2e {
namespace {

using FinalWait = GameInTerminal;

const std::vector<std::string> kFleet = {"A2", "B3", "C4", "D5", "E6",
                                         "F7", "G8", "H9", "I1", "a3"};

TEST_F(FinalWait, IgnoresEveryKeyButEnter) {
  ASSERT_TRUE(start_battle(terminal, kFleet));
  std::vector<std::string> ships;
  ASSERT_TRUE(list_computer_ships(terminal, ships));
  for (std::size_t k = 0; k < 9; ++k) ASSERT_TRUE(type_line(terminal, ships[k]));
  ASSERT_TRUE(terminal.wait_until_idle());
  int prompt_row = last_row_starting_with(terminal, kFinalPrompt);
  ASSERT_GT(prompt_row, 0) << terminal.dump();
  const std::string waiting = terminal.dump();

  struct Key {
    const char* name;
    std::string_view bytes;
  };
  const Key ignored[] = {
      {"up", kUp},
      {"down", kDown},
      {"right", kRight},
      {"left", kLeft},
      {"F1", kF1},
      {"F12", kF12},
      {"Home", kHome},
      {"Escape", kEscape},
      {"letter", "x"},
      {"S", "S"},
      {"blank", " "},
      {"line feed", "\n"},
      // Keys, not a stop and a start of the output, in a raw key read.
      {"Ctrl+S", "\x13"},
      {"Ctrl+Q", "\x11"},
  };
  for (const Key& key : ignored) {
    SCOPED_TRACE(key.name);
    ASSERT_TRUE(terminal.send(key.bytes));
    ASSERT_TRUE(terminal.wait_until_idle());
    EXPECT_EQ(terminal.dump(), waiting);
  }

  ASSERT_TRUE(terminal.send(kEnter));
  EXPECT_EQ(terminal.wait_for_exit(), 0);
  EXPECT_EQ(terminal.row(prompt_row), kFinalPrompt);
  EXPECT_EQ(terminal.cursor().row, prompt_row + 1);
  EXPECT_EQ(terminal.cursor().column, 0);
  EXPECT_TRUE(modes_restored(terminal));
}

// A program feeding the game through a pipe it keeps open: each line ends
// with a line feed, which the final wait takes for Enter.
TEST(FinalWaitOnAPipe, EndsAtALineEndWhileThePipeStaysOpen) {
  Terminal terminal(TORLESK_EXECUTABLE, kColumns, kRows, Input::kPipe);
  ASSERT_TRUE(start_battle(terminal, kFleet, Input::kPipe));
  ASSERT_TRUE(win_battle(terminal, Input::kPipe));
  ASSERT_TRUE(terminal.send("\n"));
  EXPECT_EQ(terminal.wait_for_exit(), 0) << terminal.dump();
  EXPECT_EQ(terminal.cursor().row, last_row_starting_with(terminal, kFinalPrompt) + 1);
}

}  // namespace
}  // namespace torlesk::e2e
