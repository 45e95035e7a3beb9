/*
 * Reads a growing log of system calls and tallies what a program does before each wait.
 * SyscallLogReader hands out the calls logged since it was last asked, and WaitCounter sums their
 * writes and allocations until a read or poll of standard input, or a sleep, closes the wait.
 */
#include "syscall_log.h"

#include <fcntl.h>
#include <unistd.h>

#include <algorithm>
#include <sstream>
#include <stdexcept>

namespace torlesk::bench {

namespace {

constexpr int kStandardInput = 0;
constexpr int kStandardOutput = 1;

LoggedCall parse_call(const std::string& line) {
  std::istringstream fields(line);
  LoggedCall call;
  std::string fd;
  fields >> call.name >> fd >> call.amount >> call.allocations;
  if (!fields) throw std::runtime_error("unreadable log line: " + line);
  // A call without a descriptor is logged with "-" and gets -1, which matches neither standard
  // stream.
  call.fd = fd == "-" ? -1 : std::stoi(fd);
  return call;
}

bool is_wait_for_input(const LoggedCall& call) {
  return (call.name == "read" || call.name == "poll") && call.fd == kStandardInput;
}

}  // namespace

std::vector<LoggedCall> parse_calls(std::string_view lines) {
  std::vector<LoggedCall> calls;
  for (auto end = lines.find('\n'); end != std::string_view::npos; end = lines.find('\n')) {
    calls.push_back(parse_call(std::string(lines.substr(0, end))));
    lines.remove_prefix(end + 1);
  }
  return calls;
}

SyscallLogReader::SyscallLogReader(const std::string& path)
    : fd_(open(path.c_str(), O_RDONLY | O_CLOEXEC)) {
  if (fd_ < 0) throw std::runtime_error("cannot open the log " + path);
}

SyscallLogReader::~SyscallLogReader() {
  close(fd_);
}

std::vector<LoggedCall> SyscallLogReader::take_new_calls() {
  char chunk[65536];
  for (ssize_t got; (got = read(fd_, chunk, sizeof chunk)) > 0;) {
    unfinished_.append(chunk, static_cast<std::size_t>(got));
  }
  std::vector<LoggedCall> calls = parse_calls(unfinished_);
  // parse_calls ignores a last line without its newline; that part stays for the next call. With
  // no newline at all, npos + 1 wraps to 0 and nothing is erased.
  unfinished_.erase(0, unfinished_.rfind('\n') + 1);
  return calls;
}

const char* name_of(WaitKind kind) {
  // Indexed by the enum's value, so the order must follow WaitKind.
  constexpr const char* kNames[kWaitKinds] = {"ship prompt", "confirmation", "shot prompt",
                                              "key read",    "final wait",   "placement pause"};
  return kNames[static_cast<int>(kind)];
}

void WaitCounter::add(const std::vector<LoggedCall>& calls, WaitKind kind) {
  for (const LoggedCall& call : calls) {
    allocations_ += call.allocations;
    if (call.name == "write" && call.fd == kStandardOutput) {
      ++writes_;
      bytes_ += call.amount;
    } else if (call.name == "sleep") {
      // A sleep counts as a pause whatever kind the caller passed.
      close_wait(WaitKind::kPause);
    } else if (is_wait_for_input(call)) {
      close_wait(kind);
    }
  }
}

void WaitCounter::close_wait(WaitKind kind) {
  WaitTally& tally = tallies_[static_cast<std::size_t>(kind)];
  ++tally.waits;
  tally.writes += writes_;
  tally.most_writes = std::max(tally.most_writes, writes_);
  tally.most_allocations = std::max(tally.most_allocations, allocations_);
  if (under_way_) most_allocations_under_way_ = std::max(most_allocations_under_way_, allocations_);
  // Reset only here, so a wait's counts carry over from one add to the next.
  writes_ = 0;
  allocations_ = 0;
}

}  // namespace torlesk::bench
