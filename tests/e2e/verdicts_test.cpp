// How the game waits, over whole games in a terminal: at most one write
// before each wait, neither processor time nor a wake-up while it waits,
// and no heap allocation between two waits once the game is under way.
// Each verdict runs against the game, then against a build with the fault
// it must catch planted in its console (tests/e2e/planted_faults.cpp).
#include <gtest/gtest.h>
#include <stdlib.h>
#include <unistd.h>

#include <algorithm>
#include <cstdio>
#include <fstream>
#include <functional>
#include <string>
#include <string_view>
#include <thread>
#include <vector>

#include "keys.h"
#include "player.h"
#include "settings.h"

namespace torlesk::e2e {
namespace {

const std::vector<std::string> kFleet = {"A1", "b2", "C3", "D4", "e5",
                                         "F6", "G7", "h8", "I9", "A2"};

// ---- A whole game --------------------------------------------------------

// Called at the first wait of each kind, with its name, once the game waits.
using AtFirstWait = std::function<void(const char* wait)>;

// Every prompt, refusal and command once: a bad cell, a cell taken twice,
// a bad answer, a fleet placed again, the hidden command, NAVI, a bad
// command, ESC and no, a miss and the same miss again; then nine hits, a key
// the final wait ignores, and Enter.
void play_every_prompt(Terminal& terminal, const AtFirstWait& at_first_wait) {
  ASSERT_TRUE(terminal.wait_until_idle());
  at_first_wait("ship prompt");
  for (const char* refused : {"zz", kFleet[0].c_str()}) ASSERT_TRUE(type_line(terminal, refused));
  for (std::size_t k = 1; k < kFleet.size(); ++k) ASSERT_TRUE(type_line(terminal, kFleet[k]));
  ASSERT_TRUE(terminal.wait_until_idle());
  ASSERT_NE(last_row_starting_with(terminal, "Va bene cosi'? [S/N]"), -1) << terminal.dump();
  at_first_wait("confirmation");
  ASSERT_TRUE(type_line(terminal, "x"));
  ASSERT_TRUE(type_line(terminal, "N"));
  ASSERT_TRUE(start_battle(terminal, kFleet));
  at_first_wait("shot prompt");

  std::vector<std::string> presses;
  ASSERT_TRUE(key_presses_for(settings::hidden_keys, presses));
  ASSERT_TRUE(type_line(terminal, settings::hidden_word));
  ASSERT_TRUE(terminal.wait_until_idle());
  at_first_wait("key read");
  std::string keys;
  for (const std::string& press : presses) keys += press;
  ASSERT_TRUE(terminal.send(keys));
  std::vector<std::string> ships;
  ASSERT_TRUE(listed_ships(terminal, ships));

  for (const char* command : {"NAVI", "zzz", "ESC", "N"}) ASSERT_TRUE(type_line(terminal, command));
  std::string miss = cell_missing(ships, {});
  ASSERT_TRUE(type_line(terminal, miss));
  ASSERT_TRUE(type_line(terminal, miss));
  ASSERT_TRUE(win_battle(terminal));
  at_first_wait("final wait");
  ASSERT_TRUE(terminal.send("x"));
  ASSERT_TRUE(terminal.send(kEnter));
  EXPECT_EQ(terminal.wait_for_exit(), 0) << terminal.dump();
}

void nothing_at_waits(const char* /*wait*/) {}

// ---- Writes and allocations, as strace logs them -------------------------

// What the game did from one wait to the next.
struct Stretch {
  int writes = 0;
  int allocations = 0;
  bool under_way = false;  // the computer's first turn is behind
  std::string wait;        // the call that ended it; none for the last
};

bool starts_with_any(std::string_view line, std::initializer_list<std::string_view> starts) {
  return std::ranges::any_of(starts,
                             [line](std::string_view start) { return line.starts_with(start); });
}

// A read of standard input, a wait for it, or a pause.
bool is_wait(std::string_view line) {
  return starts_with_any(line, {"read(0,", "pselect6(1, [0]", "poll([{fd=0,", "ppoll([{fd=0,",
                                "nanosleep(", "clock_nanosleep("});
}

// With no heap of its own to grow (MALLOC_MMAP_THRESHOLD_=0), malloc takes
// every block from the system.
bool is_allocation(std::string_view line) {
  return (line.starts_with("mmap(NULL,") && line.find("MAP_ANONYMOUS") != std::string::npos) ||
         starts_with_any(line, {"mremap(", "brk(0x"});
}

std::vector<Stretch> stretches_of(const std::string& log_path) {
  std::ifstream log(log_path);
  std::vector<Stretch> stretches(1);
  bool under_way = false;
  for (std::string line; std::getline(log, line);) {
    Stretch& current = stretches.back();
    if (starts_with_any(line, {"write(1,", "writev(1,"})) {
      ++current.writes;
      under_way = under_way || line.find("Tocca a Computer") != std::string::npos;
    } else if (is_allocation(line)) {
      ++current.allocations;
    } else if (is_wait(line)) {
      current.wait = line.substr(0, 60);
      stretches.emplace_back().under_way = under_way;
    }
  }
  return stretches;
}

class TemporaryFile {
 public:
  TemporaryFile() {
    int fd = mkstemp(path_.data());
    if (fd >= 0) close(fd);
  }
  ~TemporaryFile() { std::remove(path_.c_str()); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_ = testing::TempDir() + "torlesk-trace-XXXXXX";
};

#if defined(__SANITIZE_ADDRESS__)
constexpr bool kSanitized = true;
#else
constexpr bool kSanitized = false;
#endif

// The writes, the waits and malloc's calls to the system, and nothing else.
constexpr char kTracedCalls[] =
    "trace=read,write,writev,pselect6,poll,ppoll,nanosleep,clock_nanosleep,mmap,mremap,brk";

// The whole game under strace, `program` first in `arguments`.
std::vector<Stretch> traced_game(const std::vector<std::string>& arguments) {
  TemporaryFile log;
  Command command{{TORLESK_STRACE, "-qq", "-o", log.path(), "-s", "4096", "-e", "signal=none", "-e",
                   kTracedCalls, "-E", "MALLOC_MMAP_THRESHOLD_=0"},
                  true};
  // LeakSanitizer cannot look at a traced process.
  if (kSanitized)
    command.arguments.insert(command.arguments.end(), {"-E", "ASAN_OPTIONS=detect_leaks=0"});
  command.arguments.insert(command.arguments.end(), arguments.begin(), arguments.end());
  {
    Terminal terminal(command);
    play_every_prompt(terminal, nothing_at_waits);
  }
  return stretches_of(log.path());
}

// What went wrong, one line each; success when nothing did.
testing::AssertionResult as_result(const std::string& faults) {
  if (faults.empty()) return testing::AssertionSuccess();
  return testing::AssertionFailure() << faults;
}

std::string before_wait(const std::vector<Stretch>& stretches, std::size_t k) {
  const std::string& wait = stretches[k].wait;
  return " before wait " + std::to_string(k) + ", " + (wait.empty() ? "the end" : wait) + "\n";
}

// The last stretch, as the game ends, writes what is left in one write too.
testing::AssertionResult one_write_before_each_wait(const std::vector<Stretch>& stretches) {
  if (stretches.size() < 40) {
    return testing::AssertionFailure() << "only " << stretches.size() - 1 << " waits in the log";
  }
  std::string faults;
  for (std::size_t k = 0; k < stretches.size(); ++k) {
    int writes = stretches[k].writes;
    if (writes > 1) faults += std::to_string(writes) + " writes" + before_wait(stretches, k);
  }
  return as_result(faults);
}

testing::AssertionResult no_allocation_between_waits(const std::vector<Stretch>& stretches) {
  std::string faults;
  int under_way = 0;
  for (std::size_t k = 0; k + 1 < stretches.size(); ++k) {
    if (!stretches[k].under_way) continue;
    ++under_way;
    int allocations = stretches[k].allocations;
    if (allocations > 0)
      faults += std::to_string(allocations) + " allocations" + before_wait(stretches, k);
  }
  if (under_way < 10) {
    return testing::AssertionFailure() << "only " << under_way << " waits under way in the log";
  }
  return as_result(faults);
}

TEST(Verdicts, AtMostOneWriteBeforeEachWait) {
  EXPECT_TRUE(one_write_before_each_wait(traced_game({TORLESK_EXECUTABLE})));
}

TEST(PlantedFaults, OutputInPiecesFailsTheVerdictOnWrites) {
  EXPECT_FALSE(one_write_before_each_wait(traced_game({TORLESK_PLANTED_FAULTS, "pieces"})));
}

TEST(Verdicts, NoHeapAllocationBetweenTwoWaitsOnceUnderWay) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers' allocator hides malloc's calls";
  EXPECT_TRUE(no_allocation_between_waits(traced_game({TORLESK_EXECUTABLE})));
}

TEST(PlantedFaults, AnAllocationPerKeyFailsTheVerdictOnAllocations) {
  if (kSanitized) GTEST_SKIP() << "the sanitizers' allocator hides malloc's calls";
  EXPECT_FALSE(no_allocation_between_waits(traced_game({TORLESK_PLANTED_FAULTS, "allocating"})));
}

// ---- Processor time and wake-ups while waiting ---------------------------

// A second at the first wait of each kind, counted from /proc: the game's
// own counters, which no other process on the machine moves.
testing::AssertionResult costs_nothing_while_waiting(const Command& command) {
  Terminal terminal(command);
  std::string faults;
  int waits = 0;
  play_every_prompt(terminal, [&](const char* wait) {
    ProcessCost before = terminal.cost();
    std::this_thread::sleep_for(std::chrono::seconds(1));
    ProcessCost after = terminal.cost();
    ++waits;
    if (after.cpu_ns == before.cpu_ns && after.wake_ups == before.wake_ups) return;
    faults += std::string("at the ") + wait + ": " + std::to_string(after.cpu_ns - before.cpu_ns) +
              " ns, " + std::to_string(after.wake_ups - before.wake_ups) + " wake-ups\n";
  });
  if (waits != 5)
    return testing::AssertionFailure() << "the game met " << waits << " kinds of wait";
  return as_result(faults);
}

TEST(Verdicts, NeitherProcessorTimeNorWakeUpsWhileWaiting) {
  EXPECT_TRUE(costs_nothing_while_waiting(Command{{TORLESK_EXECUTABLE}}));
}

TEST(PlantedFaults, ABusyLoopAtTheWaitsFailsTheVerdictOnWaiting) {
  EXPECT_FALSE(costs_nothing_while_waiting(Command{{TORLESK_PLANTED_FAULTS, "busy"}}));
}

}  // namespace
}  // namespace torlesk::e2e
