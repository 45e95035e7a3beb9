// The whole state of a game: one instance of every record, shared by all the
// routines, which take no arguments and leave their verdicts here.
#pragma once

#include <string>

#include "console/console.h"

namespace torlesk {

// The codes of err. ins_navi and in_nem set 1 for a word that is no cell
// entry; coordinate_navi and cn_nem set 1 for a cell off the board and 2 for
// a cell already used; in_nem sets 3 when the hidden command's keys are
// wrong. The driver writes the notice of 1 or 2 before its next prompt (3
// has none), then sets err back to 0.
inline constexpr int kNoError = 0;
inline constexpr int kMalformedEntry = 1;   // not a row letter and a column digit
inline constexpr int kCellAlreadyUsed = 2;  // a ship stands there, or a shot fell there
inline constexpr int kPromptAgain = 3;      // battle only: prompt again without a notice

// The codes of ok and okc: the outcome of a shot.
inline constexpr int kNotResolved = 0;  // okc: also once the driver has reported it
inline constexpr int kWater = 1;
inline constexpr int kHit = 2;

struct GameState {
  // The driver's own records.
  int title = 1;  // 1 until the first screen cycle has set the window title
  int block = 0;  // the phase: 0 placement, 1 battle, from the confirmed fleet on

  // Console and key reading.
  HANDLE han = nullptr;                  // the output handle every cursor move goes through
  COORD deft = {0, 20};                  // home: the first column of the row below the board
  signed char FIRSTNUMBERARROWORF = 0;   // the first code of the key getarroworf read last
  signed char SECONDNUMBERARROWORF = 0;  // the second code of its last key with prefix 0

  int err = 0;  // one of the codes above, for the driver to report before its next prompt

  // The player's fleet: ship k is the (k + 1)-th placed.
  int icount = 0;      // the ship being placed, 0 to 9; 10 once the fleet is complete
  char raw[10] = {};   // its row letter, as typed
  char col[10] = {};   // its column digit, as typed
  int rnum[10] = {};   // its screen row 2n; 0 once sunk
  int cnum[10] = {};   // its screen column 2d + 1; 0 once sunk
  COORD coo[10] = {};  // where its "+" is drawn: column cnum, row rnum
  int cl[10] = {};     // 1 once the ship is accepted

  // The computer's fleet, placed once the player confirms the fleet.
  int acount = 0;      // the ship being placed; 10 once all are
  int rawpc[10] = {};  // twice its row index; 0 once sunk
  int colpc[10] = {};  // twice its column digit's value; 0 once sunk
  char minr[10] = {};  // its row letter in lower case; never changes
  char mair[10] = {};  // its row letter in upper case; never changes
  char mmc[10] = {};   // its column digit; never changes

  // The battle turn and the player's shots: shot k is the one of turn k.
  int bcount = 0;        // the current turn: the number of turns completed
  std::string i;         // the word read last at the shot prompt
  char braw[100] = {};   // the shot's row letter, as typed
  char bcol[100] = {};   // the shot's column digit, as typed
  int brnum[100] = {};   // its screen row 2n
  int bcnum[100] = {};   // its screen column 2d + 1
  COORD bcoo[100] = {};  // where its "X" or "O" is drawn
  int bcl[100] = {};     // 1 from the shot's acceptance until the next cycle resolves it
  int ok[100] = {};      // its outcome: kWater or kHit, kNotResolved before

  // The computer's shots, one entry per turn.
  int rp[100] = {};     // the row index n, 1 to 9
  int cp[100] = {};     // the column digit's value d, 1 to 9
  char rmin[100] = {};  // the row letter in lower case
  char rmai[100] = {};  // the row letter in upper case, as reported
  char cmm[100] = {};   // the column digit
  int okc[100] = {};    // its outcome: kWater or kHit until reported, then kNotResolved

  // Flags of the shot prompt and of the end of the game.
  int esc = 0;   // 1: the player typed ESC, and the driver has not yet asked
  int navi = 0;  // 1: the player typed NAVI, and the list is not yet written
  int nem = 0;   // 1: the hidden command came with its keys right
  int win = 0;   // 1: nine of the computer's ships are sunk; never goes back
  int lose = 0;  // 1: nine of the player's ships are sunk; never goes back
};

extern GameState state;

// Sets every record to its value at start and takes the console's output
// handle; runs once before the first screen cycle.
void start_up();

}  // namespace torlesk
