// The shot prompt: a shot, the commands ESC and NAVI, or the hidden test
// command, and the two fleet listings.
#pragma once

namespace torlesk {

void in_nem();
void n_rim();
void HIDDENTEST();

}  // namespace torlesk
