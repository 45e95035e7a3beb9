// The shot prompt: a shot, the commands ESC and NAVI, or the hidden test
// command, and the two fleet listings.
#pragma once

namespace torlesk {

// Writes the shot prompt, reads one word into i and drops the rest of its line.
// Called with err, esc, navi and nem at 0; raises esc for ESC, navi for NAVI
// (either in any case), nem for the hidden word followed by the hidden keys,
// or sets err to kPromptAgain when the keys are wrong (all three are read
// first, a discard after each) and to kMalformedEntry for any other word not
// two characters long. Otherwise the shot goes unchecked into braw[bcount] and
// bcol[bcount]. At the end of input err is kMalformedEntry (or kPromptAgain
// among the hidden keys): the caller must ask input_ended() before it prompts.
void in_nem();

// Writes the player's ships afloat (rnum and cnum not 0) in placement order,
// as typed (raw, col), each followed by a blank, on a line between two line
// ends. Changes no record.
void n_rim();

// The same list for the computer's ships afloat (rawpc and colpc not 0), the
// letters in upper case (mair, mmc).
void HIDDENTEST();

}  // namespace torlesk
