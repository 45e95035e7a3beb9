#include "terminal.h"

#include <errno.h>
#include <fcntl.h>
#include <poll.h>
#include <pty.h>
#include <signal.h>
#include <sys/ioctl.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <sstream>
#include <vector>

namespace torlesk::e2e {

namespace {

// How often a wait looks at the game again while nothing arrives.
constexpr int kTickMs = 5;

void append_utf8(std::string& out, std::uint32_t code_point) {
  auto put = [&out](std::uint32_t byte) { out.push_back(static_cast<char>(byte)); };
  if (code_point < 0x80) {
    put(code_point);
  } else if (code_point < 0x800) {
    put(0xC0 | code_point >> 6);
    put(0x80 | (code_point & 0x3F));
  } else if (code_point < 0x10000) {
    put(0xE0 | code_point >> 12);
    put(0x80 | (code_point >> 6 & 0x3F));
    put(0x80 | (code_point & 0x3F));
  } else {
    put(0xF0 | code_point >> 18);
    put(0x80 | (code_point >> 12 & 0x3F));
    put(0x80 | (code_point >> 6 & 0x3F));
    put(0x80 | (code_point & 0x3F));
  }
}

// Where an unfinished OSC string starts in `bytes`, or npos.
std::size_t unfinished_osc(std::string_view bytes) {
  std::size_t start = bytes.rfind("\x1b]");
  if (start == std::string_view::npos) return start;
  std::string_view rest = bytes.substr(start);
  bool finished =
      rest.find('\x07') != std::string_view::npos || rest.find("\x1b\\") != std::string_view::npos;
  return finished ? std::string_view::npos : start;
}

int exit_code_of(int status) {
  if (WIFEXITED(status)) return WEXITSTATUS(status);
  if (WIFSIGNALED(status)) return 128 + WTERMSIG(status);
  return -1;
}

std::string proc_file_path(pid_t pid, const std::string& name) {
  return "/proc/" + std::to_string(pid) + "/" + name;
}

// Empty once the process is gone: a read of a file of a process that has
// just exited fails with ESRCH, which an ifstream would throw.
std::string proc_file(pid_t pid, const std::string& name) {
  int fd = ::open(proc_file_path(pid, name).c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {};
  std::string text;
  char chunk[4096];
  ssize_t got = 0;
  while ((got = ::read(fd, chunk, sizeof chunk)) > 0)
    text.append(chunk, static_cast<std::size_t>(got));
  ::close(fd);
  return got < 0 ? std::string() : text;
}

long long field_after(const std::string& text, std::string_view label) {
  std::size_t at = text.find(label);
  return at == std::string::npos ? 0 : std::atoll(text.c_str() + at + label.size());
}

// No core file from the signals the tests send.
[[noreturn]] void run_in_child(const Command& command, int go, int piped_input) {
  char byte;
  while (read(go, &byte, 1) < 0 && errno == EINTR) {
  }
  if (piped_input >= 0) dup2(piped_input, STDIN_FILENO);
  rlimit no_core{0, 0};
  setrlimit(RLIMIT_CORE, &no_core);
  setenv("TERM", "xterm-256color", 1);
  setenv("LANG", "C.UTF-8", 1);
  unsetenv("LC_ALL");
  std::vector<char*> arguments;
  arguments.reserve(command.arguments.size() + 1);
  for (const std::string& argument : command.arguments) {
    arguments.push_back(const_cast<char*>(argument.c_str()));
  }
  arguments.push_back(nullptr);
  execv(arguments[0], arguments.data());
  _exit(127);
}

}  // namespace

std::string ending_of(int status) {
  if (WIFEXITED(status)) return "exited with code " + std::to_string(WEXITSTATUS(status));
  if (!WIFSIGNALED(status)) return "neither exited nor was killed";
  return std::string("killed by ") + strsignal(WTERMSIG(status)) +
         (WCOREDUMP(status) ? " (core dumped)" : "");
}

testing::AssertionResult exited_with(int status, int exit_code) {
  if (WIFEXITED(status) && WEXITSTATUS(status) == exit_code) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the game " << ending_of(status);
}

testing::AssertionResult killed_by(int status, int signal_number) {
  if (WIFSIGNALED(status) && WTERMSIG(status) == signal_number && !WCOREDUMP(status)) {
    return testing::AssertionSuccess();
  }
  return testing::AssertionFailure() << "the game " << ending_of(status);
}

Terminal::Terminal(const char* program, int columns, int rows, Input input)
    : Terminal(Command{{program}}, columns, rows, input) {}

Terminal::Terminal(const Command& command, int columns, int rows, Input input)
    : game_is_child_(command.game_is_child), columns_(columns), rows_(rows) {
  vterm_ = vterm_new(rows_, columns_);
  vterm_set_utf8(vterm_, 1);
  screen_ = vterm_obtain_screen(vterm_);
  static const VTermScreenCallbacks callbacks = [] {
    VTermScreenCallbacks set{};
    set.settermprop = on_property;
    set.bell = on_bell;
    return set;
  }();
  vterm_screen_set_callbacks(screen_, &callbacks, this);
  vterm_screen_reset(screen_, 1);
  start(command, input);
}

Terminal::~Terminal() {
  // A tracer killed leaves its child running.
  if (pid_t pid = game(); game_is_child_ && running() && pid > 0) kill(pid, SIGKILL);
  if (running()) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
  }
  if (pidfd_ >= 0) close(pidfd_);
  if (master_ >= 0) close(master_);
  if (input_ >= 0 && input_ != master_) close(input_);
  vterm_free(vterm_);
}

// The child holds back until the modes before the start are taken, so that
// nothing the game does can change them first.
void Terminal::start(const Command& command, Input input) {
  int go[2];
  int piped[2] = {-1, -1};
  if (pipe2(go, O_CLOEXEC) != 0 || (input == Input::kPipe && pipe2(piped, O_CLOEXEC) != 0)) {
    ADD_FAILURE() << "pipe: " << strerror(errno);
    return;
  }
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  started_ = Clock::now();
  child_ = forkpty(&master_, nullptr, nullptr, &size);
  if (child_ == 0) {
    close(go[1]);
    run_in_child(command, go[0], piped[0]);
  }
  close(go[0]);
  if (piped[0] >= 0) close(piped[0]);
  if (child_ < 0) {
    ADD_FAILURE() << "forkpty: " << strerror(errno);
    master_ = -1;
  } else {
    fcntl(master_, F_SETFD, FD_CLOEXEC);
    fcntl(master_, F_SETFL, O_NONBLOCK);
    tcgetattr(master_, &modes_before_start_);
    // glibc 2.36 declares pidfd_open without C linkage.
    pidfd_ = static_cast<int>(syscall(SYS_pidfd_open, child_, 0));
  }
  input_ = input == Input::kPipe ? piped[1] : master_;
  close(go[1]);
}

testing::AssertionResult Terminal::send(std::string_view bytes) {
  if (auto idle = wait_until_idle(); !idle) return idle;
  settled_ = false;
  output_at_send_ = output_.size();
  bytes_sent_ += static_cast<long long>(bytes.size());
  while (!bytes.empty()) {
    ssize_t written = write(input_, bytes.data(), bytes.size());
    if (written > 0) {
      bytes.remove_prefix(static_cast<std::size_t>(written));
    } else if (written < 0 && (errno == EAGAIN || errno == EINTR)) {
      pump(kTickMs);
    } else {
      return failure(std::string("cannot write to the terminal: ") + strerror(errno));
    }
  }
  return testing::AssertionSuccess();
}

// Once settled, the game has nothing to do until it is sent something.
testing::AssertionResult Terminal::wait_until_idle(milliseconds timeout, milliseconds quiet) {
  if (settled_) return testing::AssertionSuccess();
  auto deadline = Clock::now() + timeout;
  while (!waits_for_input()) {
    if (!running()) {
      return failure("the game ended, with exit code " + std::to_string(exit_code_) +
                     ", instead of waiting for input");
    }
    if (Clock::now() >= deadline) return not_waiting();
    pump(kTickMs);
  }
  while (pump(static_cast<int>(quiet.count()))) {
  }
  settled_ = true;
  return testing::AssertionSuccess();
}

testing::AssertionResult Terminal::wait_for_output_ending(
    const std::vector<std::string_view>& endings, milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  auto ended = [&] {
    return std::ranges::any_of(endings, [&](std::string_view ending) {
      return std::string_view(output_).substr(output_at_send_).ends_with(ending);
    });
  };
  while (!ended()) {
    bool alive = running();
    if ((!pump(kTickMs) && !alive) || Clock::now() >= deadline) {
      return failure("the output does not end as awaited");
    }
  }
  return testing::AssertionSuccess();
}

testing::AssertionResult Terminal::wait_for_text(std::string_view text, milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  for (;;) {
    for (int y = 0; y < rows_; ++y) {
      if (row(y).find(text) != std::string::npos) return testing::AssertionSuccess();
    }
    bool alive = running();
    if (!pump(kTickMs) && !alive) break;
    if (Clock::now() >= deadline) break;
  }
  return failure("no row shows \"" + std::string(text) + "\"");
}

int Terminal::wait_for_exit(milliseconds timeout) {
  auto deadline = Clock::now() + timeout;
  while (running() && Clock::now() < deadline) pump(kTickMs);
  if (running()) {
    kill(child_, SIGKILL);
    waitpid(child_, nullptr, 0);
    reaped_ = true;
    return -1;
  }
  while (pump(0)) {
  }
  return exit_code_;
}

bool Terminal::running() {
  if (child_ <= 0 || reaped_) return false;
  int status = 0;
  pid_t ended = waitpid(child_, &status, WNOHANG);
  if (ended == 0) return true;
  reaped_ = true;
  if (ended == child_) {
    status_ = status;
    exit_code_ = exit_code_of(status);
  }
  return false;
}

void Terminal::deliver_signal(int signal_number) {
  settled_ = false;
  if (pid_t pid = game(); running() && pid > 0) kill(pid, signal_number);
}

// VmHWM is the game's own: the peak that wait4 tells includes the copy of
// the harness that forked it, as it was before the exec.
long Terminal::peak_memory_kib() const {
  return static_cast<long>(field_after(proc_file(game(), "status"), "\nVmHWM:"));
}

ProcessCost Terminal::cost() const {
  ProcessCost cost;
  pid_t pid = game();
  std::error_code gone;
  for (const auto& task : std::filesystem::directory_iterator(proc_file_path(pid, "task"), gone)) {
    std::string files = "task/" + task.path().filename().string() + "/";
    cost.cpu_ns += std::atoll(proc_file(pid, files + "schedstat").c_str());
    std::string status = proc_file(pid, files + "status");
    cost.wake_ups += field_after(status, "\nvoluntary_ctxt_switches:") +
                     field_after(status, "\nnonvoluntary_ctxt_switches:");
  }
  return cost;
}

void Terminal::hang_up() {
  settled_ = false;
  if (master_ < 0) return;
  if (input_ == master_) input_ = -1;
  close(master_);
  master_ = -1;
}

void Terminal::resize(int columns, int rows) {
  settled_ = false;
  columns_ = columns;
  rows_ = rows;
  vterm_set_size(vterm_, rows_, columns_);
  winsize size{};
  size.ws_row = static_cast<unsigned short>(rows_);
  size.ws_col = static_cast<unsigned short>(columns_);
  ioctl(master_, TIOCSWINSZ, &size);
}

std::string Terminal::row(int y) const {
  std::string text;
  for (int x = 0; x < columns_; ++x) text += cell(x, y);
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

std::string Terminal::cell(int x, int y) const {
  VTermScreenCell cell{};
  vterm_screen_get_cell(screen_, VTermPos{y, x}, &cell);
  if (cell.chars[0] == 0) return " ";
  std::string text;
  for (int k = 0; k < VTERM_MAX_CHARS_PER_CELL && cell.chars[k] != 0; ++k) {
    append_utf8(text, cell.chars[k]);
  }
  return text;
}

Cursor Terminal::cursor() const {
  VTermPos position{};
  vterm_state_get_cursorpos(vterm_obtain_state(vterm_), &position);
  return {position.col, position.row};
}

termios Terminal::modes() const {
  termios now{};
  tcgetattr(master_, &now);
  return now;
}

std::string Terminal::dump() const {
  int last = rows_ - 1;
  while (last > 0 && row(last).empty()) --last;
  std::ostringstream out;
  for (int y = 0; y <= last; ++y) out << (y < 10 ? " " : "") << y << "|" << row(y) << "\n";
  Cursor at = cursor();
  out << "cursor at column " << at.column << ", row " << at.row << "; title \"" << title_ << "\"; "
      << bells_ << " bells";
  return out.str();
}

int Terminal::on_property(VTermProp property, VTermValue* value, void* user) {
  if (property != VTERM_PROP_TITLE) return 1;
  auto* terminal = static_cast<Terminal*>(user);
#if VTERM_VERSION_MAJOR == 0 && VTERM_VERSION_MINOR < 2
  terminal->title_ = value->string;
#else
  if (value->string.initial) terminal->title_.clear();
  terminal->title_.append(value->string.str, value->string.len);
#endif
  return 1;
}

int Terminal::on_bell(void* user) {
  ++static_cast<Terminal*>(user)->bells_;
  return 1;
}

bool Terminal::pump(int timeout_ms) {
  pollfd watched[2] = {{master_, POLLIN, 0}, {pidfd_, POLLIN, 0}};
  // Once either side of the terminal is closed only the game's end is left
  // to wait for.
  bool closed = master_ < 0 || master_hung_up_;
  int count = closed ? 1 : 2;
  pollfd* first = closed ? &watched[1] : &watched[0];
  if (poll(first, static_cast<nfds_t>(count), timeout_ms) <= 0 || closed) return false;
  char chunk[4096];
  ssize_t got = read(master_, chunk, sizeof chunk);
  if (got > 0) {
    last_output_at_ = Clock::now();
    output_.append(chunk, static_cast<std::size_t>(got));
    feed({chunk, static_cast<std::size_t>(got)});
    return true;
  }
  if (got == 0 || errno == EIO) master_hung_up_ = true;
  return false;
}

// libvterm 0.1 drops an OSC string, such as a title, that is split between
// two writes: an unfinished one waits here for the rest.
void Terminal::feed(std::string_view bytes) {
  held_ += bytes;
  std::size_t cut = unfinished_osc(held_);
  if (cut == std::string::npos) cut = held_.size();
  vterm_input_write(vterm_, held_.data(), cut);
  held_.erase(0, cut);
}

// Having read every byte sent, then blocked in a wait for its input: that
// wait is a new one, and anything else the game does needs more input. In
// that order, since the count of bytes read grows only as a read returns.
bool Terminal::waits_for_input() {
  long long read_so_far = bytes_read_by_game();
  if (!in_wait_for_input()) return false;
  // The first wait, before any input, tells what the program read at its start.
  if (read_before_input_ < 0 && bytes_sent_ == 0 && bytes_read_by_game() == read_so_far) {
    read_before_input_ = read_so_far;
  }
  return read_before_input_ >= 0 && read_so_far >= read_before_input_ + bytes_sent_;
}

// A read of standard input, or a wait without a time limit on it alone (as
// for a window too small): a wait with a time limit is the game's own, as
// when it tells a lone Escape from the start of a sequence. Asleep in it:
// a tracer stops the game at the wait's start and end as well.
bool Terminal::in_wait_for_input() const {
  pid_t pid = game();
  if (pid <= 0) return false;
  std::istringstream syscall_file(proc_file(pid, "syscall"));
  long number = -1;
  std::string arguments[5];
  if (!(syscall_file >> number)) return false;
  for (std::string& argument : arguments) syscall_file >> argument;
  auto value = [&arguments](int k) { return std::strtoll(arguments[k].c_str(), nullptr, 16); };
  bool waits = number == SYS_read
                   ? value(0) == STDIN_FILENO
                   : number == SYS_pselect6 && value(0) == STDIN_FILENO + 1 && value(4) == 0;
  std::string stat = proc_file(pid, "stat");
  std::size_t name_end = stat.rfind(')');
  return waits && name_end != std::string::npos && stat.compare(name_end, 4, ") S ") == 0;
}

long long Terminal::bytes_read_by_game() const {
  pid_t pid = game();
  std::string io = pid > 0 ? proc_file(pid, "io") : "";
  return io.find("rchar:") == std::string::npos ? -1 : field_after(io, "rchar:");
}

// Looked up each time: strace starts with children of its own, which it
// soon reaps, to try what the system's ptrace can do.
pid_t Terminal::game() const {
  if (!game_is_child_) return child_;
  std::istringstream children(proc_file(child_, "task/" + std::to_string(child_) + "/children"));
  pid_t game = -1;
  return children >> game ? game : -1;
}

testing::AssertionResult Terminal::not_waiting() {
  long long unread = read_before_input_ < 0
                         ? bytes_sent_
                         : read_before_input_ + bytes_sent_ - bytes_read_by_game();
  if (unread > 0) {
    return failure("the game has not read " + std::to_string(unread) + " of the " +
                   std::to_string(bytes_sent_) + " bytes sent to it");
  }
  return failure("the game is busy instead of waiting for input");
}

testing::AssertionResult Terminal::failure(std::string_view what) const {
  return testing::AssertionFailure() << what << "; the screen:\n" << dump();
}

}  // namespace torlesk::e2e
