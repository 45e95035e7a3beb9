/*
 * Runs a program behind a pseudo-terminal and talks to it from the master side. The constructor
 * forks and starts it; each send drops the text gathered so far and notes the program's read
 * count, so that read_until, read_bytes and wait_until_reading judge what came after it. Output
 * enters through read_some, which its callers repeat under one deadline. finish drains the output
 * and reaps the process; a session destroyed before that kills its process first.
 */
#include "pty_session.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <termios.h>
#include <unistd.h>

#include <cstdlib>
#include <fstream>
#include <iterator>
#include <sstream>
#include <stdexcept>
#include <thread>

namespace torlesk::bench {

namespace {

constexpr auto kSilenceLimit = std::chrono::minutes(1);

std::string proc_file(pid_t pid, const char* name) {
  // A file that cannot be opened, as when the process is gone, gives an empty string, for which
  // field_after throws.
  std::ifstream file("/proc/" + std::to_string(pid) + "/" + name);
  return {std::istreambuf_iterator<char>(file), std::istreambuf_iterator<char>()};
}

long long field_after(const std::string& text, const std::string& label) {
  auto at = text.find(label);
  if (at == std::string::npos) throw std::runtime_error("no " + label + " in /proc");
  return std::stoll(text.substr(at + label.size()));
}

// Line mode as a terminal has it, but neither echo nor output processing: the
// master then reads exactly the bytes the program wrote.
void quiet_line_discipline() {
  termios settings{};
  tcgetattr(STDIN_FILENO, &settings);
  settings.c_lflag &= ~static_cast<tcflag_t>(ECHO | ECHONL);
  settings.c_oflag &= ~static_cast<tcflag_t>(OPOST);
  tcsetattr(STDIN_FILENO, TCSANOW, &settings);
}

[[noreturn]] void run_child(const std::vector<std::string>& command,
                            const std::vector<std::string>& environment) {
  quiet_line_discipline();
  // putenv keeps the pointer, not a copy, so the entries must stay alive until execv replaces the
  // process.
  for (const std::string& entry : environment) putenv(const_cast<char*>(entry.c_str()));
  std::vector<char*> arguments;
  arguments.reserve(command.size() + 1);
  for (const std::string& argument : command)
    arguments.push_back(const_cast<char*>(argument.c_str()));
  arguments.push_back(nullptr);
  execv(arguments[0], arguments.data());
  // execv returns only on failure. _exit then skips the exit handlers and stdio buffers copied
  // from the driver, and the code 127 makes finish throw.
  _exit(127);
}

bool ends_with(std::string_view text, std::string_view ending) {
  return text.size() >= ending.size() && text.substr(text.size() - ending.size()) == ending;
}

}  // namespace

double milliseconds_between(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

PtySession::PtySession(const std::vector<std::string>& command,
                       const std::vector<std::string>& environment) {
  winsize size{};
  size.ws_row = 25;
  size.ws_col = 80;
  started_ = Clock::now();
  pid_ = forkpty(&master_, nullptr, nullptr, &size);
  if (pid_ < 0) throw std::runtime_error("forkpty failed");
  if (pid_ == 0) run_child(command, environment);
  // Otherwise a program started later would inherit this master and hold it open after the session
  // closes it.
  fcntl(master_, F_SETFD, FD_CLOEXEC);
}

PtySession::~PtySession() {
  if (pid_ > 0) end_process();
  if (master_ >= 0) close(master_);
}

void PtySession::end_process() {
  kill(pid_, SIGKILL);
  while (waitpid(pid_, nullptr, 0) < 0 && errno == EINTR) {
  }
  pid_ = -1;
}

void PtySession::send(std::string_view bytes) {
  // Counted before the write: a fast program could otherwise complete its read of the new bytes
  // first, and wait_until_reading would wait for one read too many.
  reads_at_send_ = completed_reads();
  since_send_.clear();
  while (!bytes.empty()) {
    ssize_t written = write(master_, bytes.data(), bytes.size());
    if (written < 0 && errno == EINTR) continue;
    if (written <= 0) throw std::runtime_error("cannot write to the pseudo-terminal");
    bytes.remove_prefix(static_cast<std::size_t>(written));
  }
}

// One read of what the program wrote; false once its side is closed.
bool PtySession::read_some(Clock::time_point deadline) {
  for (;;) {
    auto left = std::chrono::duration_cast<std::chrono::milliseconds>(deadline - Clock::now());
    if (left.count() <= 0) throw std::runtime_error("the program stayed silent for a minute");
    pollfd watched{master_, POLLIN, 0};
    if (poll(&watched, 1, static_cast<int>(left.count())) <= 0) continue;
    char chunk[65536];
    ssize_t got = read(master_, chunk, sizeof chunk);
    if (got < 0 && errno == EINTR) continue;
    if (got <= 0) return false;  // EIO: every descriptor of the other side is closed
    last_byte_at_ = Clock::now();
    since_send_.append(chunk, static_cast<std::size_t>(got));
    received_in_all_ += static_cast<std::size_t>(got);
    return true;
  }
}

std::size_t PtySession::read_until(const std::vector<std::string_view>& endings) {
  auto deadline = Clock::now() + kSilenceLimit;
  for (;;) {
    // Tested before reading, as the text held may already end the right way. The first match wins:
    // for the endings "nave: " and "[S/N] ", a confirmation returns 1.
    for (std::size_t k = 0; k < endings.size(); ++k) {
      if (ends_with(since_send_, endings[k])) return k;
    }
    if (!read_some(deadline)) throw std::runtime_error("the program ended: " + since_send_);
  }
}

void PtySession::read_bytes(std::size_t count) {
  auto deadline = Clock::now() + kSilenceLimit;
  while (since_send_.size() < count) {
    if (!read_some(deadline)) throw std::runtime_error("the program ended early");
  }
}

long long PtySession::completed_reads() const {
  return field_after(proc_file(pid_, "io"), "syscr:");
}

bool PtySession::blocked_in_stdin_read() const {
  std::string expected = std::to_string(SYS_read) + " 0x0 ";
  return proc_file(pid_, "syscall").starts_with(expected);
}

void PtySession::wait_until_reading() {
  auto deadline = Clock::now() + kSilenceLimit;
  // A read still blocked at the send is not in the count yet. If the count was 7 then, it must
  // reach 8, so that the old read is over, before a blocked read is taken for a new wait.
  while (completed_reads() <= reads_at_send_ || !blocked_in_stdin_read()) {
    if (Clock::now() > deadline) throw std::runtime_error("the program never waited for input");
    std::this_thread::sleep_for(std::chrono::microseconds(200));
  }
}

ProcessCost PtySession::cost() const {
  std::istringstream schedstat(proc_file(pid_, "schedstat"));
  ProcessCost cost;
  schedstat >> cost.cpu_ns;
  std::string status = proc_file(pid_, "status");
  // The leading newline keeps the first label from matching inside "nonvoluntary_ctxt_switches:".
  cost.wake_ups = field_after(status, "\nvoluntary_ctxt_switches:") +
                  field_after(status, "\nnonvoluntary_ctxt_switches:");
  return cost;
}

long PtySession::finish() {
  auto deadline = Clock::now() + kSilenceLimit;
  // Output is drained before the wait, since a program blocked on a full terminal buffer would
  // never exit.
  while (read_some(deadline)) {
  }
  int status = 0;
  rusage usage{};
  while (wait4(pid_, &status, 0, &usage) < 0 && errno == EINTR) {
  }
  // Cleared before the check below can throw, so that the destructor does not kill a process id
  // already reaped.
  pid_ = -1;
  if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
    throw std::runtime_error("the program did not end with exit code 0");
  }
  return usage.ru_maxrss;
}

}  // namespace torlesk::bench
