// The player's fleet: one ship a prompt, checked, then drawn as "+".
#pragma once

namespace torlesk {

// Writes the prompt for ship icount (its number, and "ed ultima" for the
// tenth), reads one word and drops the rest of its line. A word of two
// characters goes unchecked into raw[icount] and col[icount]; any other sets
// err to kMalformedEntry. So does the end of input, which reads as an empty
// word: the caller must ask input_ended() before it prompts again.
void ins_navi();

// Checks the entry ins_navi kept for ship icount: a row letter, a column digit
// and a cell no ship below icount holds. rnum and cnum of the ship get its
// screen position either way (0 for a character that is none). Accepted: coo
// is set and cl[icount] is 1. Refused: err is kMalformedEntry or
// kCellAlreadyUsed. Writes nothing to the screen.
void coordinate_navi();

// Draws "+" at ships 0 to icount, all accepted, over the board that campo has
// just drawn, then puts the cursor back at deft. Changes no record.
void crd_su_schermo();

}  // namespace torlesk
