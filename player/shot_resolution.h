// The player's shots: checked, then resolved and drawn as "X" or "O".
#pragma once

namespace torlesk {

void cn_nem();
void c_ss();

}  // namespace torlesk
