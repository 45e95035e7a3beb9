/*
 * Selects the console, resets the state, then runs the game.
 */
#include "console/console.h"
#include "game/state.h"
#include "game/torlesk.h"

int main() {
  torlesk::use_console(torlesk::platform_console());
  torlesk::start_up();
  return torlesk::main();
}
