// The game driver: the screen cycles of the placement and battle phases, the
// confirmations, the announcements and the end of the game.
#pragma once

namespace torlesk {

// Runs screen cycles from the current state until the game ends; the result
// is the program's exit code, 0 on every path.
int main();

// Raises win or lose once nine ships of a fleet are sunk.
void win_or_lose();

}  // namespace torlesk
