#include "game_script.h"

#include <algorithm>
#include <sstream>
#include <stdexcept>

#include "../tests/terminal_keys.h"
#include "settings.h"

namespace torlesk::bench {

std::vector<std::string> all_cells() {
  std::vector<std::string> cells;
  for (char row = 'A'; row <= 'I'; ++row) {
    for (char column = '1'; column <= '9'; ++column) cells.push_back({row, column});
  }
  return cells;
}

std::vector<std::string> pick_cells(std::size_t count, const std::vector<std::string>& excluded,
                                    std::mt19937& random) {
  std::vector<std::string> cells;
  for (const std::string& cell : all_cells()) {
    if (std::find(excluded.begin(), excluded.end(), cell) == excluded.end()) cells.push_back(cell);
  }
  std::shuffle(cells.begin(), cells.end(), random);
  if (cells.size() < count) throw std::runtime_error("not enough cells left");
  cells.resize(count);
  return cells;
}

void type_line(PtySession& game, std::string_view word) {
  game.send(typed_line(word));
}

// Keys without a character of their own need escape sequences, and a lone
// ESC waits for the rest of one: the driver types plain ASCII keys only.
std::string key_bytes(int code) {
  if (!sent_as_itself(code) || code == kEscape[0]) {
    throw std::runtime_error("the driver cannot type the key code " + std::to_string(code) +
                             "; build with TORLESK_HIDDEN_KEYS of plain ASCII keys");
  }
  return {static_cast<char>(code)};
}

// A key typed ahead is dropped with the rest of the line: each must wait.
void press_key(PtySession& game, int code) {
  game.wait_until_reading();
  game.send(key_bytes(code));
}

// The listing is the first line after the line end that opens it.
std::vector<std::string> listed_cells(const std::string& written) {
  std::istringstream listing(written.substr(0, written.find('\n', 1)));
  std::vector<std::string> cells;
  for (std::string cell; listing >> cell;) cells.push_back(cell);
  return cells;
}

std::vector<std::string> computer_ships(PtySession& game) {
  type_line(game, settings::hidden_word);
  for (int code : settings::hidden_keys) press_key(game, code);
  game.read_until({kShotPromptEnd});
  std::vector<std::string> ships = listed_cells(game.received_since_send());
  if (ships.size() != 10) throw std::runtime_error("the hidden listing showed no ten ships");
  return ships;
}

void place_fleet(PtySession& game, const std::vector<std::string>& ships) {
  game.read_until({kShipPromptEnd});
  for (const std::string& ship : ships) {
    type_line(game, ship);
    game.read_until({kShipPromptEnd, kConfirmationEnd});
  }
  type_line(game, "S");
  game.read_until({kShotPromptEnd});
}

}  // namespace torlesk::bench
