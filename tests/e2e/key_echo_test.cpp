// A key that arrives between two key reads is no echo on the screen, and
// is the next key read.
#include "terminal.h"

namespace torlesk::e2e {
namespace {

TEST(KeyReads, KeyBetweenTwoKeyReadsIsNotEchoed) {
  Terminal terminal(TORLESK_KEY_READER);
  ASSERT_TRUE(terminal.send("a"));
  ASSERT_TRUE(terminal.wait_for_text("<97>"));
  ASSERT_TRUE(terminal.send("z"));
  EXPECT_TRUE(terminal.wait_for_text("<122>"));
  EXPECT_EQ(terminal.row(0), "<97><122>");
  ASSERT_TRUE(terminal.send("\r"));
  EXPECT_EQ(terminal.wait_for_exit(), 0);
  EXPECT_EQ(terminal.row(0), "<97><122><13>");
}

}  // namespace
}  // namespace torlesk::e2e
