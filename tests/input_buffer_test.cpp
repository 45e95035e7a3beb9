/*
 * Checks how words, single bytes and dropped lines come out of an InputBuffer when its input
 * arrives in arbitrary chunks. ChunkSource supplies the chunks, run() turns a list of reads into a
 * list of results, and a table pairs the two. The other tests cover the limit on a word's length
 * and bytes taken in ahead or put back.
 */
#include "console/input_buffer.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace torlesk {
namespace {

// Hands out one chunk per refill, as read(2) on a pipe might.
class ChunkSource : public InputSource {
 public:
  explicit ChunkSource(std::vector<std::string> chunks) : chunks_(std::move(chunks)) {}
  bool refill(std::string& buffer) override {
    // Returning false is the end of input; a chunk is added behind what the buffer still holds.
    if (next_ == chunks_.size()) return false;
    buffer += chunks_[next_++];
    return true;
  }

 private:
  std::vector<std::string> chunks_;
  std::size_t next_ = 0;
};

// The pipe form drops the line up to its end, reading more chunks if it must; the terminal form
// drops only what has already arrived.
enum class Op { kWord, kByte, kDiscardPipe, kDiscardTerminal };

constexpr char kEnd[] = "<end>";

// What each read gives, in order: the word, the byte as a one-byte string,
// or kEnd.
std::vector<std::string> run(InputBuffer& input, const std::vector<Op>& ops) {
  std::vector<std::string> results;
  for (Op op : ops) {
    std::string word;
    int byte = 0;
    switch (op) {
      case Op::kWord:
        results.push_back(input.read_word(word) ? word : kEnd);
        break;
      case Op::kByte:
        byte = input.read_byte();
        // The sign is tested before the cast, so that byte 0xFF gives a one-byte string and not
        // the end of input.
        results.push_back(byte < 0 ? kEnd : std::string(1, static_cast<char>(byte)));
        break;
      case Op::kDiscardPipe:
        input.discard_line(true);
        break;
      case Op::kDiscardTerminal:
        input.discard_line(false);
        break;
    }
  }
  return results;
}

struct Row {
  const char* name;
  std::vector<std::string> chunks;
  std::vector<Op> ops;
  std::vector<std::string> results;
};

TEST(InputBuffer, WordsBytesAndDiscards) {
  using enum Op;
  // The two kinds of discard differ once a line is split. After A1 from "A1 ju", the pipe form
  // also drops "nk" and the next word is B2; the terminal form drops " ju" alone, so "nk" is read
  // as a word.
  const std::vector<Row> rows = {
      {"words across blanks and lines", {"  A1\t\n B2 \r\n"}, {kWord, kWord}, {"A1", "B2"}},
      {"word split across chunks", {"A", "1 B2"}, {kWord, kWord}, {"A1", "B2"}},
      {"bytes are raw, line ends included",
       {"a\n\xff"},
       {kByte, kByte, kByte},
       {"a", "\n", "\xff"}},
      {"end of input after the last word", {"A1"}, {kWord, kWord, kByte}, {"A1", kEnd, kEnd}},
      {"rest of the line dropped", {"A1 junk\nB2\n"}, {kWord, kDiscardPipe, kWord}, {"A1", "B2"}},
      {"long line dropped as it arrives",
       {"A1 ju", "nk", "\nB2\n"},
       {kWord, kDiscardPipe, kWord},
       {"A1", "B2"}},
      {"terminal: only what is buffered",
       {"A1 ju", "nk\nB2\n"},
       {kWord, kDiscardTerminal, kWord},
       {"A1", "nk"}},
      {"rest of a key's line dropped", {"yes\nB2\n"}, {kByte, kDiscardPipe, kWord}, {"y", "B2"}},
      {"Enter read as a key already ended the line",
       {"\nB2\n"},
       {kByte, kDiscardPipe, kWord},
       {"\n", "B2"}},
      {"discard before any read keeps the first line", {"A1\n"}, {kDiscardPipe, kWord}, {"A1"}},
      {"second discard keeps the next line",
       {"A1 x\nB2\n"},
       {kWord, kDiscardPipe, kDiscardPipe, kWord},
       {"A1", "B2"}},
      {"line dropped up to the end of input",
       {"A1 xx"},
       {kWord, kDiscardPipe, kWord},
       {"A1", kEnd}},
  };
  for (const auto& row : rows) {
    SCOPED_TRACE(row.name);
    ChunkSource source(row.chunks);
    InputBuffer input(source);
    EXPECT_EQ(run(input, row.ops), row.results);
  }
}

TEST(InputBuffer, OverlongWordKeptShortAndConsumedWhole) {
  // Ten bytes over the limit, split at byte 1000 so that the word spans two refills; substr needs
  // the limit to be at least 990. The surplus must be swallowed, or the second read would give ten
  // x's and not B2.
  std::string huge(InputBuffer::kMaxWordBytes + 10, 'x');
  ChunkSource source({huge.substr(0, 1000), huge.substr(1000) + " B2"});
  InputBuffer input(source);
  std::string word;
  ASSERT_TRUE(input.read_word(word));
  EXPECT_EQ(word, huge.substr(0, InputBuffer::kMaxWordBytes));
  ASSERT_TRUE(input.read_word(word));
  EXPECT_EQ(word, "B2");
}

// What a wait takes in stays for the reads after it, end of input included;
// bytes put back are read first.
TEST(InputBuffer, TakenInAheadAndPutBack) {
  ChunkSource source({"A1\n", "B2"});
  InputBuffer input(source);
  EXPECT_TRUE(input.read_more());
  EXPECT_TRUE(input.read_more());
  EXPECT_FALSE(input.read_more());
  // Three bytes of the first chunk and two of the second; the failed read_more adds none.
  EXPECT_EQ(input.buffered(), 5u);
  EXPECT_EQ(input.read_byte(), 'A');
  // With the A read, "1\nB2" is left, so putting back "xA" makes the next word xA1.
  input.unread("xA");
  EXPECT_EQ(run(input, {Op::kWord, Op::kWord, Op::kWord}),
            (std::vector<std::string>{"xA1", "B2", kEnd}));
}

}  // namespace
}  // namespace torlesk
