/*
 * Serves words, bytes and line discards from one string, where pos_ marks the next unread byte and
 * fill() adds more. Reads and discards consume through take(), which notes whether a line just
 * ended. A discard left unfinished is completed by the next read.
 */
#include "console/input_buffer.h"

namespace torlesk {

bool InputBuffer::fill() {
  if (ended_) return false;
  if (pos_ == bytes_.size()) {
    bytes_.clear();
    pos_ = 0;
  } else if (pos_ > bytes_.size() / 2) {
    // Waiting until over half is consumed avoids shifting the unread tail on every refill.
    bytes_.erase(0, pos_);
    pos_ = 0;
  }
  if (!source_.refill(bytes_)) ended_ = true;
  return !ended_;
}

char InputBuffer::take() {
  char c = bytes_[pos_++];
  line_ended_ = c == '\n';
  return c;
}

bool InputBuffer::skip_rest_of_line() {
  while (skipping_line_) {
    if (pos_ == bytes_.size() && !fill()) return false;
    if (take() == '\n') skipping_line_ = false;
  }
  return true;
}

bool InputBuffer::read_word(std::string& word) {
  word.clear();
  if (!skip_rest_of_line()) return false;
  for (;;) {
    if (pos_ == bytes_.size() && !fill()) return false;
    if (!is_word_space(bytes_[pos_])) break;
    take();
  }
  for (;;) {
    // Input that ends inside a word still delivers it; the next read reports the end.
    if (pos_ == bytes_.size() && !fill()) return true;
    char c = bytes_[pos_];
    if (is_word_space(c)) return true;
    if (word.size() < kMaxWordBytes) word.push_back(c);
    take();
  }
}

int InputBuffer::read_byte() {
  if (!skip_rest_of_line()) return -1;
  if (pos_ == bytes_.size() && !fill()) return -1;
  return static_cast<unsigned char>(take());
}

void InputBuffer::discard_line(bool rest_follows) {
  if (line_ended_) return;
  skipping_line_ = true;
  while (skipping_line_ && pos_ < bytes_.size()) {
    if (take() == '\n') skipping_line_ = false;
  }
  if (!rest_follows) skipping_line_ = false;
}

}  // namespace torlesk
