// The real program, fed from a file as a script would feed it: hostile or
// odd input gives the notices the game always gives, and never a crash.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace torlesk {
namespace {

// How one run ended and what it wrote. exit_code is the program's own code, or 128 plus the signal
// number if a signal ended it: a segmentation fault (11 on Linux) gives 139.
struct GameRun {
  int exit_code = -1;
  std::string output;
};

// Writes the input to a new temporary file and returns its path; the caller removes the file.
// mkstemp replaces the six X in place, so path holds the real name afterwards. The loop goes by
// size, so NUL bytes are written like others and a partial write continues where it stopped.
std::string input_file(const std::string& input) {
  char path[] = "/tmp/torlesk-input-XXXXXX";
  int fd = mkstemp(path);
  std::string_view rest = input;
  while (!rest.empty()) {
    ssize_t written = ::write(fd, rest.data(), rest.size());
    if (written <= 0) break;
    rest.remove_prefix(static_cast<std::size_t>(written));
  }
  close(fd);
  return path;
}

// Runs the game with `input` on standard input; gives up after 60 seconds.
GameRun run_game(const std::string& input) {
  std::string path = input_file(input);
  int out[2];
  EXPECT_EQ(pipe(out), 0);
  pid_t child = fork();
  if (child == 0) {
    int in = open(path.c_str(), O_RDONLY);
    dup2(in, STDIN_FILENO);
    dup2(out[1], STDOUT_FILENO);
    close(out[0]);
    execl(TORLESK_EXECUTABLE, "torlesk", static_cast<char*>(nullptr));
    // Reached only if execl fails; 127 then fails the tests' check for exit code 0.
    _exit(127);
  }
  // The parent's copy of the write end has to go, or read would not report the end of output after
  // the child exits.
  close(out[1]);
  GameRun run;
  char chunk[65536];
  for (;;) {
    pollfd readable{out[0], POLLIN, 0};
    // The limit starts again with each chunk: it is 60 seconds of silence, not 60 seconds for the
    // whole run. When the child exits, poll returns for the hang-up and read then gives 0, which
    // ends the loop.
    if (poll(&readable, 1, 60000) <= 0) {
      ADD_FAILURE() << "the game hangs";
      kill(child, SIGKILL);
      break;
    }
    ssize_t got = read(out[0], chunk, sizeof chunk);
    if (got <= 0) break;
    run.output.append(chunk, static_cast<std::size_t>(got));
  }
  close(out[0]);
  int status = 0;
  waitpid(child, &status, 0);
  // The child opens the file by its path, so the file stays until the child has ended.
  unlink(path.c_str());
  run.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
  return run;
}

// Counts overlapping matches too, since the search resumes one character after the last find: "aa"
// is found twice in "aaa".
int count(const std::string& text, const std::string& part) {
  int found = 0;
  for (auto at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++found;
  return found;
}

std::string ship_prompt(int number) {
  return "Inserisci le coordinate in cui ci vuoi mettere la " + std::to_string(number) + "ª nave: ";
}

// The terminal gets its own window title back as the program ends.
constexpr char kTitleBack[] = "\x1b[23;0t";

constexpr char kMalformed[] = "\a\nLe coordinate inserite contengono errori.\n";

// notices is how many times the malformed-entry notice must appear, and next_ship is the number in
// the prompt at which the input runs out. With "A", NUL and a B2 line, for example, B2 becomes
// ship 1 and the last prompt asks for ship 2.
struct BadInput {
  const char* what;
  std::string typed;
  int notices;
  int next_ship;
};

TEST(BadInput, GetsTheUsualNoticeAndTheGameGoesOn) {
  std::string ten_thousand_words;
  // Only the first word, A1, may become a ship. The B2 words after it are dropped with their line,
  // so C3 is ship 2 and the run ends at the prompt for ship 3.
  for (int k = 0; k < 10000; ++k) ten_thousand_words += k == 0 ? "A1" : " B2";
  // The NUL case passes its length, 9, because a plain literal would end at the first NUL. The hex
  // escapes stand in literals of their own, as "\xa0" followed directly by "1" would be read as
  // one longer escape.
  const std::vector<BadInput> cases = {
      {"a word of four megabytes", std::string(4 << 20, 'A') + "\nB2\n", 1, 2},
      {"NUL bytes", std::string("A\0\n\0\0\nB2\n", 9), 2, 2},
      {"a letter with an accent",
       "\xc3\xa0"
       "1\nB2\n",
       1, 2},
      {"a character code page 437 lacks",
       "\xe2\x82\xac"
       "1\nB2\n",
       1, 2},
      {"bytes that are no UTF-8",
       "\xff"
       "1\n\xc3\n\xe0\x80\x80\nB2\n",
       3, 2},
      {"ten thousand words on a line", ten_thousand_words + "\nC3\n", 0, 3},
      {"CR LF line ends", "A1\r\nB2\r\n  \r\nC3\r\n", 0, 4},
  };
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.what);
    GameRun run = run_game(c.typed);
    EXPECT_EQ(run.exit_code, 0);
    EXPECT_EQ(count(run.output, kMalformed), c.notices);
    EXPECT_EQ(count(run.output, "Impossibile inserire"), 0);
    std::string last_prompt = ship_prompt(c.next_ship) + "\n" + kTitleBack;
    // Without this the subtraction below could wrap around and substr would throw instead of
    // failing the check.
    ASSERT_GE(run.output.size(), last_prompt.size());
    EXPECT_EQ(run.output.substr(run.output.size() - last_prompt.size()), last_prompt);
  }
}

struct Ending {
  const char* where;
  std::string typed;
  std::string last_words;
};

// GoogleTest finds this by argument-dependent lookup and prints the row's name instead of its raw
// bytes.
void PrintTo(const Ending& ending, std::ostream* out) {
  *out << ending.where;
}

// Ten different cells in mixed case, all accepted, so the next read after them is the fleet
// confirmation.
const std::string kFleet = "A1\nb2\nC3\nD4\nE5\nF6\nG7\nH8\nI9\na9\n";
constexpr char kShotPromptEnd[] = "NAVI per le coordinate delle navi rimaste): ";

class EndOfInput : public ::testing::TestWithParam<Ending> {};

TEST_P(EndOfInput, EndsTheGameAtOnceWithExitCodeZero) {
  GameRun run = run_game(GetParam().typed);
  EXPECT_EQ(run.exit_code, 0);
  std::string ending = GetParam().last_words + "\n" + kTitleBack;
  ASSERT_GE(run.output.size(), ending.size());
  EXPECT_EQ(run.output.substr(run.output.size() - ending.size()), ending);
}

// Each input stops just before the read it is named after, so last_words is the prompt left
// unanswered. The lambda makes where the test's name, which must be unique and free of blanks.
INSTANTIATE_TEST_SUITE_P(
    AtEveryRead, EndOfInput,
    ::testing::Values(Ending{"ShipPrompt", "", ship_prompt(1)},
                      Ending{"FleetConfirmation", kFleet, "Va bene cosi'? [S/N] "},
                      Ending{"ShotPrompt", kFleet + "S\n", kShotPromptEnd},
                      Ending{"QuitConfirmation", kFleet + "S\nESC\n", "Sicuro? [S/N] "}),
    [](const ::testing::TestParamInfo<Ending>& row) { return row.param.where; });

}  // namespace
}  // namespace torlesk
