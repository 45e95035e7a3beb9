// The check that ships and shots share: a row letter, a column digit, and a
// cell that none of the earlier entries holds.
#pragma once

namespace torlesk {

// Sets row and column to the cell's screen position (0 where the character is
// none) and returns the error code: 0 accepted, 1 malformed, 2 already used.
int check_cell(char letter, char digit, int& row, int& column, const int* earlier_rows,
               const int* earlier_columns, int earlier_count);

}  // namespace torlesk
