// Time to the first prompt: from the start of the process to the last byte
// of the first ship prompt, the game against the baseline, runs interleaved.
#pragma once

#include <string>

namespace torlesk::bench {

struct FirstPromptFigures {
  std::string screen;  // the bytes of the game's first screen, as the terminal got them
  int runs = 0;        // of each program
  double game_ms = 0;  // medians
  double baseline_ms = 0;
};

FirstPromptFigures measure_first_prompt(int runs);

}  // namespace torlesk::bench
