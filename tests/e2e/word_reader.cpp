// Reads words through the POSIX console until the input ends, and writes
// each on a line of its own to the file TORLESK_WORDS names: what the game
// would read from the keys typed in its terminal.
#include <fcntl.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <string>

#include "console/console.h"

namespace {

// As a terminal emulator sets its terminal, over the pty's defaults.
void set_modes_as_an_emulator() {
  termios modes{};
  if (tcgetattr(STDIN_FILENO, &modes) != 0) return;
  modes.c_iflag |= IUTF8 | ICRNL | IXON;
  modes.c_lflag |= ICANON | ECHO | ECHOE | ECHOK | ECHOCTL | ECHOKE | ISIG | IEXTEN;
  tcsetattr(STDIN_FILENO, TCSANOW, &modes);
}

}  // namespace

int main() {
  set_modes_as_an_emulator();
  const char* path = std::getenv("TORLESK_WORDS");
  int words = path ? open(path, O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0600) : -1;
  if (words < 0) return 2;
  torlesk::use_console(torlesk::platform_console());
  for (std::string word; torlesk::read_word(word);) {
    word += '\n';
    if (write(words, word.data(), word.size()) != static_cast<ssize_t>(word.size())) return 3;
  }
  return 0;
}
