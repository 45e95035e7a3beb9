/*
 * Draws cells until ten pass the placement rule and stores each in the shared state, as doubled
 * coordinates and as characters.
 */
#include "computer/fleet.h"

#include "computer/draw.h"
#include "console/console.h"
#include "game/cells.h"
#include "game/state.h"

namespace torlesk {

namespace {

// Only the fifth ship may stand on the diagonal, and no two on one cell.
bool may_place(int ship, const GridCell* drawn) {
  GridCell cell = drawn[ship];
  if (cell.row == cell.column && ship != 4) return false;
  for (int k = 0; k < ship; ++k) {
    if (drawn[k].row == cell.row && drawn[k].column == cell.column) return false;
  }
  return true;
}

void place(int ship, GridCell cell) {
  // Neighbouring cells stand two apart on the board: row 3, column 5 gives 6 and 10.
  state.rawpc[ship] = 2 * cell.row;
  state.colpc[ship] = 2 * cell.column;
  state.minr[ship] = lower_letter_of(cell.row);
  state.mair[ship] = upper_letter_of(cell.row);
  state.mmc[ship] = digit_of(cell.column);
}

}  // namespace

void cn_cpu() {
  put("\nComputer sta scegliendo le posizioni delle navi.\n\nE' alla nave numero 1");
  GridCell drawn[10] = {};
  state.acount = 0;
  while (state.acount < 10) {
    int k = state.acount;
    drawn[k].column = draw_one_to_nine();
    // Both draws seed from the clock: if it had not moved, row would equal column, a cell refused
    // for all but the fifth ship.
    pause_ms(static_cast<int>(clock_ms() % 999) + 1);
    drawn[k].row = draw_one_to_nine();
    if (!may_place(k, drawn)) continue;
    place(k, drawn[k]);
    if (k < 9) {
      put("\b");
      put_number(k + 2);
    }
    ++state.acount;
  }
}

}  // namespace torlesk
