// The check that ships and shots share: a row letter, a column digit, and a
// cell that none of the earlier entries holds.
#pragma once

namespace torlesk {

// A cell as the player typed it.
struct TypedCell {
  char letter;
  char digit;
};

// The cells taken so far, by screen position: rows[k] and columns[k] for every
// k below count.
struct TakenCells {
  const int* rows;
  const int* columns;
  int count;
};

// The screen position of a typed cell (0 where the character is none) and the
// verdict on it, a code of err: kNoError, kMalformedEntry or kCellAlreadyUsed.
struct CellVerdict {
  int err;
  int row;
  int column;
};

CellVerdict check_cell(TypedCell typed, TakenCells taken);

}  // namespace torlesk
