#include "first_prompt.h"

#include <stdexcept>
#include <vector>

#include "game_script.h"
#include "programs.h"
#include "pty_session.h"
#include "stats.h"

namespace torlesk::bench {

namespace {

std::string capture_first_screen() {
  PtySession game({kGameProgram});
  game.read_until({kShipPromptEnd});
  return game.received_since_send();
}

double time_to_screen(const std::vector<std::string>& command, const std::string& screen) {
  PtySession program(command);
  program.read_bytes(screen.size());
  if (program.received_since_send() != screen) {
    throw std::runtime_error(command[0] + " wrote another first screen");
  }
  return milliseconds_between(program.started(), program.last_byte_at());
}

}  // namespace

FirstPromptFigures measure_first_prompt(int runs) {
  FirstPromptFigures figures;
  figures.screen = capture_first_screen();
  figures.runs = runs;
  std::vector<std::string> game = {kGameProgram};
  std::vector<std::string> baseline = {kBaselineProgram, figures.screen};
  std::vector<double> game_ms;
  std::vector<double> baseline_ms;
  // Each program goes first in every other pair, so that neither gains from
  // what the other left warm.
  for (int run = 0; run < runs; ++run) {
    if (run % 2 == 0) game_ms.push_back(time_to_screen(game, figures.screen));
    baseline_ms.push_back(time_to_screen(baseline, figures.screen));
    if (run % 2 == 1) game_ms.push_back(time_to_screen(game, figures.screen));
  }
  figures.game_ms = median_of(game_ms);
  figures.baseline_ms = median_of(baseline_ms);
  return figures;
}

}  // namespace torlesk::bench
