/*
 * Plays the game from scripted words, keys and clock values, then compares the bytes written, the
 * rows of the screen or the state with what is expected. A test sets up the fleets, scripts the
 * input and calls play(), which returns when the game is over or the script runs out. Output is
 * compared where the order of bells, prompts and reports matters, rows where their place on the
 * screen does.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "game_fixture.h"
#include "settings.h"

namespace torlesk {
namespace {

// The text as written, with the line end before it and the blank after it. Typed words are not
// part of the output, so expected prompts and notices can be joined directly.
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

// Nine ships of kDrawnComputerFleet, as the player types them.
const std::string kNineOfItsShips = lines({"b3", "a9", "i1", "e4", "e5", "c2", "d7", "h6", "f8"});

// A sunk ship has both row and column at 0. Ships go from the front of each fleet, so
// sink_ships(8, 0) leaves the player I9 and B1. It must follow start_battle, which would set the
// positions again.
void sink_ships(int player_ships, int computer_ships) {
  for (int k = 0; k < player_ships; ++k) state.rnum[k] = state.cnum[k] = 0;
  for (int k = 0; k < computer_ships; ++k) state.rawpc[k] = state.colpc[k] = 0;
}

using Game = GameTest;

TEST_F(Game, AWholeGameWonShowsTheResultCreditsAndWaitsForEnter) {
  // G1, the tenth ship drawn, is not among the shots typed: the ninth ship sunk wins the game, and
  // row G stays empty.
  script_attempts(kDrawnComputerFleet);
  // Lower case on purpose: a hit counts in either case.
  screen.type(kFleetTyped + "S\n" + kNineOfItsShips);
  // Only 13 ends the wait. Before it come a letter, the two-code keys Up (0xE0, 72) and F1 (0,
  // 59), Escape and Ctrl+Enter; the 'y' after it must stay unread, which is the one key left
  // below.
  screen.press({'x', 0xE0, 72, 0, 59, 27, 10, 13, 'y'});
  EXPECT_EQ(play(), 0);
  EXPECT_EQ(shown_rows(0, 24), R"(   1 2 3 4 5 6 7 8 9
  ╔═╦═╦═╦═╦═╦═╦═╦═╦═╗ Legenda:
A ║ ║ ║ ║ ║ ║ ║ ║ ║X║
  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣ + = Le tue navi
B ║ ║ ║X║ ║ ║ ║ ║ ║ ║ X = Colpito!
  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣ O = Acqua
C ║ ║X║ ║ ║ ║ ║ ║ ║ ║
  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣
D ║ ║ ║ ║ ║ ║ ║X║ ║ ║
  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣
E ║ ║ ║ ║X║X║ ║ ║ ║ ║
  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣
F ║ ║ ║ ║ ║ ║ ║ ║X║ ║
  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣
G ║ ║ ║ ║ ║ ║ ║ ║ ║ ║
  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣
H ║ ║ ║ ║ ║ ║X║ ║ ║ ║
  ╠═╬═╬═╬═╬═╬═╬═╬═╬═╣
I ║X║ ║ ║ ║ ║ ║ ║ ║ ║
  ╚═╩═╩═╩═╩═╩═╩═╩═╩═╝

Hai colpito!

Hai vinto!

)");
  std::string last_cycle =
      "\nHai colpito!\n\nHai vinto!\n" + credits() + "\nPremi Invio per uscire . . . \n";
  // The extra byte is the mark of a sunk ship: the report follows the board's marks with nothing
  // in between.
  EXPECT_EQ(last_output(last_cycle.size() + 1), "X" + last_cycle);
  EXPECT_EQ(screen.keys_left(), 1u);
  EXPECT_EQ(screen.titles.size(), 1u);
}

TEST_F(Game, AWholeGameLostEndsRightAfterTheComputersReport) {
  start_battle(kSamplePlayerFleet, kSampleComputerFleet);
  // Nine ships sunk lose the game too, so the hit on B1 decides it while I9 is still afloat.
  sink_ships(8, 0);
  // The computer shoots A2, then B1, the last but one of the player's ships.
  screen.script_clock({kClockDrawing[2], kClockDrawing[1], kClockDrawing[1], kClockDrawing[2]});
  // Both shots miss, and each miss is followed by a turn of the computer.
  screen.type(lines({"A2", "A3"}));
  screen.press({13});
  EXPECT_EQ(play(), 0);
  std::string last_cycle =
      "\nHai fatto acqua\n\nTocca a Computer . . .  Computer ha colpito (B1)\n\nHai perso . . .\n" +
      credits() + "\nPremi Invio per uscire . . . \n";
  EXPECT_EQ(last_output(last_cycle.size()), last_cycle);
  EXPECT_EQ(shown_rows(2, 2), "A ║ ║O║O║ ║ ║ ║ ║ ║ ║\n");
  EXPECT_EQ(shown_rows(20, 25),
            "\nHai fatto acqua\n\nTocca a Computer . . .  Computer ha colpito (B1)\n\n"
            "Hai perso . . .\n");
}

TEST_F(Game, TheRowsBelowTheBoardAfterBothSidesMissed) {
  start_battle(kSamplePlayerFleet, kSampleComputerFleet);
  // A shot reads the clock for the column, then for the row: 1 and 9 make I1, where the player has
  // no ship.
  screen.script_clock({kClockDrawing[1], kClockDrawing[9]});
  screen.type("A1\n");
  EXPECT_EQ(play(), 0);
  EXPECT_EQ(shown_row(2), "A ║O║ ║ ║ ║ ║ ║ ║ ║ ║");
  // The prompt's last blank is missing here because the rows come without trailing blanks.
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
  // The counter is rewritten in place: each backspace steps onto the digit before it, and the last
  // one puts 10 over the 9.
  std::string progress_then_battle =
      "\nComputer sta scegliendo le posizioni delle navi.\n\nE' alla nave numero 1"
      "\b2\b3\b4\b5\b6\b7\b8\b9\b10";
  EXPECT_NE(screen.output.find("\nVa bene cosi'? [S/N] " + progress_then_battle),
            std::string::npos);
}

TEST_F(Game, ARefusedShotGetsItsNoticeAndTheComputerDoesNotShoot) {
  start_battle(kSamplePlayerFleet, kSampleComputerFleet);
  // A2 is a miss and takes the one turn counted. J1 is off the board, a2 is the same cell in lower
  // case and A has no column, so none of them adds a turn.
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
  // The player's list then starts at the third ship and the computer's at the fourth, and c5 keeps
  // the case it was typed in.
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
  // Neither x nor SI is an answer, so each rings the bell and repeats the question; n goes back to
  // the prompt. The s quits, which leaves A1 unread and the input not ended.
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
  // One ship short of a result on each side, so the game must ask for another shot.
  sink_ships(8, 8);
  EXPECT_EQ(play(), 0);
  EXPECT_EQ(state.win + state.lose, 0);
  EXPECT_EQ(last_output(std::string(kPrompt).size() + 1), kPrompt + std::string("\n"));
}

TEST_F(Game, TheWinningShotIsNotAnsweredByTheComputer) {
  start_battle(kSamplePlayerFleet, kSampleComputerFleet);
  sink_ships(8, 8);
  // A4 is the ninth ship of the computer's fleet, so this shot wins with D8 still afloat.
  screen.type("a4\n");
  screen.press({13});
  EXPECT_EQ(play(), 0);
  EXPECT_EQ(state.win, 1);
  EXPECT_EQ(state.bcount, 0);
  EXPECT_EQ(screen.output.find("Tocca a Computer"), std::string::npos);
}

TEST_F(Game, EndOfInputAtEveryReadEndsTheProgramWithALineEnd) {
  struct Ending {
    std::string typed;
    std::vector<int> keys;
    bool in_battle;
    int sunk;
    std::string tail;
  };
  const std::string hidden = lines({settings::hidden_word});
  // Among the reads cut off are the second of the hidden keys and the second code of a key that
  // began with 0xE0. The 0xA6 is the ordinal sign as the game writes it, before shown_row turns it
  // into UTF-8.
  const std::vector<Ending> endings = {
      {"", {}, false, 0, "la 1\xa6 nave: \n"},
      {kFleetTyped, {}, false, 0, "\nVa bene cosi'? [S/N] \n"},
      {"", {}, true, 0, kPrompt + std::string("\n")},
      {"ESC\n", {}, true, 0, std::string(kQuestion) + "\n"},
      {hidden, {}, true, 0, kPrompt + std::string("\n")},
      {hidden, {settings::hidden_keys[0]}, true, 0, kPrompt + std::string("\n")},
      {"a4\n", {'x', 0xE0}, true, 8, "\nPremi Invio per uscire . . . \n"},
  };
  for (const Ending& e : endings) {
    SCOPED_TRACE(testing::Message() << e.typed.size() << " bytes typed, in battle " << e.in_battle);
    // The fixture makes one game per test, so each ending needs its own; it must come before
    // start_battle, which fills in only part of the state.
    new_game();
    if (e.in_battle) {
      start_battle(kSamplePlayerFleet, kSampleComputerFleet);
      sink_ships(e.sunk, e.sunk);
    }
    screen.type(e.typed);
    for (int key : e.keys) screen.press({key});
    EXPECT_EQ(play(), 0);
    EXPECT_TRUE(screen.input_ended());
    EXPECT_EQ(last_output(e.tail.size()), e.tail);
    // Nothing scripted may be left over: the game has to stop at the read the row is about, not at
    // an earlier one.
    EXPECT_EQ(screen.keys_left(), 0u);
  }
}

}  // namespace
}  // namespace torlesk
