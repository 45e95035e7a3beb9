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
    state.err = 1;
    return;
  }
  state.raw[state.icount] = word[0];
  state.col[state.icount] = word[1];
}

void coordinate_navi() {
  int k = state.icount;
  int verdict = check_cell(state.raw[k], state.col[k], state.rnum[k], state.cnum[k], state.rnum,
                           state.cnum, k);
  if (verdict != 0) {
    state.err = verdict;
    return;
  }
  state.coo[k] = screen_position(state.cnum[k], state.rnum[k]);
  state.cl[k] = 1;
}

void crd_su_schermo() {
  for (int k = 0; k <= state.icount; ++k) {
    set_cursor_position(state.han, state.coo[k]);
    put("+");
  }
  set_cursor_position(state.han, state.deft);
}

}  // namespace torlesk
