// The computer's turn and the peak memory of whole games: the game played to
// its end, the player missing until no miss is left, each game followed by a
// session of the baseline that answers as many lines.
#pragma once

#include <string>
#include <vector>

namespace torlesk::bench {

struct TurnSample {
  int turn = 0;   // the turn index, 0 for the first turn
  double ms = 0;  // from the Enter of the shot to the last byte of the next prompt
};

struct TurnFigures {
  int games = 0;
  std::vector<TurnSample> game_turns;
  std::vector<double> baseline_replies_ms;
  std::vector<long> game_peak_kib;
  std::vector<long> baseline_peak_kib;
};

TurnFigures measure_turns(const std::string& first_screen, int games);

}  // namespace torlesk::bench
