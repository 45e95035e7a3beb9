// A window too small for the board: a notice in place of a wrong board,
// and the game going on as always once the window is large enough.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "player.h"

namespace torlesk::e2e {
namespace {

constexpr char kSecondShipPrompt[] = "Inserisci le coordinate in cui ci vuoi mettere la 2ª nave:";

TEST(SmallWindow, NoticeUntilTheWindowGrowsThenTheGameGoesOn) {
  Terminal terminal(TORLESK_EXECUTABLE, 80, 15);
  ASSERT_TRUE(terminal.wait_until_idle());
  EXPECT_TRUE(rows_are(terminal, 0, {kSmallWindowNotice, ""}));

  // Typed while the game waits: kept for the ship prompt.
  ASSERT_TRUE(type_line(terminal, "a1"));
  ASSERT_TRUE(terminal.wait_until_idle());
  EXPECT_TRUE(rows_are(terminal, 0, {std::string(kSmallWindowNotice) + "a1", ""}));

  // Still too narrow: the notice again, on a cleared screen, wrapped.
  terminal.resize(36, 60);
  ASSERT_TRUE(terminal.wait_for_text("21 righe."));
  EXPECT_TRUE(
      rows_are(terminal, 0,
               {"La finestra e' troppo piccola: servo", "no almeno 37 colonne e 21 righe.", ""}));

  terminal.resize(kColumns, 27);
  ASSERT_TRUE(terminal.wait_for_text(kSecondShipPrompt));
  ASSERT_TRUE(terminal.wait_until_idle());
  EXPECT_EQ(marks_shown(terminal), marks_picture({{"A1", '+'}}));
  EXPECT_TRUE(rows_are(terminal, kFirstRowBelowBoard, {"", std::string(kSecondShipPrompt), ""}));
  EXPECT_EQ(terminal.bells(), 0);
}

struct WindowSize {
  int columns;
  int rows;
  bool too_small;
};

TEST(SmallWindow, NoticeExactlyBelowTheBoardsSize) {
  const WindowSize sizes[] = {{37, 21, false}, {36, 21, true}, {37, 20, true}};
  for (const WindowSize& size : sizes) {
    SCOPED_TRACE(std::to_string(size.columns) + "x" + std::to_string(size.rows));
    Terminal terminal(TORLESK_EXECUTABLE, size.columns, size.rows);
    ASSERT_TRUE(terminal.wait_until_idle());
    bool notice = terminal.row(0).starts_with("La finestra e' troppo piccola:");
    EXPECT_EQ(notice, size.too_small) << terminal.dump();
    EXPECT_EQ(last_row_starting_with(terminal, "Inserisci le coordinate") >= 0, !size.too_small)
        << terminal.dump();
  }
}

}  // namespace
}  // namespace torlesk::e2e
