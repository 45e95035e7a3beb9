// Drives whole games through the VT console and the line discipline over a
// fake terminal, from fuzzed keystrokes and clock steps, checking the game
// state and the screen its bytes make (read back through libvterm) between
// every two moves. The keys arrive in pieces split at random points, so that
// a line or an arrow can come apart. Every input starts from a new console,
// terminal, screen, state and clock: nothing carries over to the next.
#include <vterm.h>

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

#include "console/vt_console.h"
#include "fake_terminal.h"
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

// The terminal's screen, from every byte written to it.
class Screen {
 public:
  Screen(int columns, int rows) : vterm_(vterm_new(rows, columns)) {
    vterm_set_utf8(vterm_, 1);
    screen_ = vterm_obtain_screen(vterm_);
    vterm_screen_reset(screen_, 1);
  }
  ~Screen() { vterm_free(vterm_); }
  Screen(const Screen&) = delete;
  Screen& operator=(const Screen&) = delete;

  void feed(std::string& bytes) {
    vterm_input_write(vterm_, bytes.data(), bytes.size());
    bytes.clear();
  }

  // The column digits on the top row, where the board starts.
  bool board_in_place() const {
    constexpr std::string_view kDigits = "   1 2 3 4 5 6 7 8 9";
    for (std::size_t x = 0; x < kDigits.size(); ++x) {
      std::uint32_t c = cell(static_cast<int>(x), 0);
      bool blank = c == 0 && kDigits[x] == ' ';  // libvterm leaves a written blank empty
      if (c != static_cast<std::uint32_t>(kDigits[x]) && !blank) return false;
    }
    return true;
  }

  // The screen's first rows, ASCII only, for the report of a broken check.
  void print_rows(int rows) const {
    for (int y = 0; y < rows; ++y) {
      std::string line;
      for (int x = 0; x < 80; ++x) {
        std::uint32_t c = cell(x, y);
        line += c >= 0x20 && c < 0x7F ? static_cast<char>(c) : c == 0 ? ' ' : '#';
      }
      std::fprintf(stderr, "%2d|%s\n", y, line.c_str());
    }
  }

  std::uint32_t cell(int x, int y) const {
    VTermScreenCell cell{};
    vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell);
    return cell.chars[0];
  }

 private:
  VTerm* vterm_;
  VTermScreen* screen_ = nullptr;
};

int marks_on_board(const Screen& screen, char mark) {
  int marks = 0;
  for (int y = 2; y <= 18; y += 2) {
    for (int x = 3; x <= 19; x += 2) marks += screen.cell(x, y) == static_cast<std::uint32_t>(mark);
  }
  return marks;
}

int computer_ships_sunk() {
  int sunk = 0;
  for (int k = 0; k < 10; ++k) sunk += state.rawpc[k] == 0 && state.colpc[k] == 0;
  return sunk;
}

void check_state(const Screen& screen) {
  check(raised_shot_flags() <= 1, "at most one shot flag raised");
  check(afloat_markers_agree(state.rnum, state.cnum, state.cl), "player's afloat markers agree");
  check(state.bcount < 82, "fewer than 82 turns");
  check(player_shots_differ(), "the player's shots on different cells");
  if (state.block == 0) return;
  const int all_placed[10] = {1, 1, 1, 1, 1, 1, 1, 1, 1, 1};
  check(afloat_markers_agree(state.rawpc, state.colpc, all_placed),
        "computer's afloat markers agree");
  check(computer_cells_differ(), "the computer's ships and shots on different cells");
  // Many refused entries in one cycle scroll the board away, as on any terminal.
  if (screen.board_in_place() && marks_on_board(screen, 'X') != computer_ships_sunk()) {
    screen.print_rows(24);
    broken("one X per computer ship sunk");
  }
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

// The game's console, whose reads first look at the state and the screen,
// and whose clocks move on at every look, as the fake console's do.
class FuzzedConsole : public VtConsole {
 public:
  FuzzedConsole(FakeTerminal& terminal, long clock_step_ms)
      : VtConsole(terminal), terminal_(terminal), clock_step_ms_(clock_step_ms) {}

  bool read_word(std::string& word) override {
    check();
    return VtConsole::read_word(word);
  }

  int read_key() override {
    check();
    return VtConsole::read_key();
  }

  long clock_ms() override {
    terminal_.now_ms += clock_step_ms_;
    return terminal_.now_ms;
  }

  long long calendar_seconds() override { return 1'800'000'000 + clock_ms() / 1000; }

  // What the game wrote up to now, on the screen.
  void check() {
    flush();
    screen_.feed(terminal_.written);
    check_state(screen_);
  }

 private:
  FakeTerminal& terminal_;
  long clock_step_ms_;
  Screen screen_{80, 60};
};

// The first byte sets the clock's step and whether the window starts too
// small for the board, to grow at the notice's first wait; the rest is what
// the player types, keys and words alike.
void play(const std::uint8_t* data, std::size_t size) {
  if (size < 1) return;
  FakeTerminal terminal;
  if ((data[0] & 0x10) != 0) {
    terminal.size = {30, 15};
    terminal.next_size = WindowSize{80, 60};
  }
  Pieces pieces(data, size);
  pieces.split(
      {reinterpret_cast<const char*>(data + 1), size - 1},
      [&terminal](std::string_view piece, long after_ms) { terminal.send_keys(piece, after_ms); });
  FuzzedConsole console(terminal, 1 + data[0] % 16);
  use_console(console);
  start_up();
  check(torlesk::main() == 0, "exit code 0");
  console.check();
  bool game_over = state.win == 1 || state.lose == 1;
  check(console.input_ended() || terminal.interrupted() || state.esc == 1 || game_over,
        "the game ends only at the end of input, a confirmed quit or a result");
}

}  // namespace
}  // namespace torlesk

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  torlesk::play(data, size);
  return 0;
}
