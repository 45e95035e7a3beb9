// In-process costs on the fake console: a whole screen cycle of the battle,
// the computer's shots over a whole game, and its fleet placement.
#include <benchmark/benchmark.h>

#include <string>

#include "computer/fleet.h"
#include "computer/shots.h"
#include "game/state.h"
#include "game/torlesk.h"
#include "player/shot_resolution.h"
#include "tests/fake_console.h"

namespace torlesk {

namespace {

constexpr int kLongestGameTurns = 80;

FakeConsole& fresh_console() {
  static FakeConsole fake;
  fake.reset();
  fake.keep_output = false;
  use_console(fake);
  return fake;
}

bool holds_computer_ship(char row, char column) {
  for (int k = 0; k < 10; ++k) {
    if (state.mair[k] == row && state.mmc[k] == column) return true;
  }
  return false;
}

// The `count`-th cell, in reading order, that holds none of the computer's ships.
std::string miss(int count) {
  for (char row = 'A'; row <= 'I'; ++row) {
    for (char column = '1'; column <= '9'; ++column) {
      if (!holds_computer_ship(row, column) && count-- == 0) return {row, column};
    }
  }
  return {};
}

// Both fleets placed through the game itself, then `turns` turns of misses.
void play_until_turn(int turns) {
  FakeConsole& fake = fresh_console();
  start_up();
  for (const char* ship : {"A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9", "B1", "B3"}) {
    fake.type(std::string(ship) + "\n");
  }
  fake.type("S\n");
  torlesk::main();
  fresh_console();
  for (int turn = 0; turn < turns; ++turn) fake.type(miss(turn) + "\n");
  torlesk::main();
}

// The state right after the player's shot of turn `turn` has been accepted:
// what the next screen cycle starts from.
GameState with_shot_pending(int turn) {
  play_until_turn(turn);
  state.err = 0;
  std::string shot = miss(turn);
  state.braw[turn] = shot[0];
  state.bcol[turn] = shot[1];
  cn_nem();
  return state;
}

void BM_BattleScreenCycle(benchmark::State& run) {
  int turn = static_cast<int>(run.range(0));
  GameState pending = with_shot_pending(turn);
  if (state.bcount != turn || state.bcl[turn] != 1 || state.lose == 1) {
    run.SkipWithError("the scripted game did not reach the turn");
    return;
  }
  for (auto _ : run) {
    state = pending;
    fresh_console();
    torlesk::main();
  }
}
BENCHMARK(BM_BattleScreenCycle)->Arg(0)->Arg(30)->Arg(60)->Unit(benchmark::kMicrosecond);

// Every clock reading moves the simulated clock on by a millisecond, so no
// two draws share a value: this is the choosing alone, without the wait for
// the next millisecond that a real clock imposes.
void BM_ComputerShotsOverAWholeGame(benchmark::State& run) {
  fresh_console();
  GameState start;
  for (auto _ : run) {
    state = start;
    for (state.bcount = 0; state.bcount < kLongestGameTurns; ++state.bcount) f_cpu();
  }
}
BENCHMARK(BM_ComputerShotsOverAWholeGame)->Unit(benchmark::kMicrosecond);

void BM_ComputerFleetPlacement(benchmark::State& run) {
  for (auto _ : run) {
    fresh_console();
    cn_cpu();
  }
}
BENCHMARK(BM_ComputerFleetPlacement)->Unit(benchmark::kMicrosecond);

}  // namespace

}  // namespace torlesk

BENCHMARK_MAIN();
