// The console on a POSIX terminal (or on pipes and files). It writes the
// escape sequences of console/escape_sequences.h and no others. The rules of
// reading input are console/console_input.h's; this file has what is the
// terminal's own, from the bottom up: the restore that signal handlers may
// run, the terminal's modes, the wait of a window too small, then the
// console with its output, its waits for input and its keys.
#include <errno.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>

#include "console/console.h"
#include "console/console_input.h"
#include "console/cp437.h"
#include "console/escape_sequences.h"
#include "console/input_buffer.h"
#include "console/posix_wait.h"
#include "console/small_window.h"

namespace torlesk {

namespace {

// ---- Signal-safe restore ----------------------------------------------------

// What the signal handlers need lives here, in plain statics they may touch.
termios saved_termios;
termios raw_termios;
volatile sig_atomic_t termios_saved = 0;
volatile sig_atomic_t raw_mode_on = 0;
volatile sig_atomic_t title_pushed = 0;
std::atomic_flag terminal_restored;

void set_termios(const termios& settings) {
  while (tcsetattr(STDIN_FILENO, TCSANOW, &settings) != 0 && errno == EINTR) {
  }
}

void leave_raw_mode() {
  if (raw_mode_on) set_termios(saved_termios);
}

// Async-signal-safe, and done once however many ways out are taken.
void restore_terminal() {
  if (terminal_restored.test_and_set()) return;
  if (title_pushed) {
    while (::write(STDOUT_FILENO, escape::kPopTitle.data(), escape::kPopTitle.size()) < 0 &&
           errno == EINTR) {
    }
  }
  leave_raw_mode();
}

void install_handler(int signal_number, void (*handler)(int), int flags = SA_RESTART) {
  struct sigaction action{};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = flags;
  sigaction(signal_number, &action, nullptr);
}

// The signals that end the program, from the keyboard (Ctrl+C, Ctrl+\), from
// another process, or from a fault of the program itself.
constexpr int kFatalSignals[] = {SIGINT,  SIGTERM, SIGHUP, SIGQUIT, SIGABRT,
                                 SIGSEGV, SIGBUS,  SIGFPE, SIGILL};

// The terminal comes back first. The signal raised again here is blocked
// until this returns, then delivered with its default action: the program
// dies by it, with a core where the system makes one. A fault dies the same
// way, before its instruction can run again.
extern "C" void on_fatal_signal(int signal_number) {
  restore_terminal();
  install_handler(signal_number, SIG_DFL);
  raise(signal_number);
}

// Ctrl+Z in the middle of a key read: the shell gets a sane terminal back,
// and the read goes on raw once the game is resumed.
extern "C" void on_suspend(int signal_number) {
  int saved_errno = errno;
  bool was_raw = raw_mode_on;
  leave_raw_mode();
  install_handler(signal_number, SIG_DFL);
  sigset_t suspend;
  sigemptyset(&suspend);
  sigaddset(&suspend, signal_number);
  sigprocmask(SIG_UNBLOCK, &suspend, nullptr);
  raise(signal_number);
  install_handler(signal_number, on_suspend);
  if (was_raw) set_termios(raw_termios);
  errno = saved_errno;
}

// Only there to end the wait of a too small window: the default action
// ignores the signal without waking anything.
extern "C" void on_window_change(int /*signal_number*/) {}

// A signal the player's shell already ignores (nohup, a background job)
// stays ignored.
void catch_unless_ignored(int signal_number, void (*handler)(int), int flags) {
  struct sigaction current{};
  sigaction(signal_number, nullptr, &current);
  if (current.sa_handler != SIG_IGN) install_handler(signal_number, handler, flags);
}

// A stack overflow leaves no stack to run a handler on; this one is kept
// for the handlers of the fatal signals.
void use_alternate_signal_stack() {
  constexpr std::size_t kBytes = std::size_t{64} * 1024;  // well above any system's minimum
  alignas(16) static char stack[kBytes];
  stack_t alternate{};
  alternate.ss_sp = stack;
  alternate.ss_size = kBytes;
  sigaltstack(&alternate, nullptr);
}

void install_signal_handlers() {
  install_handler(SIGPIPE, SIG_IGN);
  use_alternate_signal_stack();
  for (int signal_number : kFatalSignals) {
    catch_unless_ignored(signal_number, on_fatal_signal, SA_RESTART | SA_ONSTACK);
  }
  catch_unless_ignored(SIGTSTP, on_suspend, SA_RESTART);
  install_handler(SIGWINCH, on_window_change);
}

// ---- Modes ------------------------------------------------------------------

// The modes of a key read, as _getch has the keyboard.
void save_terminal_settings() {
  if (tcgetattr(STDIN_FILENO, &saved_termios) != 0) return;
  raw_termios = saved_termios;
  // Each key at once and unseen: no line to edit, no echo, and no Ctrl+V or
  // Ctrl+O taken by the terminal. ISIG stays on, so Ctrl+C, Ctrl+\ and Ctrl+Z
  // still act on the game as at any other moment.
  raw_termios.c_lflag &= ~static_cast<tcflag_t>(ECHO | ICANON | IEXTEN);
  // Enter as 13 and Ctrl+J as 10, as the keyboard sends them; Ctrl+S and
  // Ctrl+Q as keys (19 and 17), not as a stop and start of the output.
  raw_termios.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | IXON);
  // OPOST stays on: a key read changes no output, and the game's line feeds
  // still start their lines at column 0.
  // One byte is enough for a read to return, however long it waits for it.
  raw_termios.c_cc[VMIN] = 1;
  raw_termios.c_cc[VTIME] = 0;
  termios_saved = 1;
}

// Keys are read raw for one read only.
void set_raw_mode(bool on) {
  if (!termios_saved) return;
  if (on) {
    raw_mode_on = 1;
    set_termios(raw_termios);
  } else {
    leave_raw_mode();
    raw_mode_on = 0;
  }
}

// ---- Small window -----------------------------------------------------------

// The window's size in columns and rows; 0 and 0 when it is not known.
void window_size(int& columns, int& rows) {
  winsize size{};
  if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) size = winsize{};
  columns = size.ws_col;
  rows = size.ws_row;
}

