// The real POSIX console, run in forked children whose standard input and
// output are pipes or a pseudo-terminal, judged by the bytes it writes.
#include <errno.h>
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>
#include <utility>

#include "console/console.h"
#include "console/posix_wait.h"

namespace torlesk {
namespace {

// Generous: only a broken console ever waits this long.
constexpr int kGiveUpMs = 2000;

const std::string kClear = "\x1b[H\x1b[2J\x1b[3J";
const std::string kNotice = "La finestra e' troppo piccola: servono almeno 37 colonne e 21 righe.";

// A child that has already gone must not take the test binary with it: a
// write to it fails with EPIPE instead.
class IgnoreBrokenPipes : public testing::Environment {
 public:
  void SetUp() override { signal(SIGPIPE, SIG_IGN); }
};
const testing::Environment* const kIgnoreBrokenPipes =
    testing::AddGlobalTestEnvironment(new IgnoreBrokenPipes);

// Reads from `fd` into `got` until it holds `wanted`, the writer goes away,
// or kGiveUpMs pass without a byte.
void read_until(int fd, std::string& got, std::string_view wanted = {}) {
  while (wanted.empty() || got.find(wanted) == std::string::npos) {
    pollfd readable{fd, POLLIN, 0};
    if (poll(&readable, 1, kGiveUpMs) <= 0) return;
    char chunk[4096];
    ssize_t n = read(fd, chunk, sizeof chunk);
    if (n <= 0) return;
    got.append(chunk, static_cast<std::size_t>(n));
  }
}

// False, with errno set, when a write fails.
bool write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n <= 0) return false;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
  return true;
}

// A forked child the test owns: killed and reaped on every way out of the
// test, a failed assertion included.
class Child {
 public:
  explicit Child(pid_t pid) : pid_(pid) {}
  Child(Child&& other) noexcept : pid_(std::exchange(other.pid_, -1)) {}
  Child& operator=(Child&&) = delete;
  ~Child() {
    if (pid_ > 0) kill_and_reap();
  }

  void signal(int signal_number) const { kill(pid_, signal_number); }

  // How the child ended; one still running at the deadline is killed.
  int wait() {
    int status = 0;
    for (int waited_ms = 0; pid_ > 0; waited_ms += kPollMs) {
      if (waitpid(pid_, &status, WNOHANG) == pid_) {
        pid_ = -1;
      } else if (waited_ms >= kDeadlineMs) {
        ADD_FAILURE() << "the child still ran after " << kDeadlineMs << " ms";
        status = kill_and_reap();
      } else {
        usleep(kPollMs * 1000);
      }
    }
    return status;
  }

 private:
  static constexpr int kPollMs = 5;
  static constexpr int kDeadlineMs = 10 * kGiveUpMs;

  int kill_and_reap() {
    int status = 0;
    kill(pid_, SIGKILL);
    waitpid(pid_, &status, 0);
    pid_ = -1;
    return status;
  }

  pid_t pid_;
};

// A descriptor closed with the test, however it ends.
class Fd {
 public:
  explicit Fd(int fd) : fd_(fd) {}
  Fd(Fd&& other) noexcept : fd_(std::exchange(other.fd_, -1)) {}
  Fd& operator=(Fd&&) = delete;
  ~Fd() { close(); }
  operator int() const { return fd_; }
  void close() {
    if (fd_ >= 0) ::close(fd_);
    fd_ = -1;
  }

 private:
  int fd_;
};

int wait_for_child(Child& child) {
  return child.wait();
}

void put_key(int key) {
  put_number(key);
  put(' ');
}

// In a fresh child: SIGPIPE as a shell leaves it, no core files, then the
// game on platform_console(). The console's destructor makes the game's
// last write, as at the game's exit; the child then leaves through _exit,
// since the parent's atexit handlers and static objects are not its own.
[[noreturn]] void run_game_in_child(const std::function<int()>& game) {
  signal(SIGPIPE, SIG_DFL);
  rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  use_console(platform_console());
  int code = game();
  platform_console().~Console();
  _exit(code);
}

