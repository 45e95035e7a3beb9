// A program run in a new pseudo-terminal, driven from its master side: what
// the program writes is read back byte for byte (no echo, no output
// processing), and /proc tells when it waits for input and what it costs.
#pragma once

#include <sys/resource.h>
#include <sys/types.h>

#include <chrono>
#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

namespace torlesk::bench {

using Clock = std::chrono::steady_clock;

double milliseconds_between(Clock::time_point from, Clock::time_point to);

// What a process has cost so far: time on a processor and times it woke up.
struct ProcessCost {
  long long cpu_ns = 0;
  long long wake_ups = 0;
};

class PtySession {
 public:
  // Starts `command` (the program's path first) with `environment` entries
  // ("NAME=value") added to the driver's own.
  explicit PtySession(const std::vector<std::string>& command,
                      const std::vector<std::string>& environment = {});
  ~PtySession();
  PtySession(const PtySession&) = delete;
  PtySession& operator=(const PtySession&) = delete;

  // Taken right before the process was created.
  Clock::time_point started() const { return started_; }

  void send(std::string_view bytes);

  // Reads until what came since the last send ends with one of `endings`;
  // returns which. Throws when the program ends or stays silent for a minute.
  std::size_t read_until(const std::vector<std::string_view>& endings);

  // Reads until `count` bytes came since the last send.
  void read_bytes(std::size_t count);

  // When the last byte read so far arrived.
  Clock::time_point last_byte_at() const { return last_byte_at_; }
  const std::string& received_since_send() const { return since_send_; }
  std::size_t received_in_all() const { return received_in_all_; }

  // Returns once the program blocks in a read of its standard input that
  // began after the last send.
  void wait_until_reading();

  ProcessCost cost() const;

  // Reads to the end of the program's output and waits for its exit; its
  // peak resident memory in KiB.
  long finish();

 private:
  bool read_some(Clock::time_point deadline);
  long long completed_reads() const;
  bool blocked_in_stdin_read() const;
  void end_process();

  Clock::time_point started_;
  pid_t pid_ = -1;
  int master_ = -1;
  std::string since_send_;
  std::size_t received_in_all_ = 0;
  Clock::time_point last_byte_at_;
  long long reads_at_send_ = -1;
};

}  // namespace torlesk::bench
