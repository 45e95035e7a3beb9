// The shot prompt: a shot, the commands ESC and NAVI, or the hidden test
// command, and the two fleet listings.
#pragma once

namespace torlesk {

// Writes the shot prompt, reads one word into i, drops the rest of its line.
// Raises esc for ESC, navi for NAVI (any case), nem for the hidden word and its
// keys; sets err to kPromptAgain for wrong keys (all three read first) and to
// kMalformedEntry for a word not two long; else keeps the shot unchecked in
// braw and bcol at bcount. At the end of input err is set too: the caller
// must ask input_ended() before it prompts again.
void in_nem();

// Writes the player's ships afloat (rnum and cnum not 0) in placement order,
// as typed (raw, col), each followed by a blank, on a line between two line
// ends. Changes no record.
void n_rim();

// The same list for the computer's ships afloat (rawpc and colpc not 0), the
// letters in upper case (mair, mmc).
void HIDDENTEST();

}  // namespace torlesk
