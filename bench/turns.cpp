#include "turns.h"

#include <algorithm>
#include <random>
#include <thread>

#include "driving.h"
#include "tests/terminal_keys.h"

namespace torlesk::bench {

namespace {

constexpr std::string_view kComputerTurn = "Tocca a Computer";

// A player's pause before each line, of random length: sent the moment the
// prompt is complete, the line would arrive in step with the game's
// millisecond clock, which the computer's turn depends on.
void think(std::mt19937& random) {
  std::uniform_real_distribution<double> milliseconds(1, 2);
  std::this_thread::sleep_for(std::chrono::duration<double, std::milli>(milliseconds(random)));
}

// Types `line` and Enter; how long the reply took to its last byte, and the
// reply as the terminal got it.
double reply_ms(e2e::Terminal& program, std::string_view line, std::string& reply) {
  std::size_t before = program.output().size();
  Clock::time_point sent = Clock::now();
  require(e2e::type_line(program, line));
  double ms = milliseconds_between(sent, written(program, {kShotPromptEnd, kFinalWaitEnd}));
  reply = program.output().substr(before);
  return ms;
}

struct GameRecord {
  std::vector<TurnSample> turns;
  std::string first_reply;
  long peak_kib = 0;
};

// The cells that are not among `excluded`, in random order.
std::vector<std::string> shuffled_cells(const std::vector<std::string>& excluded,
                                        std::mt19937& random) {
  std::vector<std::string> cells;
  for (std::string cell = e2e::cell_missing(excluded, {}); !cell.empty();
       cell = e2e::cell_missing(excluded, {cells.begin(), cells.end()})) {
    cells.push_back(cell);
  }
  std::shuffle(cells.begin(), cells.end(), random);
  return cells;
}

// Misses first, in random order, then the computer's ships: the game lasts
// as long as the player can make it last.
std::vector<std::string> shots_for(const std::vector<std::string>& computer_fleet,
                                   std::mt19937& random) {
  std::vector<std::string> shots = shuffled_cells(computer_fleet, random);
  shots.insert(shots.end(), computer_fleet.begin(), computer_fleet.end());
  return shots;
}

GameRecord play_whole_game(std::mt19937& random) {
  e2e::Terminal game(kGameProgram);
  std::vector<std::string> fleet = shuffled_cells({}, random);
  fleet.resize(10);
  require(e2e::start_battle(game, fleet));
  std::vector<std::string> computer_fleet;
  require(e2e::list_computer_ships_at_once(game, computer_fleet));
  std::vector<std::string> shots = shots_for(computer_fleet, random);
  GameRecord record;
  for (int turn = 0; !game.output().ends_with(kFinalWaitEnd); ++turn) {
    think(random);
    std::string reply;
    double ms = reply_ms(game, shots[static_cast<std::size_t>(turn)], reply);
    if (turn == 0) record.first_reply = reply;
    if (reply.find(kComputerTurn) != std::string::npos) record.turns.push_back({turn, ms});
  }
  record.peak_kib = game.peak_memory_kib();
  require(game.send(kEnter));
  if (game.wait_for_exit() != 0) throw std::runtime_error("the game did not end with exit code 0");
  return record;
}

// The baseline's own whole game: its first screen, then `lines` replies.
long run_baseline(const std::string& first_screen, const std::string& reply, std::size_t lines,
                  std::mt19937& random, std::vector<double>& replies_ms) {
  e2e::Terminal baseline(e2e::Command{{kBaselineProgram, first_screen, reply}});
  written(baseline, {kShipPromptEnd});
  for (std::size_t line = 0; line < lines; ++line) {
    think(random);
    std::string ignored;
    replies_ms.push_back(reply_ms(baseline, "A1", ignored));
  }
  long peak_kib = baseline.peak_memory_kib();
  require(baseline.send(kEndOfInput));
  if (baseline.wait_for_exit() != 0) throw std::runtime_error("the baseline failed");
  return peak_kib;
}

}  // namespace

TurnFigures measure_turns(const std::string& first_screen, int games) {
  TurnFigures figures;
  figures.games = games;
  std::mt19937 random(20251222);
  for (int game = 0; game < games; ++game) {
    GameRecord record = play_whole_game(random);
    figures.game_turns.insert(figures.game_turns.end(), record.turns.begin(), record.turns.end());
    figures.game_peak_kib.push_back(record.peak_kib);
    figures.baseline_peak_kib.push_back(run_baseline(first_screen, record.first_reply,
                                                     record.turns.size(), random,
                                                     figures.baseline_replies_ms));
  }
  return figures;
}

}  // namespace torlesk::bench
