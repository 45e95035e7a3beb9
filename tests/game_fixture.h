// A fresh game on the fake console for every test.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "fake_console.h"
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

// What the computer draws (1 to 9) when the clock reads `clock_value`, and
// the first clock value from `from` on at which it draws `wanted`: a test
// picks the computer's draws with them.
int drawn_at(long clock_value);
long clock_value_drawing(int wanted, long from);

// Words as typed, one line each.
std::string lines(std::initializer_list<const char*> words);

}  // namespace torlesk
