// The one notice the console itself writes: a window too small for the
// board would scroll it, and every mark would then land on a wrong cell.
#pragma once

#include <string_view>

namespace torlesk {

// The board's 37 columns, and its 20 rows with the home row below them.
inline constexpr int kMinColumns = 37;
inline constexpr int kMinRows = 21;

inline constexpr std::string_view kSmallWindowNotice =
    "La finestra e' troppo piccola: servono almeno 37 colonne e 21 righe.";

// A size the terminal does not report (0) counts as large enough.
constexpr bool too_small(int columns, int rows) {
  bool known = columns > 0 && rows > 0;
  return known && (columns < kMinColumns || rows < kMinRows);
}

}  // namespace torlesk
