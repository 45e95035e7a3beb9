// The whole state of a game: one instance of every record, shared by all the
// routines, which take no arguments and leave their verdicts here.
#pragma once

#include <string>

#include "console/console.h"

namespace torlesk {

struct GameState {
  // The driver's own records.
  int title = 1;
  int block = 0;

  // Console and key reading.
  HANDLE han = nullptr;
  COORD deft = {0, 20};
  signed char FIRSTNUMBERARROWORF = 0;
  signed char SECONDNUMBERARROWORF = 0;

  int err = 0;

  // The player's fleet: screen rows and columns, zeroed once a ship is sunk.
  int icount = 0;
  char raw[10] = {};
  char col[10] = {};
  int rnum[10] = {};
  int cnum[10] = {};
  COORD coo[10] = {};
  int cl[10] = {};

  // The computer's fleet: twice the row index and the column digit, zeroed
  // once a ship is sunk; the letters and digit never change.
  int acount = 0;
  int rawpc[10] = {};
  int colpc[10] = {};
  char minr[10] = {};
  char mair[10] = {};
  char mmc[10] = {};

  // The battle turn and the player's shots.
  int bcount = 0;
  std::string i;
  char braw[100] = {};
  char bcol[100] = {};
  int brnum[100] = {};
  int bcnum[100] = {};
  COORD bcoo[100] = {};
  int bcl[100] = {};
  int ok[100] = {};

  // The computer's shots, one entry per turn.
  int rp[100] = {};
  int cp[100] = {};
  char rmin[100] = {};
  char rmai[100] = {};
  char cmm[100] = {};
  int okc[100] = {};

  // Flags of the shot prompt and of the end of the game.
  int esc = 0;
  int navi = 0;
  int nem = 0;
  int win = 0;
  int lose = 0;
};

extern GameState state;

// Sets every record to its value at start and takes the console's output
// handle; runs once before the first screen cycle.
void start_up();

}  // namespace torlesk
