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
// be answered.
CycleEnd end_of_input() {
  put("\n");
  return CycleEnd::kProgramEnd;
}

void resolve_pending_shot() {
  c_ss();
  state.bcl[state.bcount] = 0;
  if (state.ok[state.bcount] == 1) put("\nHai fatto acqua\n");
  if (state.ok[state.bcount] == 2) put("\nHai colpito!\n");
  win_or_lose();
  if (state.win == 1 || state.lose == 1) return;
  put("\nTocca a Computer . . . ");
  f_cpu();
  cs_cpu();
  ++state.bcount;
}

void report_placement_error() {
  if (state.err == 1) {
    put("\a\nLe coordinate inserite contengono errori.\n");
    state.err = 0;
  } else if (state.err == 2) {
    put("\a\nImpossibile inserire due o piu' navi nella stessa coordinata.\n");
    state.err = 0;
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
      state.err = 0;
      state.block = 1;
      return CycleEnd::kNextCycle;
    }
    put("\a");
  }
}

CycleEnd placement_phase() {
  if (state.cl[state.icount] == 1) {
    crd_su_schermo();
    ++state.icount;
  }
  while (state.icount <= 9) {
    report_placement_error();
    ins_navi();
    if (input_ended()) return end_of_input();
    if (state.err == 0) coordinate_navi();
    if (state.cl[state.icount] == 1) return CycleEnd::kNextCycle;
  }
  return confirm_fleet();
}

void report_computer_shot() {
  if (state.bcount == 0) return;
  int t = state.bcount - 1;
  if (state.okc[t] == 1) {
    put(" Computer ha fatto acqua!\n");
    state.okc[t] = 0;
  } else if (state.okc[t] == 2) {
    put(" Computer ha colpito (");
    put(state.rmai[t]);
    put(state.cmm[t]);
    put(")\n");
    state.okc[t] = 0;
  }
}

void report_battle_error() {
  if (state.err == 1) put("\a\nLe coordinate inserite contengono errori.\n");
  if (state.err == 2) put("\a\nCoordinate gia' scelte.\n");
  state.err = 0;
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
    state.err = 3;
  } else if (state.navi == 1) {
    n_rim();
    state.navi = 0;
    state.err = 3;
  } else if (state.nem == 1) {
    HIDDENTEST();
    state.nem = 0;
    state.err = 3;
  }
  return std::nullopt;
}

CycleEnd battle_phase() {
  for (;;) {
    report_computer_shot();
    report_battle_error();
    win_or_lose();
    if (state.win == 1 || state.lose == 1) return end_of_game();
    in_nem();
    if (input_ended()) return end_of_input();
    if (auto end = act_on_command()) return *end;
    if (state.err == 0) cn_nem();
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
