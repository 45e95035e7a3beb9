// The console in a web page, built with Emscripten. The page's terminal gets
// the bytes a terminal would get and hands over the bytes a terminal sends;
// what a terminal's kernel adds on POSIX (echo, line editing, Ctrl-C, Ctrl-D,
// the line end on output) is done here. Reads and pauses suspend the program
// through Asyncify, so the page sleeps while the game waits.
#include <emscripten/emscripten.h>

#include <algorithm>
#include <cstddef>
#include <ctime>
#include <string>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "console/console_input.h"
#include "console/cp437.h"
#include "console/escape_sequences.h"
#include "console/key_decoder.h"
#include "console/small_window.h"

// The page's side, in console/web_console.js.
extern "C" {
void torlesk_write(const char* bytes, std::size_t size);
// Suspends the program until `timeout_ms` have passed (-1: no limit) or,
// with `wake_on_input`, until torlesk_wake is called.
void torlesk_wait(int timeout_ms, int wake_on_input);
void torlesk_wake();
// Ends the run at once, the program suspended where it is.
void torlesk_end_run(int status);
// The terminal's size, and a wait that only its next change of size ends.
int torlesk_terminal_columns();
int torlesk_terminal_rows();
void torlesk_wait_for_resize();
// Tells the page whether the game waits for a line, which a tap on a cell
// may type.
void torlesk_line_wanted(int wanted);
}

namespace torlesk {

namespace {

constexpr char kInterrupt = '\x03';
constexpr char kEndOfFile = '\x04';
constexpr char kKillLine = '\x15';
constexpr char kEscape = '\x1b';
constexpr char kDelete = '\x7f';
constexpr std::string_view kEraseCharacter = "\b \b";
constexpr int kInterruptStatus = 130;  // what a shell reports for a run ended by Ctrl-C

void write_to_terminal(std::string_view bytes) {
  if (!bytes.empty()) torlesk_write(bytes.data(), bytes.size());
}

// The bytes the keyboard sent and no read has taken yet, kept and edited as
// a terminal's kernel keeps them: a line at a time, or every byte at once
// while a key is read.
class Keyboard {
 public:
  void receive(std::string_view bytes) {
    std::string echo;
    for (std::size_t at = 0; at < bytes.size();) {
      if (bytes[at] == kInterrupt) {
        interrupt(echo);
        return;
      }
      if (ended_) break;  // the game ends at its next read: nothing typed later counts
      if (raw_) {
        taken_.push_back(bytes[at++]);
      } else if (bytes[at] == kEscape) {
        at += key_length(bytes.substr(at));  // a key without a character: no line holds it
      } else {
        edit_line(bytes[at++], echo);
      }
    }
    write_to_terminal(echo);
    if (has_input() || ended_) torlesk_wake();
  }

  // Appends what the keyboard holds, waiting until it holds something;
  // false once Ctrl-D has ended the input.
  bool refill(std::string& buffer) {
    while (!has_input()) {
      if (ended_) return false;
      torlesk_wait(-1, 1);
    }
    std::size_t size = raw_ ? taken_.size() : taken_.find('\n') + 1;
    buffer.append(taken_, 0, size);
    taken_.erase(0, size);
    return true;
  }

  // Whether a read would find something without waiting.
  bool has_input() const { return raw_ ? !taken_.empty() : taken_.find('\n') != std::string::npos; }

  // Raw, as for a key read, the line being edited is handed over as it is.
  void set_raw(bool raw) {
    raw_ = raw;
    if (!raw) return;
    taken_ += line_;
    line_.clear();
  }

 private:
  static std::size_t key_length(std::string_view bytes) {
    return std::max<std::size_t>(1, decode_key(bytes, kEscapeTimeoutMs).consumed);
  }

  void edit_line(char c, std::string& echo) {
    switch (c) {
      case '\r':
      case '\n':
        taken_ += std::exchange(line_, "") + '\n';
        echo += "\r\n";
        break;
      case kDelete:
      case '\b':
        erase_character(echo);
        break;
      case kKillLine:
        while (!line_.empty()) erase_character(echo);
        break;
      case kEndOfFile:
        if (line_.empty()) ended_ = true;
        break;
      default:
        if (static_cast<unsigned char>(c) < 0x20) break;  // other control keys edit nothing
        line_ += c;
        echo += c;
    }
  }

