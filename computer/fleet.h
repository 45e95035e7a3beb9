#pragma once

namespace torlesk {

// Places the computer's ten ships at random, showing which ship it is at.
void cn_cpu();

}  // namespace torlesk
