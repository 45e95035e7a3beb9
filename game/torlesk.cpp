#include "game/torlesk.h"

#include <optional>
#include <string>

#include "computer/fleet.h"
#include "computer/shots.h"
#include "console/board.h"
#include "console/console.h"
#include "console/keys.h"
#include "game/state.h"
#include "player/placement.h"
#include "player/shot_prompt.h"
#include "player/shot_resolution.h"
#include "settings.h"

namespace torlesk {

namespace {

// How a screen cycle ends: with an accepted move, which starts the next
// cycle, or with the end of the program.
enum class CycleEnd { kNextCycle, kProgramEnd };

constexpr char kTitle[] = "Battaglia navale (TORLESK.EXE v1.1.2)";

enum class Answer { kYes, kNo, kNeither };

Answer answer_of(const std::string& word) {
  if (word == "S" || word == "s") return Answer::kYes;
  if (word == "N" || word == "n") return Answer::kNo;
  return Answer::kNeither;
}

// Exhausted input ends the game where it stands: asking again could never
// be answered. ins_navi, in_nem and getarroworf cannot say so themselves (they
// return nothing the driver uses), so the driver asks input_ended() after each;
// the two confirmations see read_word's result.
CycleEnd end_of_input() {
  put("\n");
  return CycleEnd::kProgramEnd;
}

// The start of the cycle after an accepted shot: draws and announces it, and
// unless it won, has the computer answer and closes the turn.
void resolve_pending_shot() {
  c_ss();
  state.bcl[state.bcount] = 0;
  if (state.ok[state.bcount] == kWater) put("\nHai fatto acqua\n");
  if (state.ok[state.bcount] == kHit) put("\nHai colpito!\n");
  win_or_lose();
  if (state.win == 1 || state.lose == 1) return;
  put("\nTocca a Computer . . . ");
  f_cpu();
  cs_cpu();
  ++state.bcount;
}

void report_placement_error() {
  if (state.err == kMalformedEntry) {
    put("\a\nLe coordinate inserite contengono errori.\n");
    state.err = kNoError;
  } else if (state.err == kCellAlreadyUsed) {
    put("\a\nImpossibile inserire due o piu' navi nella stessa coordinata.\n");
    state.err = kNoError;
  }
}

CycleEnd confirm_fleet() {
  for (;;) {
    put("\nVa bene cosi'? [S/N] ");
    std::string word;
    if (!read_word(word)) return end_of_input();
    Answer answer = answer_of(word);
    if (answer == Answer::kNo) {
      state.icount = 0;
      for (int& accepted : state.cl) accepted = 0;
      return CycleEnd::kNextCycle;
    }
    if (answer == Answer::kYes) {
      cn_cpu();
      state.err = kNoError;
      state.block = 1;
      return CycleEnd::kNextCycle;
    }
    put("\a");
  }
}

// Prompts for ship icount until one is accepted, then for the fleet's
// confirmation once all ten are; ends the program at the end of input.
CycleEnd placement_phase() {
  if (state.cl[state.icount] == 1) {
    crd_su_schermo();
    ++state.icount;
  }
  while (state.icount <= 9) {
    report_placement_error();
    ins_navi();
    if (input_ended()) return end_of_input();
    if (state.err == kNoError) coordinate_navi();
    if (state.cl[state.icount] == 1) return CycleEnd::kNextCycle;
  }
  return confirm_fleet();
}

void report_computer_shot() {
  if (state.bcount == 0) return;
  int t = state.bcount - 1;
  if (state.okc[t] == kWater) {
    put(" Computer ha fatto acqua!\n");
    state.okc[t] = kNotResolved;
  } else if (state.okc[t] == kHit) {
    put(" Computer ha colpito (");
    put(state.rmai[t]);
    put(state.cmm[t]);
    put(")\n");
    state.okc[t] = kNotResolved;
  }
}

void report_battle_error() {
  if (state.err == kMalformedEntry) put("\a\nLe coordinate inserite contengono errori.\n");
  if (state.err == kCellAlreadyUsed) put("\a\nCoordinate gia' scelte.\n");
  state.err = kNoError;
}

// The quit confirmation: nothing when the player stays in the game.
std::optional<CycleEnd> confirm_quit() {
  for (;;) {
    put("\nSicuro? [S/N] ");
    std::string word;
    if (!read_word(word)) return end_of_input();
    Answer answer = answer_of(word);
    if (answer == Answer::kYes) return CycleEnd::kProgramEnd;
    if (answer == Answer::kNo) return std::nullopt;
    put("\a");
  }
}

CycleEnd end_of_game() {
  put(state.win == 1 ? "\nHai vinto!\n" : "\nHai perso . . .\n");
  put("\nIdeato e sviluppato da ");
  put(settings::credits_author);
  put(". TORLESK.EXE v1.1.2 (C) Diritti riservati.\n");
  put("Visita il sito web degli autori: ");
  put(settings::credits_web);
  put("\n");
  put("\nPremi Invio per uscire . . . ");
  while (getarroworf() != ENTER) {
    if (input_ended()) break;
  }
  discard_pending_input();
  put("\n");
  return CycleEnd::kProgramEnd;
}

// Acts on the command flag that in_nem raised, if any: only a confirmed quit
// or exhausted input ends the program here.
std::optional<CycleEnd> act_on_command() {
  if (state.esc == 1) {
    if (auto end = confirm_quit()) return end;
    state.esc = 0;
    state.err = kPromptAgain;
  } else if (state.navi == 1) {
    n_rim();
    state.navi = 0;
    state.err = kPromptAgain;
  } else if (state.nem == 1) {
    HIDDENTEST();
    state.nem = 0;
    state.err = kPromptAgain;
  }
  return std::nullopt;
}

// Prompts for the player's move until a shot is accepted; ends the program on
// a result, a confirmed quit or the end of input.
CycleEnd battle_phase() {
  for (;;) {
    report_computer_shot();
    report_battle_error();
    win_or_lose();
    if (state.win == 1 || state.lose == 1) return end_of_game();
    in_nem();
    if (input_ended()) return end_of_input();
    if (auto end = act_on_command()) return *end;
    if (state.err == kNoError) cn_nem();
    if (state.bcl[state.bcount] == 1) return CycleEnd::kNextCycle;
  }
}

CycleEnd screen_cycle() {
  clear_screen();
  if (state.title == 1) {
    set_title(kTitle);
    state.title = 0;
  }
  campo();
  if (state.bcl[state.bcount] == 1) resolve_pending_shot();
  return state.block == 0 ? placement_phase() : battle_phase();
}

}  // namespace

void win_or_lose() {
  int computer_sunk = 0;
  int player_sunk = 0;
  for (int k = 0; k < 10; ++k) {
    if (state.rawpc[k] == 0 && state.colpc[k] == 0) ++computer_sunk;
    if (state.rnum[k] == 0 && state.cnum[k] == 0) ++player_sunk;
  }
  if (computer_sunk == 9) {
    state.win = 1;
  } else if (player_sunk == 9) {
    state.lose = 1;
  }
}

// Each accepted move starts the next screen cycle as the next pass of this
// loop, so the stack stays flat however long the game goes on.
int main() {
  while (screen_cycle() == CycleEnd::kNextCycle) {
  }
  return 0;
}

}  // namespace torlesk
