// The built game with nowhere to write: standard output a pipe nobody reads,
// or closed before the start. A player who cannot see the game cannot play
// it, so the game ends at once with exit code 0, however much input waits.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <string>
#include <string_view>
#include <thread>

#include "player.h"

namespace torlesk::e2e {
namespace {

using Clock = std::chrono::steady_clock;

// Far more than a game that ends at its first flush needs, even under a
// sanitizer; less than one burns that spins on the failed write before it
// gives up.
constexpr double kCpuSecondsAllowed = 0.5;

// A fleet and its confirmation: with output working, the battle would start
// and wait for a shot, since the input never ends.
constexpr std::string_view kMoves = "A1\nB2\nC3\nD4\nE5\nF6\nG7\nH8\nI9\nA9\nS\n";

enum class Output { kPipeWithoutReader, kClosed };
enum class Input { kPipeWithMoves, kSilentPipe, kTerminalWithMoves };

// The game's standard input, kept open by the test for the whole run so
// that only the lost output can end the game.
struct OpenInput {
  int game_end = -1;
  int test_end = -1;
};

OpenInput open_input(Input input) {
  int ends[2] = {-1, -1};
  if (input == Input::kTerminalWithMoves) {
    if (openpty(&ends[1], &ends[0], nullptr, nullptr, nullptr) != 0) return {};
    fcntl(ends[0], F_SETFD, FD_CLOEXEC);
    fcntl(ends[1], F_SETFD, FD_CLOEXEC);
  } else if (pipe2(ends, O_CLOEXEC) != 0) {
    return {};
  }
  if (input != Input::kSilentPipe) {
    if (write(ends[1], kMoves.data(), kMoves.size()) != static_cast<ssize_t>(kMoves.size())) {
      ADD_FAILURE() << "the moves did not fit in the game's input";
    }
  }
  return {ends[0], ends[1]};
}

// A pipe's write end whose read end is already closed, or -1 for none at all.
int open_output(Output output) {
  if (output == Output::kClosed) return -1;
  int ends[2];
  if (pipe2(ends, O_CLOEXEC) != 0) return -1;
  close(ends[0]);
  return ends[1];
}

[[noreturn]] void run_in_child(int input, int output) {
  dup2(input, STDIN_FILENO);
  if (isatty(STDIN_FILENO) == 1) {
    setsid();
    ioctl(STDIN_FILENO, TIOCSCTTY, 0);
  }
  if (output >= 0) {
    dup2(output, STDOUT_FILENO);
  } else {
    close(STDOUT_FILENO);
  }
  setenv("TERM", "xterm-256color", 1);
  setenv("LANG", "C.UTF-8", 1);
  unsetenv("LC_ALL");
  execl(TORLESK_EXECUTABLE, TORLESK_EXECUTABLE, static_cast<char*>(nullptr));
  _exit(127);
}

struct Ending {
  bool ended = false;
  int status = 0;
  double cpu_seconds = 0;
};

double seconds_of(const timeval& time) {
  return static_cast<double>(time.tv_sec) + static_cast<double>(time.tv_usec) / 1e6;
}

// Waits for the game to end within the patience; kills it past that.
Ending wait_for_end(pid_t child) {
  auto deadline = Clock::now() + kPatience;
  Ending ending;
  rusage usage{};
  while (wait4(child, &ending.status, WNOHANG, &usage) == 0) {
    if (Clock::now() >= deadline) {
      kill(child, SIGKILL);
      waitpid(child, nullptr, 0);
      return ending;
    }
    std::this_thread::sleep_for(milliseconds(5));
  }
  ending.ended = true;
  ending.cpu_seconds = seconds_of(usage.ru_utime) + seconds_of(usage.ru_stime);
  return ending;
}

Ending play_without_output(const OpenInput& input, Output output) {
  int game_output = open_output(output);
  pid_t child = fork();
  if (child == 0) run_in_child(input.game_end, game_output);
  if (game_output >= 0) close(game_output);
  if (child < 0) return {};
  return wait_for_end(child);
}

struct Case {
  const char* name;
  Output output;
  Input input;
};

TEST(LostOutput, EndsTheGameAtOnceWithExitCodeZero) {
  const Case cases[] = {
      {"pipe without reader, moves in a pipe", Output::kPipeWithoutReader, Input::kPipeWithMoves},
      {"pipe without reader, silent pipe", Output::kPipeWithoutReader, Input::kSilentPipe},
      {"pipe without reader, moves typed ahead", Output::kPipeWithoutReader,
       Input::kTerminalWithMoves},
      {"closed, moves in a pipe", Output::kClosed, Input::kPipeWithMoves},
      {"closed, silent pipe", Output::kClosed, Input::kSilentPipe},
      {"closed, moves typed ahead", Output::kClosed, Input::kTerminalWithMoves},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(std::string("standard output ") + c.name);
    OpenInput input = open_input(c.input);
    ASSERT_GE(input.game_end, 0);
    termios before{};
    bool terminal = tcgetattr(input.test_end, &before) == 0;
    Ending ending = play_without_output(input, c.output);
    EXPECT_TRUE(ending.ended) << "still running after " << kPatience.count() << " ms";
    if (ending.ended) {
      EXPECT_TRUE(exited_with(ending.status, 0));
      EXPECT_LT(ending.cpu_seconds, kCpuSecondsAllowed);
    }
    if (terminal) {
      termios after{};
      tcgetattr(input.test_end, &after);
      EXPECT_TRUE(modes_unchanged(before, after));
    }
    close(input.game_end);
    close(input.test_end);
  }
}

}  // namespace
}  // namespace torlesk::e2e