  // The last character of the line, with every byte of its UTF-8.
  void erase_character(std::string& echo) {
    while (!line_.empty() && (line_.back() & 0xC0) == 0x80) line_.pop_back();
    if (line_.empty()) return;
    line_.pop_back();
    echo += kEraseCharacter;
  }

  static void interrupt(std::string& echo) {
    echo += "^C";
    write_to_terminal(echo);
    torlesk_end_run(kInterruptStatus);
  }

  std::string line_;
  std::string taken_;  // whole lines, or any bytes while raw
  bool raw_ = false;
  bool ended_ = false;
};

class WebConsole : public DeviceConsole {
 public:
  WebConsole() : start_ms_(emscripten_get_now()) {}

  void receive(std::string_view bytes) { keyboard_.receive(bytes); }

  // Each screen cycle starts here, so this is where a terminal too small for
  // the board holds the game back.
  void clear_screen() override {
    wait_while_terminal_too_small();
    output_ += escape::kClearScreen;
  }

  // The page's title is the game's: no title of the player's to keep aside.
  void set_title(std::string_view title) override { escape::append_title(output_, title); }

  HANDLE std_handle(int /*which*/) override { return &output_; }

  void set_cursor_position(HANDLE /*handle*/, COORD position) override {
    escape::append_cursor_move(output_, position);
  }

  void write(std::string_view cp437) override { append_cp437_as_utf8(output_, cp437); }

  // While a line is read, a tap on a cell may type one.
  bool read_word(std::string& word) override {
    torlesk_line_wanted(1);
    bool read = DeviceConsole::read_word(word);
    torlesk_line_wanted(0);
    return read;
  }

  void pause_ms(int milliseconds) override {
    flush();
    if (milliseconds > 0) torlesk_wait(milliseconds, 0);
  }

  long clock_ms() override { return static_cast<long>(emscripten_get_now() - start_ms_); }

  long long calendar_seconds() override { return static_cast<long long>(std::time(nullptr)); }

  // One write for all that was buffered, with the line ends a terminal's
  // kernel would make of "\n".
  bool flush() override {
    std::string bytes;
    bytes.reserve(output_.size() + output_.size() / 8);
    for (char c : output_) {
      if (c == '\n') bytes += '\r';
      bytes += c;
    }
    output_.clear();
    write_to_terminal(bytes);
    return true;
  }

 private:
  // The notice, again after every change of size, until the board fits.
  // What the player types meanwhile stays in the keyboard's lines.
  void wait_while_terminal_too_small() {
    while (!input_ended() && too_small(torlesk_terminal_columns(), torlesk_terminal_rows())) {
      output_ += escape::kClearScreen;
      output_ += kSmallWindowNotice;
      flush();
      torlesk_wait_for_resize();
    }
  }

  InputKind kind() const override { return {.utf8 = true}; }

  bool refill(std::string& buffer) override { return keyboard_.refill(buffer); }

  bool wait_for_input(int timeout_ms) override {
    if (keyboard_.has_input()) return true;
    torlesk_wait(timeout_ms, 1);
    return keyboard_.has_input();
  }

  long monotonic_ms() override { return static_cast<long>(emscripten_get_now()); }

  // Keys are read raw for one read only, as on a terminal.
  void set_key_mode(bool on) override { keyboard_.set_raw(on); }

  double start_ms_;
  Keyboard keyboard_;
  std::string output_;
};

WebConsole& web_console() {
  static WebConsole instance;
  return instance;
}

}  // namespace

Console& platform_console() {
  return web_console();
}

}  // namespace torlesk

// The page hands over what its terminal sends for the keys pressed.
extern "C" EMSCRIPTEN_KEEPALIVE void torlesk_receive(const char* bytes, std::size_t size) {
  torlesk::web_console().receive(std::string_view(bytes, size));
}

// What the program wrote after its last wait, once it has ended.
extern "C" EMSCRIPTEN_KEEPALIVE void torlesk_finish() {
  torlesk::web_console().flush();
}
