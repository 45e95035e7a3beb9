// The built game in a pseudo-terminal, of 80 columns by 60 rows unless a
// test asks for another size, its output read through libvterm's screen,
// so that a test sees what a player would.
#pragma once

#include <gtest/gtest.h>
#include <sys/types.h>
#include <termios.h>
#include <vterm.h>

#include <chrono>
#include <string>
#include <string_view>
#include <vector>

namespace torlesk::e2e {

using std::chrono::milliseconds;
using Clock = std::chrono::steady_clock;

// Only a broken game keeps a test waiting this long.
inline constexpr milliseconds kPatience{10000};

inline constexpr int kColumns = 80;
inline constexpr int kRows = 60;

struct Cursor {
  int column;
  int row;
};

// A wait status in words, for failure messages: "exited with code 0",
// "killed by Hangup (core dumped)".
std::string ending_of(int status);
testing::AssertionResult exited_with(int status, int exit_code);
// Killed by that signal without leaving a core.
testing::AssertionResult killed_by(int status, int signal_number);

// Where the game's standard input comes from: the terminal, or a pipe that
// the test writes to and keeps open.
enum class Input { kTerminal, kPipe };

// What the terminal runs: a program and its arguments, or a tracer such as
// strace with them, which runs the game as its one child.
struct Command {
  std::vector<std::string> arguments;
  bool game_is_child = false;
};

// What the game has cost so far, all its threads together: time on a
// processor, and the times it was put to sleep or taken off a processor.
struct ProcessCost {
  long long cpu_ns = 0;
  long long wake_ups = 0;
};

class Terminal {
 public:
  explicit Terminal(const char* program, int columns = kColumns, int rows = kRows,
                    Input input = Input::kTerminal);
  explicit Terminal(const Command& command, int columns = kColumns, int rows = kRows,
                    Input input = Input::kTerminal);
  ~Terminal();

  Terminal(const Terminal&) = delete;
  Terminal& operator=(const Terminal&) = delete;

  // Bytes as the terminal sends them for the keys pressed ("\r" for Enter),
  // typed once the game waits for input, as a player types at a prompt.
  testing::AssertionResult send(std::string_view bytes);

  // Waits until the game has read all that was sent to it and waits in a
  // read of its input again (or for it, without a time limit), with
  // everything it wrote on the screen: all that arrives within `quiet` of
  // silence.
  testing::AssertionResult wait_until_idle(milliseconds timeout = kPatience,
                                           milliseconds quiet = milliseconds{50});

  // Waits until the bytes the game wrote since the last send end with one of
  // `endings`, reading nothing but them: the time of the last byte is then
  // as exact as it gets.
  testing::AssertionResult wait_for_output_ending(const std::vector<std::string_view>& endings,
                                                  milliseconds timeout = kPatience);

  // Waits until some row of the screen holds `text`.
  testing::AssertionResult wait_for_text(std::string_view text, milliseconds timeout = kPatience);

  // The exit code; 128 plus the signal's number when a signal ended the
  // game, and -1 when it was still running at the timeout (it is then killed).
  int wait_for_exit(milliseconds timeout = kPatience);

  bool running();

  // The wait status, once the game has ended.
  int status() const { return status_; }

  // Taken right before the program was started, and as its last byte came.
  Clock::time_point started() const { return started_; }
  Clock::time_point last_output_at() const { return last_output_at_; }
  // Every byte the program wrote, as the terminal got them.
  const std::string& output() const { return output_; }

  ProcessCost cost() const;
  // The game's peak resident memory so far, while it runs.
  long peak_memory_kib() const;

  // A signal to the game, as another process or the system sends it.
  void deliver_signal(int signal_number);

  // Closes the terminal under the game, as when the player closes its window.
  void hang_up();

  // A new size of the window, as the player drags it: the terminal sends
  // the game SIGWINCH.
  void resize(int columns, int rows);

  int columns() const { return columns_; }
  int rows() const { return rows_; }

  // Row y as UTF-8, without its trailing blanks.
  std::string row(int y) const;
  // The character in one cell, as UTF-8; a blank for an empty cell.
  std::string cell(int x, int y) const;
  Cursor cursor() const;
  const std::string& title() const { return title_; }
  int bells() const { return bells_; }

  // The modes of the terminal before the game started, and now.
  const termios& modes_before_start() const { return modes_before_start_; }
  termios modes() const;

  // The whole screen, with row numbers, for failure messages.
  std::string dump() const;

 private:
  // The screen's callbacks, which libvterm calls with `this` as user data.
  static int on_property(VTermProp property, VTermValue* value, void* user);
  static int on_bell(void* user);

  void start(const Command& command, Input input);
  // Reads a chunk of what the game wrote, waiting up to `timeout_ms` for it;
  // false when nothing came.
  bool pump(int timeout_ms);
  void feed(std::string_view bytes);
  bool waits_for_input();
  bool in_wait_for_input() const;
  long long bytes_read_by_game() const;
  // The game's process: the terminal's child, or that child's child.
  pid_t game() const;
  testing::AssertionResult not_waiting();
  testing::AssertionResult failure(std::string_view what) const;

  pid_t child_ = -1;
  bool game_is_child_ = false;
  int pidfd_ = -1;
  int master_ = -1;
  int input_ = -1;  // where the test types: the master, or the pipe's end
  int columns_;
  int rows_;
  bool master_hung_up_ = false;
  bool reaped_ = false;
  int exit_code_ = -1;
  int status_ = 0;
  Clock::time_point started_;
  Clock::time_point last_output_at_;
  std::string output_;
  std::size_t output_at_send_ = 0;
  termios modes_before_start_{};
  VTerm* vterm_ = nullptr;
  VTermScreen* screen_ = nullptr;
  std::string held_;
  std::string title_;
  int bells_ = 0;
  bool settled_ = false;  // idle, with all it wrote read, and sent nothing since
  long long read_before_input_ = -1;
  long long bytes_sent_ = 0;
};

}  // namespace torlesk::e2e
