#include "first_prompt.h"

#include <stdexcept>
#include <vector>

#include "driving.h"
#include "stats.h"

namespace torlesk::bench {

namespace {

// The screen as the terminal shows it, for telling two programs' apart.
std::string screen_of(const e2e::Terminal& program) {
  std::string screen;
  for (int y = 0; y < program.rows(); ++y) screen += program.row(y) + "\n";
  return screen;
}

std::string capture_first_screen(std::string& bytes) {
  e2e::Terminal game(kGameProgram);
  written(game, {kShipPromptEnd});
  bytes = game.output();
  return screen_of(game);
}

double time_to_screen(const e2e::Command& command, const std::string& screen) {
  e2e::Terminal program(command);
  Clock::time_point last_byte = written(program, {kShipPromptEnd});
  if (screen_of(program) != screen) {
    throw std::runtime_error(command.arguments[0] + " showed another first screen");
  }
  return milliseconds_between(program.started(), last_byte);
}

}  // namespace

FirstPromptFigures measure_first_prompt(int runs) {
  FirstPromptFigures figures;
  std::string screen = capture_first_screen(figures.screen);
  figures.runs = runs;
  e2e::Command game{{kGameProgram}};
  e2e::Command baseline{{kBaselineProgram, figures.screen}};
  std::vector<double> game_ms;
  std::vector<double> baseline_ms;
  // Each program goes first in every other pair, so that neither gains from
  // what the other left warm.
  for (int run = 0; run < runs; ++run) {
    if (run % 2 == 0) game_ms.push_back(time_to_screen(game, screen));
    baseline_ms.push_back(time_to_screen(baseline, screen));
    if (run % 2 == 1) game_ms.push_back(time_to_screen(game, screen));
  }
  figures.game_ms = median_of(game_ms);
  figures.baseline_ms = median_of(baseline_ms);
  return figures;
}

}  // namespace torlesk::bench
