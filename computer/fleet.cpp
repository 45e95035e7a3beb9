#include "computer/fleet.h"

#include "computer/draw.h"
#include "console/console.h"
#include "game/cells.h"
#include "game/state.h"

namespace torlesk {

namespace {

// Only the fifth ship may stand on the diagonal, and no two on one cell.
bool may_place(int ship, const int* rows, const int* columns) {
  if (rows[ship] == columns[ship] && ship != 4) return false;
  for (int k = 0; k < ship; ++k) {
    if (rows[k] == rows[ship] && columns[k] == columns[ship]) return false;
  }
  return true;
}

void place(int ship, int row, int column) {
  state.rawpc[ship] = 2 * row;
  state.colpc[ship] = 2 * column;
  state.minr[ship] = lower_letter_of(row);
  state.mair[ship] = upper_letter_of(row);
  state.mmc[ship] = digit_of(column);
}

}  // namespace

void cn_cpu() {
  put("\nComputer sta scegliendo le posizioni delle navi.\n\nE' alla nave numero 1");
  int rows[10] = {};
  int columns[10] = {};
  state.acount = 0;
  while (state.acount < 10) {
    int k = state.acount;
    columns[k] = draw_one_to_nine();
    pause_ms(static_cast<int>(clock_ms() % 999) + 1);
    rows[k] = draw_one_to_nine();
    if (!may_place(k, rows, columns)) continue;
    place(k, rows[k], columns[k]);
    if (k < 9) {
      put("\b");
      put_number(k + 2);
    }
    ++state.acount;
  }
}

}  // namespace torlesk
