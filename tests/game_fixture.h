// A fresh game on the fake console for every test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_console.h"
#include "game/cells.h"
#include "game/state.h"
#include "game/torlesk.h"

namespace torlesk {

class GameTest : public ::testing::Test {
 protected:
  GameTest() { new_game(); }

  // A new run of the program on a new console.
  void new_game() {
    screen.reset();
    use_console(screen);
    start_up();
  }

  // Skips both placements: the battle begins with these fleets, given as
  // cells typed ("a1", "B2", ...).
  static void start_battle(const std::vector<std::string>& player_cells,
                           const std::vector<std::string>& computer_cells);

  // Scripts the three clock reads of each attempt of the computer's fleet
  // (column draw, pause, row draw) so that it draws the given cell.
  void script_attempts(const std::vector<GridCell>& attempts);

  // Runs the driver to its end; the exit code.
  static int play() { return torlesk::main(); }

  // The last `size` bytes written, or all of them when fewer were.
  std::string last_output(std::size_t size) const {
    const std::string& all = screen.output;
    return all.size() < size ? all : all.substr(all.size() - size);
  }

  // A row of the screen with the box characters shown as the terminal shows
  // them, so that pictures in the tests read as the board does.
  std::string shown_row(int y) const;
  std::string shown_rows(int first, int last) const;

  FakeConsole screen;
};

// Fleets for tests that start in the battle: the player's has a letter in
// lower case, neither has two ships on one cell.
extern const std::vector<std::string> kSamplePlayerFleet;
extern const std::vector<std::string> kSampleComputerFleet;

// A computer's fleet for script_attempts, the fifth ship on the diagonal:
// B3 A9 I1 E4 E5 C2 D7 H6 F8 G1.
extern const std::vector<GridCell> kDrawnComputerFleet;

// kClockDrawing[d]: a clock value at which the computer draws d, 1 to 9; a
// test picks the computer's draws with them. All lie in one second of the
// calendar clock, so an attempt at a shot never runs out of time between them.
inline constexpr long kClockDrawing[10] = {0, 1000, 1018, 1011, 1002, 1007, 1009, 1003, 1010, 1001};

// Words as typed, one line each.
std::string lines(std::initializer_list<const char*> words);

}  // namespace torlesk
