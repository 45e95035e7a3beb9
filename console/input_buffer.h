// Standard input as the game reads it: whitespace-delimited words, single
// bytes, and a discard of the rest of the current line, all on one buffer so
// that the discard knows exactly what the current line still holds.
#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace torlesk {

class InputSource {
 public:
  virtual ~InputSource() = default;
  // Appends what standard input has, waiting until it has something.
  // Returns false at end of input.
  virtual bool refill(std::string& buffer) = 0;
};

class InputBuffer {
 public:
  // A longer word is still consumed whole, but only this much of it is kept:
  // any word over four characters is malformed whatever it holds.
  static constexpr std::size_t kMaxWordBytes = std::size_t{64} * 1024;

  explicit InputBuffer(InputSource& source) : source_(source) {}

  // Skips blanks, tabs and line ends, then takes the bytes up to the next
  // whitespace, which stays unread. False, with the word empty, at end of input.
  bool read_word(std::string& word);

  // The next byte, 0 to 255, or -1 at end of input.
  int read_byte();

  // Drops what is buffered through the next line end, unless the last byte
  // taken was itself a line end (or nothing was taken yet): then the current
  // line is already over and the next one is kept. When the line goes on
  // past what is buffered and `rest_follows`, the rest is dropped as it
  // arrives: the discard never waits and never drops a later line. A terminal
  // hands over whole lines, and keys typed ahead in raw mode are no line, so
  // there the caller passes false.
  void discard_line(bool rest_follows);

  // Takes in what the source has now, waiting until it has something, and
  // keeps it for the reads to come. False at end of input.
  bool read_more() { return fill(); }

  // Puts bytes taken from the buffer back in front of it, to be read again.
  void unread(std::string_view bytes) { bytes_.insert(pos_, bytes); }

  // Bytes already read from the source and not yet consumed.
  std::size_t buffered() const { return bytes_.size() - pos_; }

  bool ended() const { return ended_; }

 private:
  bool fill();
  bool skip_rest_of_line();
  char take();

  InputSource& source_;
  std::string bytes_;
  std::size_t pos_ = 0;
  bool skipping_line_ = false;
  bool line_ended_ = true;
  bool ended_ = false;
};

// The whitespace that ends a word, as the C library's isspace has it.
constexpr bool is_word_space(char c) {
  return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r';
}

}  // namespace torlesk