// What the parent's stdio holds must not be written twice.
pid_t fork_flushed() {
  std::fflush(nullptr);
  return fork();
}

// Runs `game` in a child, standard input and output being pipes.
struct PipeRun {
  Child child;
  Fd to_stdin;
  Fd from_stdout;
};

PipeRun start_on_pipes(const std::function<int()>& game, bool stdout_reader_closed = false) {
  int input[2];
  int output[2];
  if (pipe(input) != 0 || pipe(output) != 0) std::abort();
  if (stdout_reader_closed) close(output[0]);
  pid_t child = fork_flushed();
  if (child == 0) {
    dup2(input[0], STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    close(input[0]);
    close(input[1]);
    close(output[1]);
    if (!stdout_reader_closed) close(output[0]);
    run_game_in_child(game);
  }
  close(input[0]);
  close(output[1]);
  return {Child(child), Fd(input[1]), Fd(stdout_reader_closed ? -1 : output[0])};
}

TEST(PosixConsole, ScreenGoesOutTranslatedBeforeTheRead) {
  PipeRun run = start_on_pipes([] {
    set_title("Torlesk \x85");
    clear_screen();
    put("\xc9\xcd\xbb");
    set_cursor_position(get_std_handle(STD_OUTPUT_HANDLE), COORD{2, 4});
    std::string word;
    read_word(word);
    put(word);
    return 0;
  });
  const std::string screen = "\x1b[22;0t\x1b]0;Torlesk à\x07" + kClear + "╔═╗\x1b[5;3H";
  std::string got;
  read_until(run.from_stdout, got, screen);
  EXPECT_EQ(got, screen) << "the screen must be out while the game waits for the word";
  EXPECT_TRUE(write_all(run.to_stdin, "città\n"));
  run.to_stdin.close();
  read_until(run.from_stdout, got);
  EXPECT_EQ(got, screen + "città" + "\x1b[23;0t");
  EXPECT_EQ(wait_for_child(run.child), 0);
}

// A key read on a pipe takes one byte, its discard the rest of that line,
// and the line feed that ends a line is Enter.
TEST(PosixConsole, PipedWordsDiscardsAndKeys) {
  PipeRun run = start_on_pipes([] {
    std::string word;
    while (read_word(word)) {
      put(word + " ");
      discard_pending_input();
      if (word == "B2") break;
    }
    for (int i = 0; i < 3; ++i) {
      put_key(read_key());
      discard_pending_input();
    }
    for (int i = 0; i < 6; ++i) put_key(read_key());
    put(read_word(word) ? "word" : "no word");
    put(input_ended() ? " ended" : " not ended");
    return 0;
  });
  EXPECT_TRUE(write_all(run.to_stdin, "A1 junk\nB2\nyes\n\nz\n\x1b[A\xc3\xa0\n"));
  run.to_stdin.close();
  std::string got;
  read_until(run.from_stdout, got);
  EXPECT_EQ(got, "A1 B2 121 13 122 27 91 65 195 160 13 no word ended");
  EXPECT_EQ(wait_for_child(run.child), 0);
}

TEST(PosixConsole, FailedWriteEndsInput) {
  PipeRun run = start_on_pipes(
      [] {
        put("Il tuo turno");
        std::string word;
        int faults = 0;
        if (read_word(word)) faults |= 1;
        if (read_key() != END_OF_INPUT) faults |= 2;
        if (!input_ended()) faults |= 4;
        return faults;
      },
      true);
  // The child may be gone before the input reaches it.
  if (!write_all(run.to_stdin, "A1\nx")) {
    EXPECT_EQ(errno, EPIPE) << strerror(errno);
  }
  run.to_stdin.close();
  int status = wait_for_child(run.child);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A child on a pseudo-terminal of the given size (0 by 0: none reported);
// the parent plays the player at the master.
struct TerminalRun {
  Child child;
  Fd master;
};

TerminalRun start_on_terminal(const std::function<int()>& game, winsize size = {}) {
  int master = -1;
  std::fflush(nullptr);
  pid_t child = forkpty(&master, nullptr, nullptr, &size);
  if (child < 0) std::abort();
  if (child == 0) run_game_in_child(game);
  return {Child(child), Fd(master)};
}

bool in_line_mode(int master) {
  termios settings{};
  tcgetattr(master, &settings);
  return (settings.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO) && (settings.c_iflag & IXON);
}

bool in_raw_mode(int master) {
  termios settings{};
  tcgetattr(master, &settings);
  return (settings.c_lflag & (ICANON | ECHO)) == 0 && (settings.c_lflag & ISIG) != 0 &&
         (settings.c_iflag & IXON) == 0;
}

TEST(PosixConsole, RawKeysOnATerminalThenLineModeAgain) {
  TerminalRun run = start_on_terminal([] {
    put("tasto? ");
    for (int i = 0; i < 8; ++i) put_key(read_key());
    put("parola? ");
    std::string word;
    read_word(word);
    put("[" + word + "]");
    return 0;
  });
  std::string got;
  read_until(run.master, got, "tasto? ");
  EXPECT_TRUE(in_raw_mode(run.master));
  // Ctrl+S and Ctrl+Q, then the last Escape alone: 50 ms, then 27.
  EXPECT_TRUE(write_all(run.master, "\x1b[1;5A\x1bx\x7f\x13\x11\x1b"));
  read_until(run.master, got, "parola? ");
  EXPECT_TRUE(in_line_mode(run.master));
  EXPECT_TRUE(write_all(run.master, "ok\n"));
  read_until(run.master, got, "]");
  EXPECT_EQ(got, "tasto? 224 72 27 120 8 19 17 27 parola? ok\r\n[ok]");
  EXPECT_EQ(wait_for_child(run.child), 0);
}

// Keys typed in one burst, as a paste or a slow link brings them, each
// read with the discard that follows a key read; then a word read with
// its discard of the rest of the line.
TEST(PosixConsole, KeysTypedAheadSurviveTheDiscard) {
  TerminalRun run = start_on_terminal([] {
    put("tasti? ");
    for (int i = 0; i < 6; ++i) {
      put_key(read_key());
      discard_pending_input();
    }
    std::string word;
    for (int i = 0; i < 2; ++i) {
      put("parola? ");
      read_word(word);
      discard_pending_input();
      put("[" + word + "]");
    }
    return 0;
  });
  std::string got;
  read_until(run.master, got, "tasti? ");
  // An arrow's two codes, then Alt+x as Escape and x.
  EXPECT_TRUE(write_all(run.master, "tor\x1b[A\x1bx"));
  read_until(run.master, got, "parola? ");
  EXPECT_TRUE(write_all(run.master, "A1 junk\n"));
  read_until(run.master, got, "[xA1]parola? ");
  EXPECT_TRUE(write_all(run.master, "B2\n"));
  read_until(run.master, got, "[B2]");
  EXPECT_EQ(got, "tasti? 116 111 114 224 72 27 parola? A1 junk\r\n[xA1]parola? B2\r\n[B2]");
  EXPECT_EQ(wait_for_child(run.child), 0);
}

void resize(int master, unsigned short columns, unsigned short rows) {
  winsize size{};
  size.ws_col = columns;
  size.ws_row = rows;
  ioctl(master, TIOCSWINSZ, &size);
}

int clear_then_wait_for_a_word() {
  clear_screen();
  put("tabellone ");
  std::string word;
  put(read_word(word) ? "[" + word + "]" : "fine");
  return 0;
}

// The notice after every change of size while the board does not fit,
// the typed line kept; then the screen cycle goes on.
TEST(PosixConsole, WindowTooSmallWaitsUntilTheBoardFits) {
  TerminalRun run = start_on_terminal(clear_then_wait_for_a_word, {15, 80, 0, 0});
  std::string got;
  read_until(run.master, got, kNotice);
  resize(run.master, 36, 30);
  read_until(run.master, got, kNotice + kClear + kNotice);
  EXPECT_TRUE(write_all(run.master, "A1\n"));
  read_until(run.master, got, "A1\r\n");
  resize(run.master, 37, 21);
  read_until(run.master, got, "]");
  EXPECT_EQ(got, kClear + kNotice + kClear + kNotice + "A1\r\n" + kClear + "tabellone [A1]");
  EXPECT_EQ(wait_for_child(run.child), 0);
}

TEST(PosixConsole, WindowOfUnknownOrLargeEnoughSizeDrawsAtOnce) {
  const winsize sizes[] = {{0, 0, 0, 0}, {21, 37, 0, 0}, {0, 20, 0, 0}};
  for (const winsize& size : sizes) {
    SCOPED_TRACE(std::to_string(size.ws_col) + "x" + std::to_string(size.ws_row));
    TerminalRun run = start_on_terminal(clear_then_wait_for_a_word, size);
    std::string got;
    read_until(run.master, got, "tabellone ");
    EXPECT_EQ(got, kClear + "tabellone ");
    EXPECT_TRUE(write_all(run.master, "B2\n"));
    read_until(run.master, got, "]");
    EXPECT_EQ(wait_for_child(run.child), 0);
  }
}

// Standard input a pipe, standard output a small terminal: the end of
// input ends the wait, and the game's next read finds it.
TEST(PosixConsole, EndOfInputEndsTheWaitOfASmallWindow) {
  int input[2];
  int master_end = -1;
  int terminal = -1;
  winsize small{10, 30, 0, 0};
  ASSERT_EQ(pipe(input), 0);
  ASSERT_EQ(openpty(&master_end, &terminal, nullptr, nullptr, &small), 0);
  Fd master(master_end);
  Fd to_stdin(input[1]);
  pid_t pid = fork_flushed();
  if (pid == 0) {
    dup2(input[0], STDIN_FILENO);
    dup2(terminal, STDOUT_FILENO);
    close(input[1]);
    close(master_end);
    run_game_in_child(clear_then_wait_for_a_word);
  }
  Child child(pid);
  close(input[0]);
  close(terminal);
  std::string got;
  read_until(master, got, kNotice);
  to_stdin.close();
  read_until(master, got, "tabellone fine");
  EXPECT_EQ(got, kClear + kNotice + kClear + "tabellone fine");
  EXPECT_EQ(wait_for_child(child), 0);
}

volatile bool keep_recursing = true;

// Uses up the stack, as a runaway recursion would.
int overflow_stack(int depth) {
  volatile char frame[4096];
  frame[0] = static_cast<char>(depth);
  if (!keep_recursing) return frame[0];
  return overflow_stack(depth + 1) + frame[0];
}

extern "C" void on_overflow_request(int /*signal_number*/) {
  overflow_stack(0);
}

struct FatalSignal {
  int sent;
  int ends_the_game;
};

TEST(PosixConsole, FatalSignalDuringKeyReadRestoresTerminal) {
  // SIGUSR1 stands for a stack overflow: its handler runs out of stack.
  const FatalSignal signals[] = {
      {SIGINT, SIGINT},   {SIGTERM, SIGTERM}, {SIGHUP, SIGHUP}, {SIGQUIT, SIGQUIT},
      {SIGABRT, SIGABRT}, {SIGSEGV, SIGSEGV}, {SIGBUS, SIGBUS}, {SIGFPE, SIGFPE},
      {SIGILL, SIGILL},   {SIGUSR1, SIGSEGV},
  };
  for (const FatalSignal& fatal : signals) {
    SCOPED_TRACE(strsignal(fatal.sent));
    TerminalRun run = start_on_terminal([] {
      signal(SIGUSR1, on_overflow_request);
      set_title("Torlesk");
      read_key();
      return 0;
    });
    std::string got;
    read_until(run.master, got, "\x07");
    ASSERT_TRUE(in_raw_mode(run.master));
    run.child.signal(fatal.sent);
    int status = wait_for_child(run.child);
    read_until(run.master, got);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == fatal.ends_the_game)
        << "status " << status;
    EXPECT_TRUE(in_line_mode(run.master));
    EXPECT_EQ(got, "\x1b[22;0t\x1b]0;Torlesk\x07\x1b[23;0t");
  }
}

// A shell running the game in the background ignores these for it.
TEST(PosixConsole, SignalIgnoredAtTheStartStaysIgnored) {
  struct sigaction ignore{};
  struct sigaction interrupt_before{};
  struct sigaction quit_before{};
  ignore.sa_handler = SIG_IGN;
  sigaction(SIGINT, &ignore, &interrupt_before);
  sigaction(SIGQUIT, &ignore, &quit_before);
  TerminalRun run = start_on_terminal([] {
    put("tasto? ");
    put_key(read_key());
    return 0;
  });
  sigaction(SIGINT, &interrupt_before, nullptr);
  sigaction(SIGQUIT, &quit_before, nullptr);
  std::string got;
  read_until(run.master, got, "tasto? ");
  ASSERT_TRUE(in_raw_mode(run.master));
  run.child.signal(SIGINT);
  run.child.signal(SIGQUIT);
  EXPECT_TRUE(write_all(run.master, "x"));
  read_until(run.master, got);
  EXPECT_EQ(got, "tasto? 120 ");
  int status = wait_for_child(run.child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
}

// The waiting helper, in this process, on a pseudo-terminal.
class TerminalWait : public testing::Test {
 protected:
  void SetUp() override { ASSERT_EQ(openpty(&master, &terminal, nullptr, nullptr, nullptr), 0); }
  void TearDown() override {
    if (master >= 0) close(master);
    close(terminal);
  }
  int master = -1;
  int terminal = -1;
};

TEST_F(TerminalWait, ReadyOnlyForWhatTheTerminalCanDo) {
  using posix::Direction;
  EXPECT_FALSE(posix::wait_until_ready(terminal, Direction::kRead, 20)) << "nothing was typed";
  EXPECT_TRUE(posix::wait_until_ready(terminal, Direction::kWrite, 0));
  ASSERT_TRUE(write_all(master, "x\n"));
  EXPECT_TRUE(posix::wait_until_ready(terminal, Direction::kRead, kGiveUpMs));
  int closed = dup(terminal);
  close(closed);
  EXPECT_FALSE(posix::wait_until_ready(closed, Direction::kRead, kGiveUpMs))
      << "a closed descriptor is no input";
  close(master);
  master = -1;
  EXPECT_TRUE(posix::wait_until_ready(terminal, Direction::kRead, kGiveUpMs))
      << "a hung-up terminal has its end of input to read";
}

extern "C" void on_test_signal(int /*signal_number*/) {}

TEST_F(TerminalWait, InputOrASignalUnblockedForTheWait) {
  struct sigaction action{};
  struct sigaction before{};
  action.sa_handler = on_test_signal;
  sigaction(SIGUSR2, &action, &before);
  sigset_t usr2;
  sigset_t outside;
  sigemptyset(&usr2);
  sigaddset(&usr2, SIGUSR2);
  sigprocmask(SIG_BLOCK, &usr2, &outside);
  sigset_t during = outside;
  sigdelset(&during, SIGUSR2);

  raise(SIGUSR2);  // held until the wait
  EXPECT_EQ(posix::wait_for_input_or_signal(terminal, during), posix::WakeUp::kSignal);
  ASSERT_TRUE(write_all(master, "x\n"));
  EXPECT_EQ(posix::wait_for_input_or_signal(terminal, during), posix::WakeUp::kInput);
  raise(SIGUSR2);
  EXPECT_EQ(posix::wait_for_input_or_signal(-1, during), posix::WakeUp::kSignal);

  sigprocmask(SIG_SETMASK, &outside, nullptr);
  sigaction(SIGUSR2, &before, nullptr);
}

}  // namespace
}  // namespace torlesk