// SIGWINCH blocked for as long as it lives, and the mask to wait with.
class WindowChangesHeld {
 public:
  WindowChangesHeld() {
    sigset_t change;
    sigemptyset(&change);
    sigaddset(&change, SIGWINCH);
    sigprocmask(SIG_BLOCK, &change, &before_);
    while_waiting_ = before_;
    sigdelset(&while_waiting_, SIGWINCH);
  }
  ~WindowChangesHeld() { sigprocmask(SIG_SETMASK, &before_, nullptr); }
  WindowChangesHeld(const WindowChangesHeld&) = delete;
  WindowChangesHeld& operator=(const WindowChangesHeld&) = delete;

  const sigset_t& while_waiting() const { return while_waiting_; }

 private:
  sigset_t before_;
  sigset_t while_waiting_;
};

// ---- The console: output, waits and keys ------------------------------------

// EAGAIN and EWOULDBLOCK may be the same number, or not.
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wlogical-op"
#endif
bool would_block(int error) {
  return error == EAGAIN || error == EWOULDBLOCK;
}
#if defined(__GNUC__) && !defined(__clang__)
#pragma GCC diagnostic pop
#endif

class PosixConsole : public DeviceConsole {
 public:
  PosixConsole()
      : start_ms_(posix::monotonic_ms()),
        stdin_is_terminal_(isatty(STDIN_FILENO) == 1),
        stdout_is_terminal_(isatty(STDOUT_FILENO) == 1) {
    if (stdin_is_terminal_) save_terminal_settings();
    install_signal_handlers();
  }

  ~PosixConsole() override {
    if (title_pushed) {
      output_ += escape::kPopTitle;  // with the last output, in the same write
      title_pushed = 0;
    }
    flush();
    restore_terminal();
  }

  PosixConsole(const PosixConsole&) = delete;
  PosixConsole& operator=(const PosixConsole&) = delete;

  // Each screen cycle starts here, so this is where a window too small for
  // the board holds the game back.
  void clear_screen() override {
    if (stdout_is_terminal_) wait_while_window_too_small();
    output_ += escape::kClearScreen;
  }

  void set_title(std::string_view title) override {
    if (!title_pushed) {
      output_ += escape::kPushTitle;
      title_pushed = 1;
    }
    escape::append_title(output_, title);
  }

  HANDLE std_handle(int /*which*/) override { return &output_; }

