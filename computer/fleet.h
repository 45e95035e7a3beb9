#pragma once

namespace torlesk {

// Places the computer's ten ships at random into rawpc, colpc, minr, mair and
// mmc, overwriting the lot, acount counting them: no two on one cell and none
// but the fifth on the diagonal. Each attempt draws a column, pauses 1 to
// 999 ms and draws a row. Writes a progress line that counts the ships from
// 1 to 10, each number written over the last with a backspace.
void cn_cpu();

}  // namespace torlesk
