// The rules of reading input, once for every console: words through the line
// buffer, the discard of the rest of a line, and single keys, decoded from
// the bytes a terminal sends or read whole where the platform gives them so.
// A console supplies only what is its own, as an InputDevice.
#pragma once

#include <memory>
#include <string>

#include "console/console.h"
#include "console/input_buffer.h"

namespace torlesk {

// What a console's input is, where it differs from the others'.
struct InputKind {
  // Lines come whole, as a terminal, the Windows console or a line
  // discipline hands them over: a discard drops only what is buffered, and
  // keys typed ahead of a key read are no line and stay. False on a pipe or
  // a file: a discard also takes the rest of its line as it arrives, and a
  // key read takes one byte, a line feed being Enter.
  bool whole_lines = true;
  // Words arrive as UTF-8 and the game wants code page 437.
  bool utf8 = false;
};

// Keys that come as the bytes a terminal sends, for the decoder.
class KeyBytes {
 public:
  virtual ~KeyBytes() = default;
  // Waits up to `timeout_ms` for input; true when a refill would not wait.
  virtual bool wait_for_input(int timeout_ms) = 0;
  // Milliseconds on a monotonic clock: how long a key's bytes are apart.
  virtual long monotonic_ms() = 0;
  // On at each key read, off at the next word read or pause (and at the
  // end): a terminal reads keys raw and unechoed, and a key typed between
  // two key reads is no echo either.
  virtual void set_key_mode(bool on) = 0;
};

// Keys the platform reads whole, as _getch does, without the decoder and
// its wait after an Escape.
class WholeKeys {
 public:
  virtual ~WholeKeys() = default;
  // The next code of a key; END_OF_INPUT at the end.
  virtual int read_whole_key() = 0;
};

class InputDevice : public InputSource {
 public:
  virtual InputKind kind() const = 0;
  // Writes out what the console holds back, as before every wait. False
  // once a write has failed: reads then end the input.
  virtual bool flush() = 0;
  // How this console's keys come: exactly one of the two is there.
  virtual KeyBytes* key_bytes() { return nullptr; }
  virtual WholeKeys* whole_keys() { return nullptr; }
};

class ConsoleInput {
 public:
  explicit ConsoleInput(InputDevice& device) : device_(device), input_(device) {}

  // One whitespace-delimited word, as code page 437 bytes. False, with the
  // word empty, at the end of input, and at every read after it.
  bool read_word(std::string& word);

  // After a word read: the rest of its line, never waiting. After a key
  // read on a terminal: nothing, since what is buffered then is keys typed
  // ahead; on a pipe: the rest of the current line.
  void discard();

  // One code of a key, 0 to 255, or END_OF_INPUT. A key of two codes gives
  // its second at the next call, without waiting.
  int read_key();

  // True once a read has found the input exhausted, or output lost.
  bool ended() const { return ended_; }

  // The buffer itself, for a console that takes input in while it waits
  // for something else.
  InputBuffer& buffer() { return input_; }

 private:
  bool can_read();
  bool blocked() const { return output_lost_ || ended_; }
  bool end_of_input();
  int read_redirected_key();
  int read_whole_key(WholeKeys& keys);
  int read_decoded_key(KeyBytes& keys);
  int ms_since_last_byte(KeyBytes& keys, bool timed_out) const;
  bool take_key_byte(KeyBytes& keys, std::string& bytes, int timeout_ms);

  InputDevice& device_;
  InputBuffer input_;
  long last_byte_ms_ = 0;
  int pending_code_ = -1;
  bool last_read_was_key_ = false;
  bool output_lost_ = false;
  bool ended_ = false;
};

// A console that reads by these rules, from the InputDevice it is itself,
// with the calendar every platform has through the standard library.
class DeviceConsole : public Console, protected InputDevice {
 public:
  DeviceConsole() { restart_input(); }

  bool read_word(std::string& word) override { return input_->read_word(word); }
  void discard_pending_input() override { input_->discard(); }
  int read_key() override { return input_->read_key(); }
  bool input_ended() const override { return input_->ended(); }
  long long calendar_seconds() override;

 protected:
  ConsoleInput& input() { return *input_; }
  // Nothing read yet, as at the start.
  void restart_input() {
    input_ = std::make_unique<ConsoleInput>(static_cast<InputDevice&>(*this));
  }

 private:
  std::unique_ptr<ConsoleInput> input_;
};

}  // namespace torlesk
