/*
 * Places one ship at a time: ins_navi stores the typed characters, coordinate_navi checks and
 * accepts them, and crd_su_schermo draws the fleet in the next screen cycle.
 */
#include "player/placement.h"

#include "console/console.h"
#include "game/cells.h"
#include "game/state.h"
#include "player/cell_check.h"

namespace torlesk {

void ins_navi() {
  put("\nInserisci le coordinate in cui ci vuoi mettere la ");
  put_number(state.icount + 1);
  put("\xa6 ");
  if (state.icount == 9) put("ed ultima ");
  put("nave: ");
  std::string word;
  read_word(word);
  discard_pending_input();
  if (word.size() != 2) {
    state.err = kMalformedEntry;
    return;
  }
  state.raw[state.icount] = word[0];
  state.col[state.icount] = word[1];
}

void coordinate_navi() {
  int k = state.icount;
  // Only the k ships before this one are compared, so values left by a failed try or a refused
  // fleet don't count.
  CellVerdict verdict = check_cell({.letter = state.raw[k], .digit = state.col[k]},
                                   {.rows = state.rnum, .columns = state.cnum, .count = k});
  state.rnum[k] = verdict.row;
  state.cnum[k] = verdict.column;
  if (verdict.err != kNoError) {
    state.err = verdict.err;
    return;
  }
  state.coo[k] = screen_position(state.cnum[k], state.rnum[k]);
  state.cl[k] = 1;
}

void crd_su_schermo() {
  // Includes icount itself, the ship just accepted, as the driver raises icount only afterwards.
  for (int k = 0; k <= state.icount; ++k) {
    set_cursor_position(state.han, state.coo[k]);
    put("+");
  }
  set_cursor_position(state.han, state.deft);
}

}  // namespace torlesk
