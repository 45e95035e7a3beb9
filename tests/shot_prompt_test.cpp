/*
 * Feeds typed lines and single key presses to the shot prompt and checks what it leaves in the
 * shared game state. Each table case resets the game, queues one line and its keys, calls in_nem
 * once, then compares flags, error, stored shot and unread keys. Two further tests cover input
 * left over between calls and the lists of ships still afloat.
 */
#include "player/shot_prompt.h"

#include <cctype>
#include <vector>

#include "game_fixture.h"
#include "settings.h"

namespace torlesk {
namespace {

constexpr char kPrompt[] =
    "\nScrivi le coordinate della casella in cui credi o speri ci sia la nave avversa-\n"
    "ria (inserisci ESC per uscire o NAVI per le coordinate delle navi rimaste): ";

const std::string kHiddenWord = settings::hidden_word;

// The hidden word with the case of its first letter turned, if it has one.
std::string hidden_word_in_wrong_case() {
  std::string word = kHiddenWord;
  for (char& c : word) {
    // The cast to unsigned char matters because the cctype functions are undefined for negative
    // char values.
    if (std::isalpha(static_cast<unsigned char>(c))) {
      auto letter = static_cast<unsigned char>(c);
      c = static_cast<char>(std::islower(letter) ? std::toupper(letter) : std::tolower(letter));
      return word;
    }
  }
  return "";
}

// An entry and what in_nem leaves: its flags, err, the shot kept at the
// turn's index (nothing kept for a command or a refusal), the keys unread.
struct EntryCase {
  std::string word;
  std::vector<int> keys = {};
  int esc = 0;
  int navi = 0;
  int nem = 0;
  int err = kNoError;
  char row = 0;
  char column = 0;
  std::size_t keys_left = 0;
};

using ShotPrompt = GameTest;

TEST_F(ShotPrompt, SortsEachEntry) {
  const int* hidden = settings::hidden_keys;
  // Must differ from the first expected key whatever the settings hold: if that key is x, y is
  // used instead.
  const int wrong_first = hidden[0] == int{'x'} ? int{'y'} : int{'x'};
  // ES and ZZ count as shots here, as the prompt doesn't check that the square is on the board;
  // cn_nem refuses them later. In the last entry three of the five keys are read, 0xE0, 72 and the
  // first right one, so two stay queued.
  std::vector<EntryCase> cases = {
      {.word = "ESC", .esc = 1},
      {.word = "esc", .esc = 1},
      {.word = "Esc", .esc = 1},
      {.word = "eSC", .esc = 1},
      {.word = "ES", .row = 'E', .column = 'S'},
      {.word = "ESCA", .err = kMalformedEntry},
      {.word = "NAVI", .navi = 1},
      {.word = "navi", .navi = 1},
      {.word = "nAvI", .navi = 1},
      {.word = "NAVIS", .err = kMalformedEntry},
      {.word = "A1", .row = 'A', .column = '1'},
      {.word = "ZZ", .row = 'Z', .column = 'Z'},
      {.word = "A", .err = kMalformedEntry},
      {.word = "ABC", .err = kMalformedEntry},
      {.word = kHiddenWord, .keys = {hidden[0], hidden[1], hidden[2]}, .nem = 1},
      {.word = kHiddenWord, .keys = {wrong_first, hidden[1], hidden[2]}, .err = kPromptAgain},
      {.word = kHiddenWord,
       .keys = {0xE0, 72, hidden[0], hidden[1], hidden[2]},
       .err = kPromptAgain,
       .keys_left = 2},
  };
  // Unlike ESC and NAVI, the hidden word must match in case; otherwise it is malformed and none of
  // the three keys is read.
  if (!hidden_word_in_wrong_case().empty()) {
    cases.push_back({.word = hidden_word_in_wrong_case(),
                     .keys = {hidden[0], hidden[1], hidden[2]},
                     .err = kMalformedEntry,
                     .keys_left = 3});
  }
  for (const EntryCase& c : cases) {
    SCOPED_TRACE(c.word);
    new_game();
    // A turn other than 0 shows that the shot is stored at the turn's index.
    state.bcount = 4;
    screen.type(c.word + " B7\n");
    for (int key : c.keys) screen.press({key});
    in_nem();
    EXPECT_EQ(state.esc, c.esc);
    EXPECT_EQ(state.navi, c.navi);
    EXPECT_EQ(state.nem, c.nem);
    EXPECT_EQ(state.err, c.err);
    EXPECT_EQ(state.braw[4], c.row);
    EXPECT_EQ(state.bcol[4], c.column);
    EXPECT_EQ(screen.keys_left(), c.keys_left);
    EXPECT_EQ(screen.output, kPrompt);
    EXPECT_EQ(state.i, c.word);
  }
}

TEST_F(ShotPrompt, TheRestOfTheLineIsLostButTheNextLineIsRead) {
  screen.type("A1 B2\nC3\n");
  in_nem();
  EXPECT_EQ(state.braw[0], 'A');
  // bcount has not moved, so this shot overwrites the one at index 0.
  in_nem();
  EXPECT_EQ(state.braw[0], 'C');
  EXPECT_EQ(state.bcol[0], '3');
}

TEST_F(ShotPrompt, ListsTheShipsAfloatInPlacementOrder) {
  start_battle({"a1", "B2", "c3", "D4", "E5", "F6", "G7", "H8", "I9", "i1"},
               {"A9", "B8", "C7", "D6", "E5", "F4", "G3", "H2", "I1", "A2"});
  n_rim();
  HIDDENTEST();
  EXPECT_EQ(screen.output,
            "\na1 B2 c3 D4 E5 F6 G7 H8 I9 i1 \n"
            "\nA9 B8 C7 D6 E5 F4 G3 H2 I1 A2 \n");
  screen.output.clear();
  // A zero row and column mark a ship as sunk: a1, c3 and i1 drop out of the first list, and only
  // A9 stays in the second.
  for (int k : {0, 2, 9}) state.rnum[k] = state.cnum[k] = 0;
  for (int k = 1; k < 10; ++k) state.rawpc[k] = state.colpc[k] = 0;
  n_rim();
  HIDDENTEST();
  EXPECT_EQ(screen.output, "\nB2 D4 E5 F6 G7 H8 I9 \n\nA9 \n");
}

}  // namespace
}  // namespace torlesk
