/*
 * Takes the player's shot in two steps that share the records in state. cn_nem checks the entry at
 * bcount and stores its cell, then c_ss draws and resolves the shots from 0 up to it again. c_ss
 * reads bcoo at bcount too, so the newest shot must have been accepted first.
 */
#include "player/shot_resolution.h"

#include "console/console.h"
#include "game/cells.h"
#include "game/state.h"
#include "player/cell_check.h"

namespace torlesk {

namespace {

// The computer's ship on the cell of shot k, afloat or not, or -1.
int ship_hit_by(int k) {
  // Compared by letter and digit, not by rawpc and colpc: c_ss clears those on a hit, and an old
  // hit must still come out as "X" on each later redraw.
  for (int j = 0; j < 10; ++j) {
    if (same_row_letter(state.braw[k], state.minr[j], state.mair[j]) &&
        state.bcol[k] == state.mmc[j]) {
      return j;
    }
  }
  return -1;
}

}  // namespace

void cn_nem() {
  int t = state.bcount;
  CellVerdict verdict = check_cell({.letter = state.braw[t], .digit = state.bcol[t]},
                                   {.rows = state.brnum, .columns = state.bcnum, .count = t});
  // Stored even for a refused shot. The count of t passed above leaves index t out of the earlier
  // shots, so these values do not block the next entry there.
  state.brnum[t] = verdict.row;
  state.bcnum[t] = verdict.column;
  if (verdict.err != kNoError) {
    state.err = verdict.err;
    return;
  }
  state.bcoo[t] = screen_position(state.bcnum[t], state.brnum[t]);
  state.bcl[t] = 1;
}

void c_ss() {
  for (int k = 0; k <= state.bcount; ++k) {
    set_cursor_position(state.han, state.bcoo[k]);
    int j = ship_hit_by(k);
    if (j >= 0) {
      state.ok[k] = kHit;
      put("X");
      state.rawpc[j] = 0;
      state.colpc[j] = 0;
    } else {
      state.ok[k] = kWater;
      put("O");
    }
  }
  set_cursor_position(state.han, state.deft);
}

}  // namespace torlesk
