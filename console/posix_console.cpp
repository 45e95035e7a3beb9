// The console on a POSIX terminal (or on pipes and files). It writes the
// escape sequences of console/escape_sequences.h and no others.
#include <errno.h>
#include <poll.h>
#include <signal.h>
#include <termios.h>
#include <time.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <string>
#include <string_view>
#include <utility>

#include "console/console.h"
#include "console/cp437.h"
#include "console/escape_sequences.h"
#include "console/input_buffer.h"
#include "console/key_decoder.h"

namespace torlesk {

namespace {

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

void install_handler(int signal_number, void (*handler)(int)) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  action.sa_flags = SA_RESTART;
  sigaction(signal_number, &action, nullptr);
}

extern "C" void on_fatal_signal(int signal_number) {
  restore_terminal();
  install_handler(signal_number, SIG_DFL);
  raise(signal_number);  // delivered, with the default action, once this returns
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

// A signal the player's shell already ignores (nohup, a background job)
// stays ignored.
void catch_unless_ignored(int signal_number, void (*handler)(int)) {
  struct sigaction current {};
  sigaction(signal_number, nullptr, &current);
  if (current.sa_handler != SIG_IGN) install_handler(signal_number, handler);
}

void install_signal_handlers() {
  install_handler(SIGPIPE, SIG_IGN);
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    catch_unless_ignored(signal_number, on_fatal_signal);
  }
  catch_unless_ignored(SIGTSTP, on_suspend);
}

void save_terminal_settings() {
  if (tcgetattr(STDIN_FILENO, &saved_termios) != 0) return;
  raw_termios = saved_termios;
  raw_termios.c_lflag &= ~(ECHO | ICANON | IEXTEN);
  raw_termios.c_iflag &= ~(ICRNL | INLCR | IGNCR);
  raw_termios.c_cc[VMIN] = 1;
  raw_termios.c_cc[VTIME] = 0;
  termios_saved = 1;
}

// Keys are read without echo or line editing, for one read only; Ctrl+C
// still interrupts.
class RawMode {
 public:
  RawMode() {
    if (!termios_saved) return;
    raw_mode_on = 1;
    set_termios(raw_termios);
  }
  ~RawMode() {
    leave_raw_mode();
    raw_mode_on = 0;
  }
  RawMode(const RawMode&) = delete;
  RawMode& operator=(const RawMode&) = delete;
};

long monotonic_ms() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<long>(now.tv_sec) * 1000 + now.tv_nsec / 1000000;
}

// Waits for `events` on `fd` up to `timeout_ms` (-1: no limit). False when
// the time ran out or poll itself failed.
bool wait_for(int fd, short events, int timeout_ms) {
  long deadline = monotonic_ms() + timeout_ms;
  for (;;) {
    pollfd watched{fd, events, 0};
    int ready = poll(&watched, 1, timeout_ms);
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
    if (timeout_ms >= 0) timeout_ms = static_cast<int>(std::max(0L, deadline - monotonic_ms()));
  }
}

