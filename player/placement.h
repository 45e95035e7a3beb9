// The player's fleet: one ship a prompt, checked, then drawn as "+".
#pragma once

namespace torlesk {

void ins_navi();
void coordinate_navi();
void crd_su_schermo();

}  // namespace torlesk
