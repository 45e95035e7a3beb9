// The capture of the board at the top of README.md, kept true to what the
// game shows a player at that moment.
#include <gtest/gtest.h>

#include <fstream>
#include <string>
#include <vector>

#include "player.h"

namespace torlesk::e2e {
namespace {

using ReadmeCapture = GameInTerminal;

bool is_fence(const std::string& line) {
  return line.starts_with("```");
}

// The lines of the first fenced block after the title, without trailing
// blanks, as a terminal would not show them either.
std::vector<std::string> first_capture(const char* path) {
  std::ifstream readme(path);
  std::string line;
  while (std::getline(readme, line) && !line.starts_with("# ")) {
  }
  while (std::getline(readme, line) && !is_fence(line)) {
  }
  std::vector<std::string> capture;
  while (std::getline(readme, line) && !is_fence(line)) {
    line.erase(line.find_last_not_of(" \r") + 1);
    capture.push_back(line);
  }
  return capture;
}

TEST_F(ReadmeCapture, IsTheScreenUpToThePromptForTheFourthShip) {
  std::vector<std::string> capture = first_capture(TORLESK_README);
  ASSERT_FALSE(capture.empty()) << "no code block after the title in " << TORLESK_README;
  for (const char* cell : {"A1", "B2", "C3"}) ASSERT_TRUE(type_line(terminal, cell));
  ASSERT_TRUE(terminal.wait_until_idle());
  int prompt_row = terminal.cursor().row;
  EXPECT_EQ(static_cast<int>(capture.size()), prompt_row + 1)
      << "the capture's lines against the screen's rows up to the prompt:\n"
      << terminal.dump();
  EXPECT_TRUE(rows_are(terminal, 0, capture));
}

}  // namespace
}  // namespace torlesk::e2e