class StdinSource : public InputSource {
 public:
  bool refill(std::string& buffer) override {
    constexpr std::size_t kChunk = 64 * 1024;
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

 private:
  static bool retry_read() {
    if (errno == EINTR) return true;
    return (errno == EAGAIN || errno == EWOULDBLOCK) && wait_for(STDIN_FILENO, POLLIN, -1);
  }
};

class PosixConsole : public Console {
 public:
  PosixConsole()
      : start_ms_(monotonic_ms()), stdin_is_terminal_(isatty(STDIN_FILENO) == 1), input_(source_) {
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

  void clear_screen() override { output_ += escape::kClearScreen; }

  void set_title(std::string_view title) override {
    if (!title_pushed) {
      output_ += escape::kPushTitle;
      title_pushed = 1;
    }
    std::string utf8;
    append_cp437_as_utf8(utf8, title);
    escape::append_title(output_, utf8);
  }

  HANDLE std_handle(int) override { return &output_; }

  void set_cursor_position(HANDLE, COORD position) override {
    escape::append_cursor_move(output_, position);
  }

  void write(std::string_view cp437) override { append_cp437_as_utf8(output_, cp437); }

  bool read_word(std::string& word) override {
    flush();
    word.clear();
    std::string raw;
    if (cannot_read() || !input_.read_word(raw)) return end_of_input();
    word = utf8_to_cp437(raw);
    return true;
  }

  void discard_pending_input() override {
    input_.discard_line(!stdin_is_terminal_);
    if (stdin_is_terminal_) key_bytes_.clear();  // the rest of keys typed ahead
  }

  int read_key() override {
    if (pending_code_ >= 0) return std::exchange(pending_code_, -1);  // second code of a key
    if (!stdin_is_terminal_) return read_raw_byte();
    RawMode raw;  // before the flush, so a key pressed at the prompt is not echoed
    flush();
    return read_terminal_key();
  }

  void pause_ms(int milliseconds) override {
    flush();
    if (milliseconds <= 0) return;
    timespec left{milliseconds / 1000, (milliseconds % 1000) * 1000000L};
    while (nanosleep(&left, &left) != 0 && errno == EINTR) {
    }
  }

  long clock_ms() override { return monotonic_ms() - start_ms_; }

  long long calendar_seconds() override { return static_cast<long long>(time(nullptr)); }

  bool input_ended() const override { return input_ended_; }

 private:
  // Writes out all that was buffered. After a failed write nothing more is
  // written, and reads end: a player who cannot see the game cannot play it.
  void flush() {
    std::string_view rest = output_;
    while (!rest.empty() && !output_failed_) {
      ssize_t written = ::write(STDOUT_FILENO, rest.data(), rest.size());
      if (written > 0) {
        rest.remove_prefix(static_cast<std::size_t>(written));
      } else if (!(written < 0 && retry_write())) {
        output_failed_ = true;
      }
    }
    output_.clear();
  }

  static bool retry_write() {
    if (errno == EINTR) return true;
    return (errno == EAGAIN || errno == EWOULDBLOCK) && wait_for(STDOUT_FILENO, POLLOUT, -1);
  }

  bool cannot_read() const { return output_failed_ || input_ended_; }

  bool end_of_input() {
    input_ended_ = true;
    return false;
  }

  int read_raw_byte() {
    flush();
    int byte = cannot_read() ? -1 : input_.read_byte();
    if (byte < 0) end_of_input();
    return byte < 0 ? END_OF_INPUT : byte;
  }

  // Reads until the bytes make a key; ignored sequences are skipped.
  int read_terminal_key() {
    for (;;) {
      if (key_bytes_.empty() && !take_key_byte(-1)) {
        end_of_input();
        return END_OF_INPUT;
      }
      DecodedKey decoded = decode_key(key_bytes_, ms_since_last_byte());
      if (decoded.status == DecodedKey::Status::kNeedMore) {
        int wait_ms = kEscapeTimeoutMs - ms_since_last_byte();
        if (!take_key_byte(std::max(0, wait_ms))) sequence_timed_out_ = true;
        continue;
      }
      key_bytes_.erase(0, decoded.consumed);
      sequence_timed_out_ = false;
      if (decoded.status == DecodedKey::Status::kIgnored) continue;
      if (decoded.count == 2) pending_code_ = decoded.codes[1];
      return decoded.codes[0];
    }
  }

  int ms_since_last_byte() const {
    if (sequence_timed_out_) return kEscapeTimeoutMs;
    return static_cast<int>(std::min<long>(monotonic_ms() - last_byte_ms_, kEscapeTimeoutMs));
  }

  // One more byte of the key, waiting up to `timeout_ms` (-1: no limit) for
  // it. False when none came in time or input ended.
  bool take_key_byte(int timeout_ms) {
    if (cannot_read()) return false;
    bool ready =
        input_.buffered() > 0 || timeout_ms < 0 || wait_for(STDIN_FILENO, POLLIN, timeout_ms);
    if (!ready) return false;
    int byte = input_.read_byte();
    if (byte < 0) return end_of_input();
    key_bytes_.push_back(static_cast<char>(byte));
    last_byte_ms_ = monotonic_ms();
    return true;
  }

  long start_ms_;
  bool stdin_is_terminal_;
  StdinSource source_;
  InputBuffer input_;
  std::string output_;
  std::string key_bytes_;
  long last_byte_ms_ = 0;
  bool sequence_timed_out_ = false;
  int pending_code_ = -1;
  bool output_failed_ = false;
  bool input_ended_ = false;
};

}  // namespace

Console& platform_console() {
  static PosixConsole instance;
  return instance;
}

}  // namespace torlesk
