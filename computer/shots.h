// The computer's shot of each turn and its outcome on the player's fleet.
#pragma once

namespace torlesk {

// Chooses the computer's shot of turn bcount into rp, cp, rmin, rmai and cmm:
// never a cell of an earlier turn, on the diagonal only every third turn
// unless no other cell is left. An attempt whose rows keep being refused is
// given up after three calendar seconds. Never writes to the screen, and
// always ends: an unshot cell is left while the game goes on.
void f_cpu();

// Resolves the shot of turn bcount against the player's fleet by letter, in
// either case, and digit (raw, col): on a hit okc[bcount] is kHit and the
// ship's rnum and cnum are 0, else okc[bcount] is kWater. Expects okc[bcount]
// at kNotResolved; never writes to the screen.
void cs_cpu();

}  // namespace torlesk
