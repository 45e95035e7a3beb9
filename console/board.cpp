/*
 * Writes the empty grid line by line, with the legend placed after the right border of the upper
 * rows.
 */
#include "console/board.h"

#include "console/console.h"

namespace torlesk {

namespace {

// Code page 437 double-line box characters.
constexpr char kTopBorder[] =
    "  \xc9\xcd\xcb\xcd\xcb\xcd\xcb\xcd\xcb\xcd\xcb\xcd\xcb\xcd\xcb\xcd\xcb\xcd\xbb ";
// Follows a row letter at column 0, so the blank for digit 1 falls on column 3.
constexpr char kCellLine[] = " \xba \xba \xba \xba \xba \xba \xba \xba \xba \xba ";
constexpr char kSeparator[] =
    "  \xcc\xcd\xce\xcd\xce\xcd\xce\xcd\xce\xcd\xce\xcd\xce\xcd\xce\xcd\xce\xcd\xb9 ";
constexpr char kBottomBorder[] =
    "  \xc8\xcd\xca\xcd\xca\xcd\xca\xcd\xca\xcd\xca\xcd\xca\xcd\xca\xcd\xca\xcd\xbc\n";

}  // namespace

void campo() {
  put("   1 2 3 4 5 6 7 8 9\n");
  put(kTopBorder);
  put("Legenda:\nA");
  put(kCellLine);
  put("\n");
  put(kSeparator);
  put("+ = Le tue navi\nB");
  put(kCellLine);
  put("X = Colpito!\n");
  put(kSeparator);
  put("O = Acqua\nC");
  put(kCellLine);
  put("\n");
  // From D down no legend text is left, so the rows can share a loop.
  for (char letter : {'D', 'E', 'F', 'G', 'H', 'I'}) {
    put(kSeparator);
    put("\n");
    put(letter);
    put(kCellLine);
    put("\n");
  }
  put(kBottomBorder);
}

}  // namespace torlesk
