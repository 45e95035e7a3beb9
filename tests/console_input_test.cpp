// The rules of reading input that every console shares, on the fake
// console's clock: keys decoded from a terminal's bytes as they arrive,
// words, discards and the end of input.
#include <gtest/gtest.h>

#include <string>
#include <utility>
#include <vector>

#include "fake_console.h"

namespace torlesk {
namespace {

struct Piece {
  std::string bytes;
  long after_ms;
};

struct KeysCase {
  std::string what;
  std::vector<Piece> pieces;
  std::vector<int> codes;
};

// Every code the key reads give, up to the end of input.
std::vector<int> codes_read(FakeConsole& screen) {
  std::vector<int> codes;
  for (int code = screen.read_key(); code != END_OF_INPUT; code = screen.read_key()) {
    codes.push_back(code);
    screen.discard_pending_input();
  }
  return codes;
}

TEST(ConsoleInput, KeysFromTheBytesAsTheyArrive) {
  const KeysCase cases[] = {
      {"the rest of an arrow 49 ms after its Escape", {{"\x1b", 0}, {"[A", 49}}, {224, 72}},
      {"nothing for 50 ms after an Escape", {{"\x1b", 0}, {"[A", 50}}, {27, '[', 'A'}},
      {"an arrow split after its CSI", {{"\x1b[", 0}, {"A", 30}}, {224, 72}},
      {"F12 split inside its number", {{"\x1b[2", 0}, {"4~", 40}}, {224, 134}},
      {"F1 split after its SS3", {{"\x1bO", 0}, {"P", 10}}, {0, 59}},
      {"keys typed ahead, an arrow among them", {{"tor\x1b[Ax", 0}}, {'t', 'o', 'r', 224, 72, 'x'}},
      {"a lone Escape as the input ends", {{"x\x1b", 0}}, {'x', 27}},
  };
  for (const KeysCase& c : cases) {
    SCOPED_TRACE(c.what);
    FakeConsole screen;
    screen.keys_as_bytes = true;
    for (const Piece& piece : c.pieces) screen.send_keys(piece.bytes, piece.after_ms);
    EXPECT_EQ(codes_read(screen), c.codes);
    EXPECT_TRUE(screen.input_ended());
  }
}

// The second code of a key is there at once, whatever follows.
TEST(ConsoleInput, SecondCodeComesWithoutWaiting) {
  FakeConsole screen;
  screen.keys_as_bytes = true;
  screen.send_keys("\x1b[B");
  EXPECT_EQ(screen.read_key(), 224);
  EXPECT_EQ(screen.read_key(), 80);
  EXPECT_FALSE(screen.input_ended());
  EXPECT_EQ(screen.read_key(), END_OF_INPUT);
  EXPECT_TRUE(screen.input_ended());
}

// A discard after a word drops the rest of its line; after a key read it
// drops nothing, and what was typed ahead of the key read starts the next
// word.
TEST(ConsoleInput, DiscardsAfterWordsAndAfterKeys) {
  FakeConsole screen;
  screen.keys_as_bytes = true;
  screen.type("B2 C3\nD4 E5\n");
  screen.send_keys("kx");
  std::string word;
  ASSERT_TRUE(screen.read_word(word));
  EXPECT_EQ(word, "B2");
  screen.discard_pending_input();
  EXPECT_EQ(screen.read_key(), 'k');
  screen.discard_pending_input();
  ASSERT_TRUE(screen.read_word(word));
  EXPECT_EQ(word, "xD4");
  ASSERT_TRUE(screen.read_word(word));
  EXPECT_EQ(word, "E5");
}

TEST(ConsoleInput, EndOfInputInAWordADiscardAndAKeyRead) {
  FakeConsole screen;
  screen.type("A1 B");
  std::string word;
  ASSERT_TRUE(screen.read_word(word));
  EXPECT_EQ(word, "A1");
  screen.discard_pending_input();
  EXPECT_FALSE(screen.input_ended()) << "a discard never waits, so it finds no end";
  EXPECT_FALSE(screen.read_word(word));
  EXPECT_EQ(word, "");
  EXPECT_TRUE(screen.input_ended());
  screen.press({13});
  EXPECT_EQ(screen.read_key(), END_OF_INPUT) << "once ended, input stays ended";
}

TEST(ConsoleInput, LastWordWithoutALineEnd) {
  FakeConsole screen;
  screen.type("A1\nB2");
  std::string word;
  ASSERT_TRUE(screen.read_word(word));
  ASSERT_TRUE(screen.read_word(word));
  EXPECT_EQ(word, "B2");
  EXPECT_FALSE(screen.input_ended());
  EXPECT_FALSE(screen.read_word(word));
}

}  // namespace
}  // namespace torlesk
