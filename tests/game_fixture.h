// A fresh game on the fake console for every test.
#pragma once

#include <gtest/gtest.h>

#include <string>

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

  // Runs the driver to its end; the exit code.
  int play() { return torlesk::main(); }

  // A row of the screen with the box characters shown as the terminal shows
  // them, so that pictures in the tests read as the board does.
  std::string shown_row(int y) const;
  std::string shown_rows(int first, int last) const;

  FakeConsole screen;
};

// Words as typed, one line each.
std::string lines(std::initializer_list<const char*> words);

}  // namespace torlesk
