// Cells as the player types them: a row letter A to I in either case, then a
// column digit 1 to 9, and where each lies on the screen.
#pragma once

#include <cstdint>

#include "console/console.h"

namespace torlesk {

// A cell as the computer draws it: row index n and column digit's value d,
// each 1 to 9.
struct GridCell {
  int row;
  int column;
};

// Screen row 2n of the n-th row letter, or 0 for a character that is none.
constexpr int screen_row_of(char letter) {
  if (letter >= 'A' && letter <= 'I') return 2 * (letter - 'A' + 1);
  if (letter >= 'a' && letter <= 'i') return 2 * (letter - 'a' + 1);
  return 0;
}

// Screen column 2d + 1 of the column digit d, or 0 for a character that is none.
constexpr int screen_column_of(char digit) {
  if (digit >= '1' && digit <= '9') return 2 * (digit - '0') + 1;
  return 0;
}

constexpr COORD screen_position(int column, int row) {
  return {static_cast<std::int16_t>(column), static_cast<std::int16_t>(row)};
}

constexpr char lower_letter_of(int row_index) {
  return static_cast<char>('a' + row_index - 1);
}
constexpr char upper_letter_of(int row_index) {
  return static_cast<char>('A' + row_index - 1);
}
constexpr char digit_of(int column_value) {
  return static_cast<char>('0' + column_value);
}

// Whether two row letters name the same row, whatever their case.
constexpr bool same_row_letter(char typed, char lower, char upper) {
  return typed == lower || typed == upper;
}

}  // namespace torlesk
