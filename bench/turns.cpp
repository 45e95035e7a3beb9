#include "turns.h"

#include <random>
#include <thread>

#include "../tests/terminal_keys.h"
#include "game_script.h"
#include "programs.h"
#include "pty_session.h"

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

struct GameRecord {
  std::vector<TurnSample> turns;
  std::string first_reply;
  long peak_kib = 0;
};

// Misses first, in random order, then the computer's ships: the game lasts
// as long as the player can make it last.
std::vector<std::string> shots_for(const std::vector<std::string>& computer_fleet,
                                   std::mt19937& random) {
  std::vector<std::string> shots = pick_cells(81 - computer_fleet.size(), computer_fleet, random);
  shots.insert(shots.end(), computer_fleet.begin(), computer_fleet.end());
  return shots;
}

GameRecord play_whole_game(std::mt19937& random) {
  PtySession game({kGameProgram});
  place_fleet(game, pick_cells(10, {}, random));
  std::vector<std::string> shots = shots_for(computer_ships(game), random);
  GameRecord record;
  for (int turn = 0;; ++turn) {
    think(random);
    Clock::time_point sent = Clock::now();
    type_line(game, shots[static_cast<std::size_t>(turn)]);
    bool over = game.read_until({kShotPromptEnd, kFinalWaitEnd}) == 1;
    const std::string& reply = game.received_since_send();
    if (turn == 0) record.first_reply = reply;
    if (reply.find(kComputerTurn) != std::string::npos) {
      record.turns.push_back({turn, milliseconds_between(sent, game.last_byte_at())});
    }
    if (over) break;
  }
  press_key(game, '\r');
  record.peak_kib = game.finish();
  return record;
}

// The baseline's own whole game: its first screen, then `lines` replies.
long run_baseline(const std::string& first_screen, const std::string& reply, std::size_t lines,
                  std::mt19937& random, std::vector<double>& replies_ms) {
  PtySession baseline({kBaselineProgram, first_screen, reply});
  baseline.read_bytes(first_screen.size());
  for (std::size_t line = 0; line < lines; ++line) {
    think(random);
    Clock::time_point sent = Clock::now();
    type_line(baseline, "A1");
    baseline.read_bytes(reply.size());
    replies_ms.push_back(milliseconds_between(sent, baseline.last_byte_at()));
  }
  baseline.send(kEndOfInput);
  return baseline.finish();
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
