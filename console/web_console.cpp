// The page's terminal in a browser, built with Emscripten, below the VT
// console of console/vt_console.h. It gets the bytes a terminal would get
// and hands over the bytes a terminal sends; what a terminal's kernel adds
// on POSIX (echo, line editing, Ctrl-C, Ctrl-D, the line end on output) is
// console/line_discipline.h's. Reads and pauses suspend the program through
// Asyncify, so the page sleeps while the game waits.
#include <emscripten/emscripten.h>

#include <cstddef>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/line_discipline.h"
#include "console/vt_console.h"

// The page's side, in console/web_console.js.
extern "C" {
void torlesk_write(const char* bytes, std::size_t size);
// Suspends the program until `timeout_ms` have passed (-1: no limit) or,
// with `wake_on_input`, until torlesk_wake is called.
void torlesk_wait(int timeout_ms, int wake_on_input);
void torlesk_wake();
// Ends the run at once, the program suspended where it is.
void torlesk_end_run(int status);
// The terminal's size, and a wait that its next change of size ends, or
// torlesk_wake.
int torlesk_terminal_columns();
int torlesk_terminal_rows();
void torlesk_wait_for_resize();
// Tells the page what the game waits for, so that taps and answer buttons
// type only what the game would take: one of the kinds below.
void torlesk_input_wanted(int kind);
}

namespace torlesk {

namespace {

constexpr int kInterruptStatus = 130;  // what a shell reports for a run ended by Ctrl-C

// What the game reads, as told to the page.
constexpr int kReadsNothing = 0;
constexpr int kReadsLine = 1;
constexpr int kReadsKey = 2;

void write_to_terminal(std::string_view bytes) {
  if (!bytes.empty()) torlesk_write(bytes.data(), bytes.size());
}

class PageTerminal : public VtDevice {
 public:
  // What the page's terminal sends for the keys pressed.
  void keys_pressed(std::string_view bytes) {
    write_to_terminal(line_discipline_.receive(bytes));
    if (line_discipline_.interrupted()) {
      torlesk_end_run(kInterruptStatus);
    } else if (line_discipline_.readable()) {
      torlesk_wake();
    }
  }

  InputKind input_kind() const override { return {.utf8 = true}; }

  bool send(std::string_view bytes) override {
    write_to_terminal(line_discipline_.process_output(bytes));
    return true;
  }

  bool receive(std::string& buffer) override {
    while (!line_discipline_.readable()) torlesk_wait(-1, 1);
    return line_discipline_.take(buffer);
  }

  bool wait_for_input(int timeout_ms) override {
    if (!line_discipline_.readable()) torlesk_wait(timeout_ms, 1);
    return line_discipline_.readable();
  }

  long monotonic_ms() override { return steady_ms(); }

  // Raw from a key read to the next word read or pause, as on a terminal.
  void set_key_mode(bool on) override { line_discipline_.set_raw(on); }

  WindowSize window_size() override {
    return {torlesk_terminal_columns(), torlesk_terminal_rows()};
  }

  WakeUp wait_for_resize(bool for_input) override {
    if (for_input && line_discipline_.readable()) return WakeUp::kInput;
    torlesk_wait_for_resize();
    return for_input && line_discipline_.readable() ? WakeUp::kInput : WakeUp::kResized;
  }

  void sleep_ms(int milliseconds) override { torlesk_wait(milliseconds, 0); }

 private:
  LineDiscipline line_discipline_;
};

// The page hears what each read takes: while a line is read, a tap on a
// cell or an answer button may type one.
class PageConsole : public VtConsole {
 public:
  using VtConsole::VtConsole;

  bool read_word(std::string& word) override {
    torlesk_input_wanted(kReadsLine);
    bool read = VtConsole::read_word(word);
    torlesk_input_wanted(kReadsNothing);
    return read;
  }

  int read_key() override {
    torlesk_input_wanted(kReadsKey);
    int code = VtConsole::read_key();
    torlesk_input_wanted(kReadsNothing);
    return code;
  }
};

// The device first, as it outlives the console.
struct Page {
  PageTerminal terminal;
  PageConsole console{terminal};
};

Page& page() {
  static Page instance;
  return instance;
}

}  // namespace

Console& platform_console() {
  return page().console;
}

}  // namespace torlesk

// The page hands over what its terminal sends for the keys pressed.
extern "C" EMSCRIPTEN_KEEPALIVE void torlesk_receive(const char* bytes, std::size_t size) {
  torlesk::page().terminal.keys_pressed(std::string_view(bytes, size));
}

// What the program wrote after its last wait, once it has ended.
extern "C" EMSCRIPTEN_KEEPALIVE void torlesk_finish() {
  torlesk::page().console.flush();
}
