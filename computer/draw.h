#pragma once

namespace torlesk {

// A number from 1 to 9, from the generator seeded with the clock right
// before: two draws that see the same clock value are equal.
int draw_one_to_nine();

}  // namespace torlesk
