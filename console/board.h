#pragma once

namespace torlesk {

// Draws the grid with its column digits, row letters and legend from the top
// left of a cleared screen, leaving the cursor at column 0, row 20.
void campo();

}  // namespace torlesk
