// The real POSIX console, run in forked children whose standard input and
// output are pipes or a pseudo-terminal, judged by the bytes it writes.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <cstring>
#include <functional>
#include <string>

#include "console/console.h"

namespace torlesk {
namespace {

// Generous: only a broken console ever waits this long.
constexpr int kGiveUpMs = 2000;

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

void write_all(int fd, std::string_view bytes) {
  while (!bytes.empty()) {
    ssize_t n = write(fd, bytes.data(), bytes.size());
    if (n <= 0) return;
    bytes.remove_prefix(static_cast<std::size_t>(n));
  }
}

int wait_for_child(pid_t child) {
  int status = 0;
  waitpid(child, &status, 0);
  return status;
}

void put_key(int key) {
  put_number(key);
  put(' ');
}

// Runs `game` in a child on platform_console(), standard input and output
// being pipes; the child leaves through exit(), as the game does.
struct PipeRun {
  pid_t child;
  int to_stdin;
  int from_stdout;
};

PipeRun start_on_pipes(const std::function<int()>& game, bool stdout_reader_closed = false) {
  int input[2];
  int output[2];
  if (pipe(input) != 0 || pipe(output) != 0) std::abort();
  if (stdout_reader_closed) close(output[0]);
  pid_t child = fork();
  if (child == 0) {
    dup2(input[0], STDIN_FILENO);
    dup2(output[1], STDOUT_FILENO);
    close(input[0]);
    close(input[1]);
    close(output[1]);
    if (!stdout_reader_closed) close(output[0]);
    use_console(platform_console());
    std::exit(game());
  }
  close(input[0]);
  close(output[1]);
  return {child, input[1], stdout_reader_closed ? -1 : output[0]};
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
  const std::string screen = "\x1b[22;0t\x1b]0;Torlesk à\x07\x1b[H\x1b[2J\x1b[3J╔═╗\x1b[5;3H";
  std::string got;
  read_until(run.from_stdout, got, screen);
  EXPECT_EQ(got, screen) << "the screen must be out while the game waits for the word";
  write_all(run.to_stdin, "città\n");
  close(run.to_stdin);
  read_until(run.from_stdout, got);
  EXPECT_EQ(got, screen + "città" + "\x1b[23;0t");
  EXPECT_EQ(wait_for_child(run.child), 0);
}

TEST(PosixConsole, PipedWordsDiscardsAndRawKeys) {
  PipeRun run = start_on_pipes([] {
    std::string word;
    while (read_word(word)) {
      put(word + " ");
      discard_pending_input();
      if (word == "B2") break;
    }
    for (int i = 0; i < 5; ++i) put_key(read_key());
    put(read_word(word) ? "word" : "no word");
    put(input_ended() ? " ended" : " not ended");
    return 0;
  });
  write_all(run.to_stdin, "A1 junk\nB2\n\x1b[A\xc3\xa0");
  close(run.to_stdin);
  std::string got;
  read_until(run.from_stdout, got);
  EXPECT_EQ(got, "A1 B2 27 91 65 195 160 no word ended");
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
  write_all(run.to_stdin, "A1\nx");
  close(run.to_stdin);
  int status = wait_for_child(run.child);
  ASSERT_TRUE(WIFEXITED(status)) << "killed by signal " << WTERMSIG(status);
  EXPECT_EQ(WEXITSTATUS(status), 0);
}

// A child on a pseudo-terminal; the parent plays the player at the master.
struct TerminalRun {
  pid_t child;
  int master;
};

TerminalRun start_on_terminal(const std::function<int()>& game) {
  int master = -1;
  pid_t child = forkpty(&master, nullptr, nullptr, nullptr);
  if (child < 0) std::abort();
  if (child == 0) {
    use_console(platform_console());
    std::exit(game());
  }
  return {child, master};
}

bool in_line_mode(int master) {
  termios settings{};
  tcgetattr(master, &settings);
  return (settings.c_lflag & (ICANON | ECHO)) == (ICANON | ECHO);
}

bool in_raw_mode(int master) {
  termios settings{};
  tcgetattr(master, &settings);
  return (settings.c_lflag & (ICANON | ECHO)) == 0 && (settings.c_lflag & ISIG) != 0;
}

TEST(PosixConsole, RawKeysOnATerminalThenLineModeAgain) {
  TerminalRun run = start_on_terminal([] {
    put("tasto? ");
    for (int i = 0; i < 6; ++i) put_key(read_key());
    put("parola? ");
    std::string word;
    read_word(word);
    put("[" + word + "]");
    return 0;
  });
  std::string got;
  read_until(run.master, got, "tasto? ");
  EXPECT_TRUE(in_raw_mode(run.master));
  write_all(run.master, "\x1b[1;5A\x1bx\x7f\x1b");  // the last Escape alone: 50 ms, then 27
  read_until(run.master, got, "parola? ");
  EXPECT_TRUE(in_line_mode(run.master));
  write_all(run.master, "ok\n");
  read_until(run.master, got, "]");
  EXPECT_EQ(got, "tasto? 224 72 27 120 8 27 parola? ok\r\n[ok]");
  EXPECT_EQ(wait_for_child(run.child), 0);
  close(run.master);
}

TEST(PosixConsole, SignalDuringKeyReadRestoresTerminal) {
  for (int signal_number : {SIGINT, SIGTERM, SIGHUP}) {
    SCOPED_TRACE(strsignal(signal_number));
    TerminalRun run = start_on_terminal([] {
      set_title("Torlesk");
      read_key();
      return 0;
    });
    std::string got;
    read_until(run.master, got, "\x07");
    ASSERT_TRUE(in_raw_mode(run.master));
    kill(run.child, signal_number);
    int status = wait_for_child(run.child);
    read_until(run.master, got);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal_number);
    EXPECT_TRUE(in_line_mode(run.master));
    EXPECT_EQ(got, "\x1b[22;0t\x1b]0;Torlesk\x07\x1b[23;0t");
    close(run.master);
  }
}

}  // namespace
}  // namespace torlesk
