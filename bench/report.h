// The one table that `make bench` prints: every figure beside its target or
// what it is expected to be, then the computer's turn time against the turn
// index.
#pragma once

#include <string>
#include <vector>

#include "first_prompt.h"
#include "turns.h"

namespace torlesk::bench {

// A row of Google Benchmark's CSV output.
struct InProcessFigure {
  std::string name;
  double cpu_time = 0;
  std::string unit;
};

std::vector<InProcessFigure> read_in_process_csv(const std::string& path);

struct Figures {
  FirstPromptFigures first_prompt;
  TurnFigures turns;
  std::vector<InProcessFigure> in_process;
};

void print_report(const Figures& figures);

}  // namespace torlesk::bench
