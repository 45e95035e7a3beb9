// The game's first screen as the player sees it, in UTF-8: the rows of
// tests/first_screen.txt, the one picture of it that the unit, end-to-end
// and browser tests all read. TORLESK_FIRST_SCREEN is the file's path.
#pragma once

#include <fstream>
#include <string>
#include <vector>

namespace torlesk {

// The board takes rows 0 to 19, row 20 is blank, the first prompt is row 21.
inline std::vector<std::string> first_screen_rows() {
  std::ifstream file(TORLESK_FIRST_SCREEN);
  std::vector<std::string> rows;
  for (std::string row; std::getline(file, row);) rows.push_back(row);
  return rows;
}

}  // namespace torlesk
