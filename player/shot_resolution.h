// The player's shots: checked, then resolved and drawn as "X" or "O".
#pragma once

namespace torlesk {

// Checks the shot that in_nem kept at bcount: a row letter, a column digit and
// a cell no earlier shot took. brnum and bcnum of the shot get its screen
// position either way (0 for a character that is none). Accepted: bcoo is set
// and bcl[bcount] is 1. Refused: err is kMalformedEntry or kCellAlreadyUsed.
// Writes nothing to the screen.
void cn_nem();

// Resolves and draws shots 0 to bcount over the board that campo has just
// drawn: "X" where a computer's ship stands (minr or mair, and mmc, sunk or
// not) and "O" elsewhere, then the cursor goes back to deft. Sets ok of every
// shot to kHit or kWater and sinks the ship hit (rawpc, colpc to 0); bcl is
// left to the driver.
void c_ss();

}  // namespace torlesk
