// The keystroke table through a real pseudo-terminal: the words the POSIX
// console reads from a terminal's canonical mode, and how the input ends,
// which the line discipline of the consoles without a kernel must match.
#include <signal.h>
#include <stdlib.h>

#include <cstdio>
#include <fstream>
#include <string>
#include <vector>

#include "../keystroke_scripts.h"
#include "terminal.h"

namespace torlesk::e2e {
namespace {

std::vector<std::string> lines_of(const std::string& path) {
  std::vector<std::string> lines;
  std::ifstream file(path, std::ios::binary);
  for (std::string line; std::getline(file, line);) lines.push_back(line);
  return lines;
}

TEST(LineDiscipline, KeystrokeTableInAPseudoTerminal) {
  std::string path = testing::TempDir() + "torlesk_words_XXXXXX";
  int file = mkstemp(path.data());
  ASSERT_GE(file, 0);
  close(file);
  setenv("TORLESK_WORDS", path.c_str(), 1);
  for (const KeystrokeScript& script : keystroke_scripts()) {
    SCOPED_TRACE(script.what);
    Terminal terminal(TORLESK_WORD_READER);
    // All at once: the kernel edits the line whenever the reader reads it.
    ASSERT_TRUE(terminal.send(script.keys));
    terminal.wait_for_exit();
    if (script.ending == Ending::kInterrupt) {
      EXPECT_TRUE(killed_by(terminal.status(), SIGINT));
    } else {
      EXPECT_TRUE(exited_with(terminal.status(), 0));
    }
    EXPECT_EQ(lines_of(path), script.words);
  }
  unsetenv("TORLESK_WORDS");
  std::remove(path.c_str());
}

}  // namespace
}  // namespace torlesk::e2e
