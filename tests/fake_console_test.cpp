#include "fake_console.h"

#include <gtest/gtest.h>

#include <string>

namespace torlesk {
namespace {

// The promise that a test never hangs: a game that keeps reading once the
// script is out stops at the read after the few any ending needs.
TEST(FakeConsole, ThrowsAtTheReadThatGoesOnPastTheEndOfTheScript) {
  FakeConsole screen;
  screen.type("A1\n");
  screen.press({13});
  std::string word;
  EXPECT_TRUE(screen.read_word(word));
  EXPECT_EQ(screen.read_key(), 13);
  EXPECT_FALSE(screen.input_ended());
  EXPECT_FALSE(screen.read_word(word));
  EXPECT_EQ(screen.read_key(), END_OF_INPUT);
  EXPECT_EQ(screen.read_key(), END_OF_INPUT);
  EXPECT_TRUE(screen.input_ended());
  EXPECT_THROW(screen.read_word(word), ReadPastEnd);
}

}  // namespace
}  // namespace torlesk
