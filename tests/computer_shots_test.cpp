#include <set>
#include <utility>
#include <vector>

#include "computer/shots.h"
#include "game_fixture.h"

namespace torlesk {
namespace {

using ComputerShots = GameTest;

// Every turn of a game in which nobody wins, as the driver plays them.
void shoot_every_turn() {
  for (state.bcount = 0; state.bcount < 81; ++state.bcount) f_cpu();
}

TEST_F(ComputerShots, NeverRepeatsAndShootsTheDiagonalOnlyOnEveryThirdTurn) {
  int diagonal_shots = 0;
  for (long game = 0; game < 60; ++game) {
    SCOPED_TRACE(testing::Message() << "game " << game);
    new_game();
    screen.now_ms = game * 104729;
    screen.clock_step_ms = game % 3;
    screen.clock_resolution_ms = game % 2 == 0 ? 1 : 55;
    if (screen.clock_step_ms == 0) screen.clock_step_ms = 7;
    shoot_every_turn();
    std::set<std::pair<int, int>> cells;
    for (int t = 0; t < 81; ++t) {
      int row = state.rp[t];
      int column = state.cp[t];
      ASSERT_TRUE(row >= 1 && row <= 9 && column >= 1 && column <= 9) << "turn " << t;
      EXPECT_TRUE(cells.insert({row, column}).second) << "turn " << t;
      EXPECT_EQ(state.rmin[t], 'a' + row - 1);
      EXPECT_EQ(state.rmai[t], 'A' + row - 1);
      EXPECT_EQ(state.cmm[t], '0' + column);
      // Once every cell off the diagonal is taken, the rest must be on it.
      if (row == column && t % 3 != 2 && t < 72) ADD_FAILURE() << "diagonal on turn " << t;
      diagonal_shots += row == column && t % 3 == 2;
    }
  }
  EXPECT_GT(diagonal_shots, 0);
}

TEST_F(ComputerShots, WithNoAllowedCellLeftTakesAnUnshotCellOfTheDiagonal) {
  for (int diagonal_shot : {0, 3, 6}) {
    SCOPED_TRACE(testing::Message() << diagonal_shot << " diagonal cells shot");
    new_game();
    int t = 0;
    for (int row = 1; row <= 9; ++row) {
      for (int column = 1; column <= 9; ++column) {
        if (row == column && row > diagonal_shot) continue;
        state.rp[t] = row;
        state.cp[t] = column;
        ++t;
      }
    }
    ASSERT_NE(t % 3, 2);
    state.bcount = t;
    f_cpu();
    EXPECT_EQ(state.rp[t], state.cp[t]);
    EXPECT_GT(state.rp[t], diagonal_shot);
  }
}

TEST_F(ComputerShots, AnAttemptIsGivenUpOnceTheSecondsClockMovesByThree) {
  // The clock draws 8 at 5001 and 1 at 5002: a new column shows a new attempt.
  const long frozen = 5001;
  struct Limit {
    long long last_seconds;
    int column;
  };
  for (const Limit& limit : {Limit{103, 1}, Limit{102, 8}}) {
    SCOPED_TRACE(limit.last_seconds);
    new_game();
    // While the clock stands still every row equals the column, which the
    // first turn refuses: the passes go on until the limit or the clock moves.
    screen.script_clock({frozen, frozen, frozen, frozen});
    screen.script_seconds({100, 100, 101, 102, limit.last_seconds});
    screen.now_ms = frozen;
    f_cpu();
    EXPECT_EQ(state.cp[0], limit.column);
    EXPECT_NE(state.rp[0], state.cp[0]);
  }
}

// The computer's shot of the turn at the cell, as f_cpu leaves it.
void computer_shoots(int turn, const char* cell) {
  state.bcount = turn;
  state.rmin[turn] = static_cast<char>(cell[0] - 'A' + 'a');
  state.rmai[turn] = cell[0];
  state.cmm[turn] = cell[1];
  cs_cpu();
}

TEST_F(ComputerShots, SinksTheShipOnTheCellWhateverTheCaseTyped) {
  start_battle(kSamplePlayerFleet, kSampleComputerFleet);
  computer_shoots(3, "C5");
  EXPECT_EQ(state.okc[3], 2);
  EXPECT_EQ(state.rnum[2], 0);
  EXPECT_EQ(state.cnum[2], 0);

  computer_shoots(4, "C6");
  EXPECT_EQ(state.okc[4], 1);
  int afloat = 0;
  for (int k = 0; k < 10; ++k) afloat += state.rnum[k] != 0 && state.cnum[k] != 0;
  EXPECT_EQ(afloat, 9);
}

}  // namespace
}  // namespace torlesk
