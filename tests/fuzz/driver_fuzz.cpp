// Drives whole games through the fake console from fuzzed typing, key
// presses and clock steps, checking the game state between every two moves.
// What is typed, and keys sent as a terminal's bytes, arrive in pieces split
// at random points, so that a line or an arrow can come apart.
#include <algorithm>
#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <random>
#include <set>
#include <string>
#include <string_view>
#include <utility>

#include "fake_console.h"
#include "game/state.h"
#include "game/torlesk.h"

namespace torlesk {
namespace {

[[noreturn]] void broken(const char* invariant) {
  std::fprintf(stderr, "broken: %s\n", invariant);
  std::abort();
}

void check(bool holds, const char* invariant) {
  if (!holds) broken(invariant);
}

// A refused entry leaves half a position behind: only placed ships count.
bool afloat_markers_agree(const int* rows, const int* columns, const int* placed) {
  for (int k = 0; k < 10; ++k) {
    if (placed[k] == 1 && (rows[k] == 0) != (columns[k] == 0)) return false;
  }
  return true;
}

int raised_shot_flags() {
  int raised = 0;
  for (int flag : state.bcl) raised += flag;
  return raised;
}

bool player_shots_differ() {
  std::set<std::pair<int, int>> cells;
  for (int k = 0; k < state.bcount; ++k) {
    if (!cells.insert({state.brnum[k], state.bcnum[k]}).second) return false;
  }
  return true;
}

bool computer_cells_differ() {
  std::set<std::pair<char, char>> fleet;
  for (int k = 0; k < 10; ++k) fleet.insert({state.mair[k], state.mmc[k]});
  std::set<std::pair<int, int>> shots;
  for (int t = 0; t < state.bcount; ++t) shots.insert({state.rp[t], state.cp[t]});
  return fleet.size() == 10 && shots.size() == static_cast<std::size_t>(state.bcount);
}

int marks_on_board(const FakeConsole& screen, char mark) {
  int marks = 0;
  for (int y = 2; y <= 18; y += 2) {
    for (int x = 3; x <= 19; x += 2) marks += screen.cell(x, y) == mark;
  }
  return marks;
}

int computer_ships_sunk() {
  int sunk = 0;
  for (int k = 0; k < 10; ++k) sunk += state.rawpc[k] == 0 && state.colpc[k] == 0;
  return sunk;
}

void check_state(const FakeConsole& screen) {
  check(raised_shot_flags() <= 1, "at most one shot flag raised");
  check(afloat_markers_agree(state.rnum, state.cnum, state.cl), "player's afloat markers agree");
  check(state.bcount < 82, "fewer than 82 turns");
  check(player_shots_differ(), "the player's shots on different cells");
  if (state.block == 0) return;
  const int all_placed[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  check(afloat_markers_agree(state.rawpc, state.colpc, all_placed),
        "computer's afloat markers agree");
  check(computer_cells_differ(), "the computer's ships and shots on different cells");
  check(marks_on_board(screen, 'X') == computer_ships_sunk(), "one X per computer ship sunk");
}

// Where the input comes apart, and how long after each other its pieces
// come (up to a little over the wait after an Escape): drawn from the input
// itself, so that a run can be repeated.
class Pieces {
 public:
  Pieces(const std::uint8_t* data, std::size_t size) : random_(hash(data, size)) {}

  template <typename Send>
  void split(std::string_view bytes, Send send) {
    while (!bytes.empty()) {
      std::size_t length = std::min<std::size_t>(bytes.size(), 1 + random_() % 8);
      send(bytes.substr(0, length), static_cast<long>(random_() % 64));
      bytes.remove_prefix(length);
    }
  }

 private:
  static std::uint32_t hash(const std::uint8_t* data, std::size_t size) {
    std::uint32_t h = 2166136261U;  // FNV-1a
    for (std::size_t k = 0; k < size; ++k) h = (h ^ data[k]) * 16777619U;
    return h;
  }

  std::minstd_rand random_;
};

// The first byte sets the clock's step and whether keys come whole or as a
// terminal's bytes, the second how many of the last bytes are keys; the
// rest is what the player types.
void play(const std::uint8_t* data, std::size_t size) {
  static FakeConsole screen;
  screen.reset();
  use_console(screen);
  start_up();
  screen.keep_output = false;
  if (size < 2) return;
  screen.clock_step_ms = 1 + data[0] % 16;
  screen.keys_as_bytes = (data[0] & 0x10) != 0;
  std::size_t keys = data[1] % (size - 1);
  std::size_t typed = size - 2 - keys;
  const char* bytes = reinterpret_cast<const char*>(data + 2);
  Pieces pieces(data, size);
  pieces.split({bytes, typed},
               [](std::string_view piece, long after_ms) { screen.type(piece, after_ms); });
  if (screen.keys_as_bytes) {
    pieces.split({bytes + typed, keys},
                 [](std::string_view piece, long after_ms) { screen.send_keys(piece, after_ms); });
  } else {
    for (std::size_t k = 2 + typed; k < size; ++k) screen.press({data[k]});
  }
  screen.on_read = [] { check_state(screen); };
  check(torlesk::main() == 0, "exit code 0");
  check_state(screen);
  bool game_over = state.win == 1 || state.lose == 1;
  check(screen.input_ended() || state.esc == 1 || game_over,
        "the game ends only at the end of input, a confirmed quit or a result");
}

}  // namespace
}  // namespace torlesk

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  torlesk::play(data, size);
  return 0;
}