  void set_cursor_position(HANDLE /*handle*/, COORD position) override {
    escape::append_cursor_move(output_, position);
  }

  void write(std::string_view cp437) override { append_cp437_as_utf8(output_, cp437); }

  void pause_ms(int milliseconds) override {
    flush();
    if (milliseconds <= 0) return;
    timespec left{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
  }

  long clock_ms() override { return posix::monotonic_ms() - start_ms_; }

  long long calendar_seconds() override { return static_cast<long long>(time(nullptr)); }

 private:
  // ---- Small window ---------------------------------------------------------

  bool cannot_read() const { return output_failed_ || input_ended(); }

  // The notice, again after every change of size, until the board fits.
  // What the player types meanwhile is kept for the reads to come.
  void wait_while_window_too_small() {
    WindowChangesHeld changes;
    while (!cannot_read()) {
      int columns = 0;
      int rows = 0;
      window_size(columns, rows);
      if (!too_small(columns, rows)) return;
      output_ += escape::kClearScreen;
      output_ += kSmallWindowNotice;
      flush();
      if (!wait_for_resize(changes.while_waiting())) return;
    }
  }

  // Takes in what the player types until a signal comes (a change of size,
  // most likely). False once input has ended with nothing left to read: the
  // game's next read then ends it, as at any read.
  bool wait_for_resize(const sigset_t& while_waiting) {
    InputBuffer& typed = input().buffer();
    for (;;) {
      if (typed.ended() && typed.buffered() == 0) return false;
      int watched = typed.ended() ? -1 : STDIN_FILENO;
      switch (posix::wait_for_input_or_signal(watched, while_waiting)) {
        case posix::WakeUp::kInput:
          typed.read_more();
          break;
        case posix::WakeUp::kSignal:
          return true;
        case posix::WakeUp::kFailed:
          return false;
      }
    }
  }

  // ---- Output ---------------------------------------------------------------

  // Writes out all that was buffered. After a failed write nothing more is
  // written, and reads end: a player who cannot see the game cannot play it.
  bool flush() override {
    std::string_view rest = output_;
    while (!rest.empty() && !output_failed_) {
      ssize_t written = ::write(STDOUT_FILENO, rest.data(), rest.size());
      if (written > 0) {
        rest.remove_prefix(static_cast<std::size_t>(written));
      } else if (written >= 0 || !retry_write()) {
        output_failed_ = true;
      }
    }
    output_.clear();
    return !output_failed_;
  }

  static bool retry_write() {
    if (errno == EINTR) return true;
    return would_block(errno) &&
           posix::wait_until_ready(STDOUT_FILENO, posix::Direction::kWrite, -1);
  }

  // ---- Waits ----------------------------------------------------------------

  bool refill(std::string& buffer) override {
    constexpr std::size_t kChunk = std::size_t{64} * 1024;
    std::size_t kept = buffer.size();
    buffer.resize(kept + kChunk);
    for (;;) {
      ssize_t got = ::read(STDIN_FILENO, buffer.data() + kept, kChunk);
      if (got > 0) {
        buffer.resize(kept + static_cast<std::size_t>(got));
        return true;
      }
      if (got < 0 && retry_read()) continue;
      buffer.resize(kept);
      return false;  // end of file, a closed terminal (EIO), or another error
    }
  }

  static bool retry_read() {
    if (errno == EINTR) return true;
    return would_block(errno) && posix::wait_until_ready(STDIN_FILENO, posix::Direction::kRead, -1);
  }

  bool wait_for_input(int timeout_ms) override {
    return posix::wait_until_ready(STDIN_FILENO, posix::Direction::kRead, timeout_ms);
  }

  long monotonic_ms() override { return posix::monotonic_ms(); }

  // ---- Keys -----------------------------------------------------------------

  // Keys decoded from what the terminal sends, or bytes from a pipe.
  InputKind kind() const override { return {.terminal = stdin_is_terminal_, .utf8 = true}; }

  void set_key_mode(bool on) override { set_raw_mode(on); }

  long start_ms_;
  bool stdin_is_terminal_;
  bool stdout_is_terminal_;
  std::string output_;
  bool output_failed_ = false;
};

}  // namespace

Console& platform_console() {
  static PosixConsole instance;
  return instance;
}

}  // namespace torlesk
