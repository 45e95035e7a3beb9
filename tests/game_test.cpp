#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.h"
#include "settings.h"

namespace torlesk {
namespace {

constexpr char kPrompt[] =
    "\nScrivi le coordinate della casella in cui credi o speri ci sia la nave avversa-\n"
    "ria (inserisci ESC per uscire o NAVI per le coordinate delle navi rimaste): ";
constexpr char kPromptFirstRow[] =
    "Scrivi le coordinate della casella in cui credi o speri ci sia la nave avversa-";
constexpr char kQuestion[] = "\nSicuro? [S/N] ";

const std::string kFleetTyped = lines({"A1", "b2", "C3", "D4", "E5", "F6", "G7", "H8", "I9", "a9"});

std::string credits() {
  return std::string("\nIdeato e sviluppato da ") + settings::credits_author +
         ". TORLESK.EXE v1.1.2 (C) Diritti riservati.\nVisita il sito web degli autori: " +
         settings::credits_web + "\n";
}

bool on_computer_ship(int row, int column) {
  for (int j = 0; j < 10; ++j) {
    if (state.mair[j] == 'A' + row - 1 && state.mmc[j] == '0' + column) return true;
  }
  return false;
}

bool shot_by_player(int row, int column) {
  for (int k = 0; k < state.bcount; ++k) {
    if (state.brnum[k] == 2 * row && state.bcnum[k] == 2 * column + 1) return true;
  }
  return false;
}

// The next cell that no computer ship holds and the player has not shot.
std::string next_miss() {
  for (int row = 1; row <= 9; ++row) {
    for (int column = 1; column <= 9; ++column) {
      if (!on_computer_ship(row, column) && !shot_by_player(row, column)) {
        return {static_cast<char>('A' + row - 1), static_cast<char>('0' + column)};
      }
    }
  }
  return "";
}

void sink_ships(int player_ships, int computer_ships) {
  for (int k = 0; k < player_ships; ++k) state.rnum[k] = state.cnum[k] = 0;
  for (int k = 0; k < computer_ships; ++k) state.rawpc[k] = state.colpc[k] = 0;
}

using Game = GameTest;

TEST_F(Game, AWholeGameWonShowsTheResultCreditsAndWaitsForEnter) {
  screen.type(kFleetTyped + "S\n");
  int next_target = 0;
  screen.on_input_needed = [&] {
    if (state.block == 1 && next_target < 10) {
      // Lower case on purpose: a hit counts in either case.
      screen.type(
          lines({std::string{static_cast<char>(state.minr[next_target]), state.mmc[next_target]}
                     .c_str()}));
      ++next_target;
    }
  };
  screen.press({'x', 0xE0, 72, 0, 59, 27, 10, 13, 'y'});
  EXPECT_EQ(play(), 0);
  EXPECT_EQ(state.win, 1);
  EXPECT_EQ(state.lose, 0);
  EXPECT_EQ(next_target, 9);
  EXPECT_EQ(state.bcount, 8);
  EXPECT_EQ(screen.keys_left(), 1u);
  EXPECT_EQ(shown_rows(20, 24), "\nHai colpito!\n\nHai vinto!\n\n");
  std::string last_cycle =
      "\nHai colpito!\n\nHai vinto!\n" + credits() + "\nPremi Invio per uscire . . . \n";
  EXPECT_EQ(last_output(last_cycle.size() + 1), "X" + last_cycle);
  int marks_x = 0;
  for (int y = 2; y <= 18; y += 2) {
    for (int x = 3; x <= 19; x += 2) marks_x += screen.cell(x, y) == 'X';
  }
  EXPECT_EQ(marks_x, 9);
  EXPECT_EQ(screen.titles.size(), 1u);
}

TEST_F(Game, AWholeGameLostEndsRightAfterTheComputersReport) {
  start_battle(kSamplePlayerFleet, kSampleComputerFleet);
  sink_ships(8, 0);
  screen.on_input_needed = [&] { screen.type(lines({next_miss().c_str()})); };
  screen.press({13});
  EXPECT_EQ(play(), 0);
  EXPECT_EQ(state.lose, 1);
  EXPECT_EQ(state.win, 0);
  int t = state.bcount - 1;
  std::string report = std::string("\nTocca a Computer . . .  Computer ha colpito (") +
                       state.rmai[t] + state.cmm[t] + ")\n\nHai perso . . .\n" + credits() +
                       "\nPremi Invio per uscire . . . \n";
  EXPECT_EQ(last_output(report.size()), report);
  EXPECT_EQ(shown_row(21), "Hai fatto acqua");
  EXPECT_EQ(shown_row(23), std::string("Tocca a Computer . . .  Computer ha colpito (") +
                               state.rmai[t] + state.cmm[t] + ")");
  EXPECT_EQ(shown_row(25), "Hai perso . . .");
}

TEST_F(Game, TheRowsBelowTheBoardAfterBothSidesMissed) {
  start_battle(kSamplePlayerFleet, kSampleComputerFleet);
  long column_one = clock_value_drawing(1, 1000);
  screen.script_clock({column_one, clock_value_drawing(9, column_one + 1)});
  screen.type("A1\n");
  EXPECT_EQ(play(), 0);
  EXPECT_EQ(std::string{state.rmai[0]} + state.cmm[0], "I1");
  EXPECT_EQ(shown_row(2), "A ║O║ ║ ║ ║ ║ ║ ║ ║ ║");
  EXPECT_EQ(shown_rows(20, 26), std::string("\nHai fatto acqua\n\n") +
                                    "Tocca a Computer . . .  Computer ha fatto acqua!\n\n" +
                                    kPromptFirstRow +
                                    "\nria (inserisci ESC per uscire o NAVI per le coordinate "
                                    "delle navi rimaste):\n");
}

TEST_F(Game, TheFirstBattleScreenHasNoMarksAndNoReport) {
  screen.type(kFleetTyped + "S\n");
  EXPECT_EQ(play(), 0);
  EXPECT_EQ(state.block, 1);
  EXPECT_EQ(shown_row(2), "A ║ ║ ║ ║ ║ ║ ║ ║ ║ ║");
  EXPECT_EQ(shown_rows(20, 21), std::string("\n") + kPromptFirstRow + "\n");
  std::string progress_then_battle =
      "\nComputer sta scegliendo le posizioni delle navi.\n\nE' alla nave numero 1"
      "\b2\b3\b4\b5\b6\b7\b8\b9\b10";
  EXPECT_NE(screen.output.find("\nVa bene cosi'? [S/N] " + progress_then_battle),
            std::string::npos);
}

TEST_F(Game, TheAnswerToTheFleetLeavesTheRestOfItsLineForTheShotPrompt) {
  screen.type(kFleetTyped + "s B2\n");
  play();
  EXPECT_EQ(state.braw[0], 'B');
  EXPECT_EQ(state.bcol[0], '2');
}

TEST_F(Game, ARefusedShotGetsItsNoticeAndTheComputerDoesNotShoot) {
  start_battle(kSamplePlayerFleet, kSampleComputerFleet);
  screen.type(lines({"A2", "J1", "a2", "A"}));
  EXPECT_EQ(play(), 0);
  EXPECT_EQ(state.bcount, 1);
  std::string after_turn = std::string(kPrompt) +
                           "\a\nLe coordinate inserite contengono errori.\n" + kPrompt +
                           "\a\nCoordinate gia' scelte.\n" + kPrompt +
                           "\a\nLe coordinate inserite contengono errori.\n" + kPrompt + "\n";
  EXPECT_EQ(last_output(after_turn.size()), after_turn);
}

TEST_F(Game, ListingsComeBelowWithoutANotice) {
  start_battle(kSamplePlayerFleet, kSampleComputerFleet);
  sink_ships(2, 3);
  screen.type(lines({"navi", settings::hidden_word}));
  screen.press({settings::hidden_keys[0], settings::hidden_keys[1], settings::hidden_keys[2]});
  EXPECT_EQ(play(), 0);
  std::string expected = std::string(kPrompt) + "\nc5 D4 E9 F6 G7 H8 I9 B1 \n" + kPrompt +
                         "\nF1 G9 H3 I8 B6 A4 D8 \n" + kPrompt + "\n";
  EXPECT_EQ(last_output(expected.size()), expected);
  EXPECT_EQ(screen.bells, 0);
}

TEST_F(Game, QuitAsksFirstAndEndsAtOnceWithoutResult) {
  start_battle(kSamplePlayerFleet, kSampleComputerFleet);
  screen.type(lines({"ESC", "x", "SI", "n", "eSc", "s", "A1"}));
  EXPECT_EQ(play(), 0);
  std::string expected =
      std::string(kPrompt) + kQuestion + "\a" + kQuestion + "\a" + kQuestion + kPrompt + kQuestion;
  EXPECT_EQ(last_output(expected.size()), expected);
  EXPECT_FALSE(screen.input_ended());
  EXPECT_EQ(state.bcount, 0);
}

TEST_F(Game, EightShipsSunkOnEachSideAndTheGameGoesOn) {
  start_battle(kSamplePlayerFleet, kSampleComputerFleet);
  sink_ships(8, 8);
  EXPECT_EQ(play(), 0);
  EXPECT_EQ(state.win + state.lose, 0);
  EXPECT_EQ(last_output(std::string(kPrompt).size() + 1), kPrompt + std::string("\n"));
}

TEST_F(Game, TheWinningShotIsNotAnsweredByTheComputer) {
  start_battle(kSamplePlayerFleet, kSampleComputerFleet);
  sink_ships(8, 8);
  screen.type("a4\n");
  screen.press({13});
  EXPECT_EQ(play(), 0);
  EXPECT_EQ(state.win, 1);
  EXPECT_EQ(state.bcount, 0);
  EXPECT_EQ(screen.output.find("Tocca a Computer"), std::string::npos);
}

TEST_F(Game, EndOfInputAtEveryBattleReadEndsTheProgram) {
  struct Ending {
    const char* typed;
    std::vector<int> keys;
    int sunk;
  };
  const std::string hidden = lines({settings::hidden_word});
  const std::vector<Ending> endings = {
      {"", {}, 0},
      {"ESC\n", {}, 0},
      {hidden.c_str(), {}, 0},
      {hidden.c_str(), {settings::hidden_keys[0]}, 0},
      {"a4\n", {'x', 0xE0}, 8},
  };
  for (const Ending& e : endings) {
    SCOPED_TRACE(e.typed);
    new_game();
    start_battle(kSamplePlayerFleet, kSampleComputerFleet);
    sink_ships(e.sunk, e.sunk);
    screen.type(e.typed);
    for (int key : e.keys) screen.press({key});
    EXPECT_EQ(play(), 0);
    EXPECT_TRUE(screen.input_ended());
    EXPECT_EQ(screen.output.back(), '\n');
    EXPECT_EQ(screen.keys_left(), 0u);
  }
}

}  // namespace
}  // namespace torlesk
