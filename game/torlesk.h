// The game driver: the screen cycles of the placement and battle phases, the
// confirmations, the announcements and the end of the game.
#pragma once

namespace torlesk {

// Runs screen cycles from the current state until the game ends: after the
// final Enter once win or lose is up, at a confirmed quit, or at the end of
// input, at whatever read found it, after a line end. Each cycle clears the
// screen, draws the board and marks, reports what the last one left, and
// prompts until a move is accepted. Returns the exit code, 0 on every path.
int main();

// Counts the sunk ships of each fleet by their afloat markers (rnum and cnum,
// rawpc and colpc, both 0) and raises win once nine of the computer's are
// sunk, or else lose once nine of the player's are. Never lowers either flag;
// writes nothing to the screen.
void win_or_lose();

}  // namespace torlesk
