// The POSIX terminal (or pipes and files) below the VT console of
// console/vt_console.h: what is the terminal's own, from the bottom up: the
// restore that signal handlers may run, the terminal's modes, then the
// device with its bytes out and in, its window and its waits.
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
#include "console/escape_sequences.h"
#include "console/posix_wait.h"
#include "console/vt_console.h"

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

// Raw from a key read to the next word read, pause or exit.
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

// ---- The terminal ------------------------------------------------------------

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

// SIGWINCH comes only in the wait of a window too small, whose mask lets
// it in: it cannot slip in between a look at the size and that wait.
// Returns the mask to wait with.
sigset_t hold_window_changes() {
  sigset_t change;
  sigemptyset(&change);
  sigaddset(&change, SIGWINCH);
  sigset_t while_waiting;
  sigprocmask(SIG_BLOCK, &change, &while_waiting);
  sigdelset(&while_waiting, SIGWINCH);
  return while_waiting;
}

bool retry(posix::Direction direction, int fd) {
  if (errno == EINTR) return true;
  return would_block(errno) && posix::wait_until_ready(fd, direction, -1);
}

class PosixTerminal : public VtDevice {
 public:
  PosixTerminal()
      : stdin_is_terminal_(isatty(STDIN_FILENO) == 1),
        stdout_is_terminal_(isatty(STDOUT_FILENO) == 1) {
    if (stdin_is_terminal_) save_terminal_settings();
    install_signal_handlers();
  }

  ~PosixTerminal() override {
    title_pushed = 0;  // popped with the console's last output
    restore_terminal();
  }

  PosixTerminal(const PosixTerminal&) = delete;
  PosixTerminal& operator=(const PosixTerminal&) = delete;

  // Keys decoded from what the terminal sends, or bytes from a pipe.
  InputKind input_kind() const override {
    return {.whole_lines = stdin_is_terminal_, .utf8 = true};
  }

  bool send(std::string_view bytes) override {
    while (!bytes.empty()) {
      ssize_t written = ::write(STDOUT_FILENO, bytes.data(), bytes.size());
      if (written > 0) {
        bytes.remove_prefix(static_cast<std::size_t>(written));
      } else if (written == 0 || !retry(posix::Direction::kWrite, STDOUT_FILENO)) {
        return false;
      }
    }
    return true;
  }

  bool receive(std::string& buffer) override {
    constexpr std::size_t kChunk = std::size_t{64} * 1024;
    std::size_t kept = buffer.size();
    buffer.resize(kept + kChunk);
    for (;;) {
      ssize_t got = ::read(STDIN_FILENO, buffer.data() + kept, kChunk);
      if (got > 0) {
        buffer.resize(kept + static_cast<std::size_t>(got));
        return true;
      }
      if (got < 0 && retry(posix::Direction::kRead, STDIN_FILENO)) continue;
      buffer.resize(kept);
      return false;  // end of file, a closed terminal (EIO), or another error
    }
  }

  bool wait_for_input(int timeout_ms) override {
    return posix::wait_until_ready(STDIN_FILENO, posix::Direction::kRead, timeout_ms);
  }

  long monotonic_ms() override { return steady_ms(); }

  void set_key_mode(bool on) override { set_raw_mode(on); }

  WindowSize window_size() override {
    winsize size{};
    if (!stdout_is_terminal_ || ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) != 0) return {};
    return {size.ws_col, size.ws_row};
  }

  WakeUp wait_for_resize(bool for_input) override {
    switch (posix::wait_for_input_or_signal(for_input ? STDIN_FILENO : -1, while_waiting_)) {
      case posix::WakeUp::kInput:
        return WakeUp::kInput;
      case posix::WakeUp::kSignal:
        return WakeUp::kResized;
      case posix::WakeUp::kFailed:
        break;
    }
    return WakeUp::kFailed;
  }

  void sleep_ms(int milliseconds) override {
    timespec left{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
  }

  bool keep_player_title() override {
    title_pushed = 1;
    return true;
  }

 private:
  bool stdin_is_terminal_;
  bool stdout_is_terminal_;
  sigset_t while_waiting_ = hold_window_changes();
};

// The device first, so that the console's last output goes out before the
// terminal's modes come back.
struct PosixConsole {
  PosixTerminal terminal;
  VtConsole console{terminal};
};

}  // namespace

Console& platform_console() {
  static PosixConsole instance;
  return instance.console;
}

}  // namespace torlesk
