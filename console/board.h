#pragma once

namespace torlesk {

// Draws the grid with its column digits, row letters and legend from the top
// left of a cleared screen, leaving the cursor at column 0, row 20 (deft):
// every cell blank, so each stands at column 2d + 1, row 2n for its marks.
// Reads and writes no record.
void campo();

}  // namespace torlesk
