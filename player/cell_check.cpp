#include "player/cell_check.h"

#include "game/cells.h"

namespace torlesk {

int check_cell(char letter, char digit, int& row, int& column, const int* earlier_rows,
               const int* earlier_columns, int earlier_count) {
  row = screen_row_of(letter);
  column = screen_column_of(digit);
  if (row == 0 || column == 0) return 1;
  for (int k = 0; k < earlier_count; ++k) {
    if (earlier_rows[k] == row && earlier_columns[k] == column) return 2;
  }
  return 0;
}

}  // namespace torlesk
