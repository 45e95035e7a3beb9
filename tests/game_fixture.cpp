/*
 * Puts the game's global state and the fake console where a test needs them, and turns the screen
 * into text a test can compare. start_battle writes both fleets straight into the state;
 * script_attempts leaves the placing to the game and only sets the clock values it draws from.
 * shown_row and shown_rows turn code page bytes into UTF-8.
 */
#include "game_fixture.h"

#include "game/cells.h"

namespace torlesk {

namespace {

// Null for a byte that is no box character or ordinal sign; shown_row then copies the byte as it
// is.
const char* box_character(unsigned char c) {
  switch (c) {
    case 0xC9:
      return "╔";
    case 0xCB:
      return "╦";
    case 0xBB:
      return "╗";
    case 0xCC:
      return "╠";
    case 0xCE:
      return "╬";
    case 0xB9:
      return "╣";
    case 0xC8:
      return "╚";
    case 0xCA:
      return "╩";
    case 0xBC:
      return "╝";
    case 0xCD:
      return "═";
    case 0xBA:
      return "║";
    case 0xA6:
      return "ª";
    default:
      return nullptr;
  }
}

}  // namespace

std::string GameTest::shown_row(int y) const {
  std::string shown;
  for (char c : screen.row(y)) {
    const char* box = box_character(static_cast<unsigned char>(c));
    if (box != nullptr) {
      shown += box;
    } else {
      shown += c;
    }
  }
  return shown;
}

std::string GameTest::shown_rows(int first, int last) const {
  std::string text;
  for (int y = first; y <= last; ++y) text += shown_row(y) + "\n";
  return text;
}

const std::vector<std::string> kSamplePlayerFleet = {"A1", "b2", "c5", "D4", "E9",
                                                     "F6", "G7", "H8", "I9", "B1"};
const std::vector<std::string> kSampleComputerFleet = {"C7", "D2", "E5", "F1", "G9",
                                                       "H3", "I8", "B6", "A4", "D8"};

void GameTest::start_battle(const std::vector<std::string>& player_cells,
                            const std::vector<std::string>& computer_cells) {
  for (std::size_t k = 0; k < 10; ++k) {
    const std::string& ship = player_cells[k];
    state.raw[k] = ship[0];
    state.col[k] = ship[1];
    state.rnum[k] = screen_row_of(ship[0]);
    state.cnum[k] = screen_column_of(ship[1]);
    state.coo[k] = screen_position(state.cnum[k], state.rnum[k]);
    state.cl[k] = 1;
    const std::string& enemy = computer_cells[k];
    // Halving the screen row gives the board's row, counted from 1: C7 gives row 3, so rawpc is 6
    // and colpc 14.
    int row = screen_row_of(enemy[0]) / 2;
    state.mair[k] = upper_letter_of(row);
    state.minr[k] = lower_letter_of(row);
    state.mmc[k] = enemy[1];
    state.rawpc[k] = 2 * row;
    state.colpc[k] = 2 * (enemy[1] - '0');
  }
  // With these set the driver takes both placements as done.
  state.icount = 10;
  state.acount = 10;
  state.block = 1;
}

// The row comes first: {2, 3} is B3.
const std::vector<GridCell> kDrawnComputerFleet = {{2, 3}, {1, 9}, {9, 1}, {5, 4}, {5, 5},
                                                   {3, 2}, {4, 7}, {8, 6}, {6, 8}, {7, 1}};

void GameTest::script_attempts(const std::vector<GridCell>& attempts) {
  for (GridCell cell : attempts) {
    // The column is drawn before the row, so B3 scripts 1011, 0, 1018.
    screen.script_clock({kClockDrawing[cell.column], 0, kClockDrawing[cell.row]});
  }
}

std::string lines(std::initializer_list<const char*> words) {
  std::string text;
  for (const char* word : words) text += std::string(word) + "\n";
  return text;
}

}  // namespace torlesk
