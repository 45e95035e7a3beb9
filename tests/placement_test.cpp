/*
 * Tests how the player's ten ships are entered, drawn and confirmed. One test calls ins_navi() and
 * then coordinate_navi() directly and inspects the state they leave; the others queue typed lines,
 * run play() until the input runs out, and compare the board rows, the raw output and the counts
 * of clears and bells. The screen and state are shared within a test, so a test that plays several
 * rounds calls new_game() before each further one.
 */
#include "player/placement.h"

#include <vector>

#include "game_fixture.h"

namespace torlesk {
namespace {

// The output is compared as code page 437 bytes, where \xa6 is the ª that shown_row() gives back.
constexpr char kFirstPrompt[] = "\nInserisci le coordinate in cui ci vuoi mettere la 1\xa6 nave: ";
constexpr char kMalformed[] = "\a\nLe coordinate inserite contengono errori.\n";
constexpr char kTaken[] = "\a\nImpossibile inserire due o piu' navi nella stessa coordinata.\n";
constexpr char kConfirmation[] = "\nVa bene cosi'? [S/N] ";

// Upper and lower case are mixed on purpose, and a9 comes last, so the fleet has two ships in row
// A.
const std::string kFleet = lines({"A1", "b2", "C3", "D4", "E5", "F6", "G7", "H8", "I9", "a9"});

// An err of 1 means a malformed entry, 2 a coordinate already taken. Screen positions are two
// cells apart: the row is twice the letter's place, the column twice the digit plus one, so E5 is
// row 10, column 11.
struct EntryCase {
  std::vector<const char*> earlier;
  const char* entry;
  int err;
  int row = 0;
  int column = 0;
};

using Placement = GameTest;

TEST_F(Placement, ChecksEachEntry) {
  const std::vector<EntryCase> cases = {
      {{}, "A1", 0, 2, 3},
      {{}, "a1", 0, 2, 3},
      {{}, "I9", 0, 18, 19},
      {{}, "i9", 0, 18, 19},
      {{}, "E5", 0, 10, 11},
      {{}, "A", 1},
      {{}, "A10", 1},
      {{}, "AB1", 1},
      {{}, "ESC", 1},
      {{}, "A0", 1},
      {{}, "J1", 1},
      {{}, "1A", 1},
      {{}, "AB", 1},
      {{}, "a:", 1},
      {{"A1"}, "a1", 2},
      {{"a1"}, "A1", 2},
      {{"A1", "B2"}, "J1", 1},
      {{"A1", "B2"}, "b2", 2},
      {{"A1", "B2"}, "B1", 0, 4, 3},
  };
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(testing::Message() << c.entry << " after " << c.earlier.size() << " ships");
    new_game();
    for (const char* ship : c.earlier) {
      screen.type(lines({ship}));
      ins_navi();
      coordinate_navi();
      ASSERT_EQ(state.err, 0);
      // Neither function moves on to the next ship, so the test advances the index itself; without
      // this the next entry would be stored over this one.
      ++state.icount;
    }
    screen.type(lines({c.entry}));
    ins_navi();
    // The position is worked out only for an entry that ins_navi() accepted, so the err of a
    // malformed one stands.
    if (state.err == 0) coordinate_navi();
    int k = state.icount;
    EXPECT_EQ(state.err, c.err);
    EXPECT_EQ(state.cl[k], c.err == 0 ? 1 : 0);
    if (c.err != 0) continue;
    EXPECT_EQ(state.rnum[k], c.row);
    EXPECT_EQ(state.cnum[k], c.column);
    EXPECT_EQ(state.coo[k].X, c.column);
    EXPECT_EQ(state.coo[k].Y, c.row);
    // The letter is kept as typed, so a1 leaves 'a' here although its row is that of A1.
    EXPECT_EQ(state.raw[k], c.entry[0]);
    EXPECT_EQ(state.col[k], c.entry[1]);
  }
}

TEST_F(Placement, FirstCycleSetsTheTitleAndAsksForTheFirstShip) {
  EXPECT_EQ(play(), 0);
  EXPECT_EQ(screen.titles, std::vector<std::string>{"Battaglia navale (TORLESK.EXE v1.1.2)"});
  EXPECT_EQ(screen.clears, 2);  // the new console's, then the game's
  EXPECT_EQ(shown_row(21), "Inserisci le coordinate in cui ci vuoi mettere la 1ª nave:");
  std::string tail = std::string(kFirstPrompt) + "\n";
  EXPECT_EQ(last_output(tail.size()), tail);
}

TEST_F(Placement, EachAcceptedShipIsDrawnOnTheNextScreen) {
  screen.type(lines({"A1", "e5", "I9"}));
  EXPECT_EQ(play(), 0);
  EXPECT_EQ(screen.titles.size(), 1u);
  EXPECT_EQ(shown_row(2), "A ║+║ ║ ║ ║ ║ ║ ║ ║ ║");
  EXPECT_EQ(shown_row(10), "E ║ ║ ║ ║ ║+║ ║ ║ ║ ║");
  EXPECT_EQ(shown_row(18), "I ║ ║ ║ ║ ║ ║ ║ ║ ║+║");
  EXPECT_EQ(shown_row(20), "");
  EXPECT_EQ(shown_row(21), "Inserisci le coordinate in cui ci vuoi mettere la 4ª nave:");
}

TEST_F(Placement, OnlyTheTenthPromptSaysItIsTheLast) {
  screen.type(lines({"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8"}));
  play();
  EXPECT_EQ(shown_row(21), "Inserisci le coordinate in cui ci vuoi mettere la 9ª nave:");
  new_game();
  screen.type(lines({"A1", "A2", "A3", "A4", "A5", "A6", "A7", "A8", "A9"}));
  play();
  EXPECT_EQ(shown_row(21), "Inserisci le coordinate in cui ci vuoi mettere la 10ª ed ultima nave:");
}

// Only A1 is accepted, so one clear is added to the two of an empty game. J1, a1 and B each ring
// the bell and repeat the prompt without a redraw.
TEST_F(Placement, RefusedEntriesGetTheirNoticeAndTheSamePromptOnTheSameScreen) {
  screen.type(lines({"J1", "A1", "a1", "B"}));
  play();
  const std::string second = "\nInserisci le coordinate in cui ci vuoi mettere la 2\xa6 nave: ";
  std::string expected = std::string(kFirstPrompt) + kMalformed + kFirstPrompt;
  EXPECT_NE(screen.output.find(expected), std::string::npos);
  std::string after_first_ship = second + kTaken + second + kMalformed + second + "\n";
  EXPECT_EQ(last_output(after_first_ship.size()), after_first_ship);
  EXPECT_EQ(screen.clears, 3);
  EXPECT_EQ(screen.bells, 3);
}

// C3 must be dropped with its line, or it would become the second ship. In the next line B alone
// is malformed, and a 2 left over would bring a second notice.
TEST_F(Placement, OnlyTheFirstWordOfALineIsTaken) {
  screen.type("   B2 C3\nB 2\n");
  play();
  EXPECT_EQ(state.cl[0], 1);
  EXPECT_EQ(state.raw[0], 'B');
  EXPECT_EQ(state.cl[1], 0);
  const std::string second = "\nInserisci le coordinate in cui ci vuoi mettere la 2\xa6 nave: ";
  std::string tail = second + kMalformed + second + "\n";
  EXPECT_EQ(last_output(tail.size()), tail);
}

TEST_F(Placement, TheCompleteFleetIsShownAndConfirmedAtOnce) {
  screen.type(kFleet);
  EXPECT_EQ(play(), 0);
  int marks = 0;
  for (int y = 2; y <= 18; y += 2) {
    for (int x = 3; x <= 19; x += 2) marks += screen.cell(x, y) == '+';
  }
  EXPECT_EQ(marks, 10);
  EXPECT_EQ(screen.cell(19, 2), '+');
  EXPECT_EQ(shown_row(21), "Va bene cosi'? [S/N]");
}

// An answer has to be the single letter: "no" and "SI" are refused although they begin like valid
// ones.
TEST_F(Placement, AnswersThatAreNeitherYesNorNoRingTheBell) {
  screen.type(kFleet + lines({"SI", "no", "SN", "Y"}));
  play();
  std::string tail = std::string(kConfirmation) + "\a" + kConfirmation + "\a" + kConfirmation +
                     "\a" + kConfirmation + "\a" + kConfirmation + "\n";
  EXPECT_EQ(last_output(tail.size()), tail);
  EXPECT_EQ(state.block, 0);
}

TEST_F(Placement, RejectingTheFleetStartsOverOnAnEmptyBoard) {
  for (const char* no : {"N", "n"}) {
    SCOPED_TRACE(no);
    new_game();
    screen.type(kFleet + lines({no, "A1"}));
    play();
    EXPECT_EQ(shown_row(2), "A ║+║ ║ ║ ║ ║ ║ ║ ║ ║");
    EXPECT_EQ(shown_row(4), "B ║ ║ ║ ║ ║ ║ ║ ║ ║ ║ X = Colpito!");
    EXPECT_EQ(shown_row(21), "Inserisci le coordinate in cui ci vuoi mettere la 2ª nave:");
    EXPECT_EQ(state.icount, 1);
    EXPECT_EQ(state.cl[1], 0);
    // This is the letter of the rejected b2. Starting over resets cl but not raw, so a letter in
    // raw does not show that a ship is placed.
    EXPECT_EQ(state.raw[1], 'b');
  }
}

TEST_F(Placement, TheAnswerLeavesTheRestOfItsLineForTheNextRead) {
  struct Answer {
    const char* line;
    int row;
    const char* shown;
  };
  // No: the next ship prompt takes A1. Yes: the shot prompt takes B2, where the
  // computer's fleet has no ship.
  for (const Answer& answer : {Answer{"N A1\n", 2, "A ║+║ ║ ║ ║ ║ ║ ║ ║ ║"},
                               Answer{"s B2\n", 4, "B ║ ║O║ ║ ║ ║ ║ ║ ║ ║ X = Colpito!"}}) {
    SCOPED_TRACE(answer.line);
    new_game();
    script_attempts(kDrawnComputerFleet);
    // The fleet has a ship on B2 too, yet the expected row holds only the O: by then the board
    // shows the shots, not the player's ships.
    screen.type(kFleet + answer.line);
    play();
    EXPECT_EQ(shown_row(answer.row), answer.shown);
  }
}

TEST_F(Placement, RejectingTheFleetTenThousandTimesRunsInConstantStack) {
  std::string rejected_fleet = kFleet + "N\n";
  std::string script;
  for (int k = 0; k < 10000; ++k) script += rejected_fleet;
  screen.type(script);
  screen.keep_output = false;
  EXPECT_EQ(play(), 0);
  // One clear for the new console, then eleven for each fleet, the empty board and one after each
  // of ten ships, and a last one for the board left waiting: 110002.
  EXPECT_EQ(screen.clears, 1 + 11 * 10000 + 1);
  EXPECT_EQ(shown_row(21), "Inserisci le coordinate in cui ci vuoi mettere la 1ª nave:");
  EXPECT_EQ(shown_row(2), "A ║ ║ ║ ║ ║ ║ ║ ║ ║ ║");
}

}  // namespace
}  // namespace torlesk
