#include "computer/shots.h"

#include "computer/draw.h"
#include "console/console.h"
#include "game/cells.h"
#include "game/state.h"

namespace torlesk {

namespace {

constexpr int kOffDiagonalCells = 72;
constexpr int kSecondsPerAttempt = 3;

bool diagonal_allowed(int turn) {
  return turn % 3 == 2;
}

bool shot_before(GridCell cell, int turn) {
  for (int j = 0; j < turn; ++j) {
    if (state.rp[j] == cell.row && state.cp[j] == cell.column) return true;
  }
  return false;
}

int off_diagonal_shots(int turn) {
  int count = 0;
  for (int j = 0; j < turn; ++j) count += state.rp[j] != state.cp[j];
  return count;
}

// One attempt: a column, then rows until one is allowed, a repeat gives the
// attempt up, or three seconds have passed. True when a shot is chosen.
bool attempt_shot(int turn) {
  int column = draw_one_to_nine();
  state.cp[turn] = column;
  long long start = calendar_seconds();
  while (calendar_seconds() < start + kSecondsPerAttempt) {
    int row = draw_one_to_nine();
    state.rp[turn] = row;
    if (row == column && !diagonal_allowed(turn)) continue;
    return !shot_before({.row = row, .column = column}, turn);
  }
  return false;
}

// Every cell off the diagonal is shot and the turn bars the diagonal: the
// rules leave nothing, so take the first diagonal cell not yet shot from a
// random start. One remains while the game goes on, since at most 80 turns
// can be played before one of the fleets is down to one ship.
void take_unshot_diagonal_cell(int turn) {
  int start = draw_one_to_nine();
  for (int step = 0; step < 9; ++step) {
    int value = (start - 1 + step) % 9 + 1;
    if (shot_before({.row = value, .column = value}, turn)) continue;
    state.rp[turn] = value;
    state.cp[turn] = value;
    return;
  }
}

}  // namespace

void f_cpu() {
  int t = state.bcount;
  if (!diagonal_allowed(t) && off_diagonal_shots(t) == kOffDiagonalCells) {
    take_unshot_diagonal_cell(t);
  } else {
    while (!attempt_shot(t)) {
    }
  }
  state.rmin[t] = lower_letter_of(state.rp[t]);
  state.rmai[t] = upper_letter_of(state.rp[t]);
  state.cmm[t] = digit_of(state.cp[t]);
}

void cs_cpu() {
  int t = state.bcount;
  for (int k = 0; k < 10; ++k) {
    if (same_row_letter(state.raw[k], state.rmin[t], state.rmai[t]) &&
        state.col[k] == state.cmm[t]) {
      state.okc[t] = kHit;
      state.rnum[k] = 0;
      state.cnum[k] = 0;
      return;
    }
  }
  state.okc[t] = kWater;
}

}  // namespace torlesk
