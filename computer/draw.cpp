/*
 * Reseeds the generator from the millisecond clock for each number it draws.
 */
#include "computer/draw.h"

#include "console/console.h"
#include "console/random.h"

namespace torlesk {

int draw_one_to_nine() {
  seed_random(static_cast<unsigned>(clock_ms()));
  return next_random() % 9 + 1;
}

}  // namespace torlesk
