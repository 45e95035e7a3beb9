// The computer's shot of each turn and its outcome on the player's fleet.
#pragma once

namespace torlesk {

void f_cpu();
void cs_cpu();

}  // namespace torlesk
