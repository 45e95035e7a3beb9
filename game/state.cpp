/*
 * Holds the single shared game state and resets it at start.
 */
#include "game/state.h"

namespace torlesk {

GameState state;

void start_up() {
  state = GameState{};
  state.han = get_std_handle(STD_OUTPUT_HANDLE);
}

}  // namespace torlesk
