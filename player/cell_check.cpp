/*
 * Turns a typed cell into its screen position and compares that with the cells taken, so b3 and
 * B3, both row 4, column 7, count as the same cell.
 */
#include "player/cell_check.h"

#include "game/cells.h"
#include "game/state.h"

namespace torlesk {

CellVerdict check_cell(TypedCell typed, TakenCells taken) {
  CellVerdict verdict{kNoError, screen_row_of(typed.letter), screen_column_of(typed.digit)};
  if (verdict.row == 0 || verdict.column == 0) {
    verdict.err = kMalformedEntry;
    return verdict;
  }
  for (int k = 0; k < taken.count; ++k) {
    if (taken.rows[k] == verdict.row && taken.columns[k] == verdict.column) {
      verdict.err = kCellAlreadyUsed;
      return verdict;
    }
  }
  return verdict;
}

}  // namespace torlesk
