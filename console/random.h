// The pseudo-random generator: the first number after seeding depends on the
// seed alone, and consecutive seeds give well-mixed first numbers, since the
// seeds are consecutive milliseconds of the clock.
#pragma once

namespace torlesk {

void seed_random(unsigned seed);

// A non-negative number below 2^31.
int next_random();

}  // namespace torlesk
