#include "player/shot_prompt.h"

#include "console/console.h"
#include "game/state.h"
#include "settings.h"

namespace torlesk {

namespace {

// Whether the word spells the command letter by letter, each in either case.
bool is_command(const std::string& word, const char* upper_case_command) {
  std::size_t k = 0;
  for (; upper_case_command[k] != '\0'; ++k) {
    if (k == word.size()) return false;
    char typed = word[k];
    char upper = upper_case_command[k];
    if (typed != upper && typed != upper - 'A' + 'a') return false;
  }
  return k == word.size();
}

// All three keys are read before any is compared, each followed by a
// discard, so a wrong first key still takes three key presses.
bool hidden_keys_match() {
  int codes[3];
  for (int& code : codes) {
    code = read_key();
    discard_pending_input();
  }
  for (int k = 0; k < 3; ++k) {
    if (codes[k] != settings::hidden_keys[k]) return false;
  }
  return true;
}

// One line of the fleet's ships still afloat, each as letter, digit and a blank.
void list_ships_afloat(const int* rows, const int* columns, const char* letters,
                       const char* digits) {
  put("\n");
  for (int k = 0; k < 10; ++k) {
    if (rows[k] == 0 || columns[k] == 0) continue;
    put(letters[k]);
    put(digits[k]);
    put(" ");
  }
  put("\n");
}

}  // namespace

void in_nem() {
  put("\nScrivi le coordinate della casella in cui credi o speri ci sia la nave avversa-\n"
      "ria (inserisci ESC per uscire o NAVI per le coordinate delle navi rimaste): ");
  read_word(state.i);
  discard_pending_input();
  const std::string& word = state.i;
  if (is_command(word, "ESC")) {
    state.esc = 1;
  } else if (is_command(word, "NAVI")) {
    state.navi = 1;
  } else if (word == settings::hidden_word) {
    if (hidden_keys_match()) {
      state.nem = 1;
    } else {
      state.err = kPromptAgain;
    }
  } else if (word.size() != 2) {
    state.err = kMalformedEntry;
  } else {
    state.braw[state.bcount] = word[0];
    state.bcol[state.bcount] = word[1];
  }
}

void n_rim() {
  list_ships_afloat(state.rnum, state.cnum, state.raw, state.col);
}

void HIDDENTEST() {
  list_ships_afloat(state.rawpc, state.colpc, state.mair, state.mmc);
}

}  // namespace torlesk
