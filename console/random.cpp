#include "console/random.h"

#include <cstdint>

namespace torlesk {

namespace {
std::uint64_t generator_state = 0;
}

void seed_random(unsigned seed) {
  generator_state = seed;
}

// SplitMix64: each output is a strong mix of the state, so neighbouring seeds
// give unrelated numbers.
int next_random() {
  generator_state += 0x9E3779B97F4A7C15u;
  std::uint64_t z = generator_state;
  z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9u;
  z = (z ^ (z >> 27)) * 0x94D049BB133111EBu;
  z ^= z >> 31;
  return static_cast<int>(z >> 33);
}

}  // namespace torlesk
