// The programs the driver runs, built beside it, and how it drives them:
// through the end-to-end tests' terminal and player.
#pragma once

#include <chrono>
#include <stdexcept>
#include <string_view>
#include <vector>

#include "tests/e2e/player.h"

namespace torlesk::bench {

using e2e::Clock;

inline constexpr const char* kGameProgram = TORLESK_EXECUTABLE;
inline constexpr const char* kBaselineProgram = TORLESK_BASELINE;

// Once a program waits, its last bytes reach the terminal within this much
// silence: short, since every turn waits for it.
inline constexpr e2e::milliseconds kQuiet{5};

// A step without which no figure means anything.
inline void require(const testing::AssertionResult& step) {
  if (!step) throw std::runtime_error(step.message());
}

inline constexpr std::string_view kShipPromptEnd = "nave: ";
inline constexpr std::string_view kShotPromptEnd = "rimaste): ";
inline constexpr std::string_view kFinalWaitEnd = "uscire . . . ";

// Until what `program` wrote ends with one of `endings`, then until it
// waits for input; when the last byte of those endings came.
inline Clock::time_point written(e2e::Terminal& program,
                                 const std::vector<std::string_view>& endings) {
  require(program.wait_for_output_ending(endings));
  Clock::time_point last_byte = program.last_output_at();
  require(program.wait_until_idle(e2e::kPatience, kQuiet));
  return last_byte;
}

inline double milliseconds_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

}  // namespace torlesk::bench
