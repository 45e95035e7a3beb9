// Reads keys through the POSIX console until Enter, writing each code as
// "<code>", and between two key reads waits for input, as the game is busy
// between them: whatever is typed then arrives between the two reads.
#include <unistd.h>

#include <string>

#include "console/console.h"
#include "console/posix_wait.h"

int main() {
  torlesk::use_console(torlesk::platform_console());
  for (;;) {
    int code = torlesk::read_key();
    std::string shown = "<" + std::to_string(code) + ">";
    if (write(STDOUT_FILENO, shown.data(), shown.size()) < 0) return 3;
    if (code == torlesk::ENTER_CODE || code == torlesk::END_OF_INPUT) return 0;
    torlesk::posix::wait_until_ready(STDIN_FILENO, torlesk::posix::Direction::kRead, -1);
  }
}
