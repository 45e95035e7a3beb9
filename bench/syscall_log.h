// The log that the preloaded shim writes, read while the game runs, and the
// writes and heap allocations it shows before each kind of wait.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

namespace torlesk::bench {

struct LoggedCall {
  std::string name;  // write, read, poll or sleep
  int fd = -1;
  long amount = 0;       // bytes, or milliseconds for poll and sleep
  long allocations = 0;  // heap allocations since the previous call
};

// Calls from one log line each; an unfinished last line is left out.
std::vector<LoggedCall> parse_calls(std::string_view lines);

// Reads the calls appended to the log since the last take.
class SyscallLogReader {
 public:
  explicit SyscallLogReader(const std::string& path);
  ~SyscallLogReader();
  SyscallLogReader(const SyscallLogReader&) = delete;
  SyscallLogReader& operator=(const SyscallLogReader&) = delete;

  std::vector<LoggedCall> take_new_calls();

 private:
  int fd_;
  std::string unfinished_;
};

enum class WaitKind { kShipPrompt, kConfirmation, kShotPrompt, kKeyRead, kFinalWait, kPause };
inline constexpr int kWaitKinds = 6;
const char* name_of(WaitKind kind);

struct WaitTally {
  int waits = 0;
  int writes = 0;
  int most_writes = 0;  // before any one wait of the kind
  long most_allocations = 0;
};

// Splits the calls at every wait, a read or poll of standard input or a
// sleep, and tallies what came before each.
class WaitCounter {
 public:
  // `kind` names the reads and polls of standard input among `calls`.
  void add(const std::vector<LoggedCall>& calls, WaitKind kind);
  // From now on, allocations count as made once the game is under way.
  void mark_under_way() { under_way_ = true; }

  const WaitTally& tally(WaitKind kind) const { return tallies_[static_cast<std::size_t>(kind)]; }
  long most_allocations_under_way() const { return most_allocations_under_way_; }
  // Whatever came after the last wait: what the program wrote as it ended.
  int writes_after_last_wait() const { return writes_; }
  long bytes_written() const { return bytes_; }

 private:
  void close_wait(WaitKind kind);

  std::array<WaitTally, kWaitKinds> tallies_{};
  int writes_ = 0;
  long allocations_ = 0;
  long bytes_ = 0;
  bool under_way_ = false;
  long most_allocations_under_way_ = 0;
};

}  // namespace torlesk::bench
