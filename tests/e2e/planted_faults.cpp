// The game with one fault planted in its console, named by the only
// argument, for the checks that each verdict test catches its fault:
//   pieces      every text goes out in two writes;
//   busy        a thread spins for as long as the game waits for input;
//   allocating  every word and key read is kept in a list, a node each.
#include <atomic>
#include <cstdio>
#include <list>
#include <string>
#include <string_view>
#include <thread>
#include <type_traits>
#include <utility>

#include "console/console.h"
#include "game/state.h"
#include "game/torlesk.h"

namespace torlesk {

namespace {

enum class Fault { kPieces, kBusy, kAllocating };

class FaultyConsole : public Console {
 public:
  FaultyConsole(Console& real, Fault fault) : real_(real), fault_(fault) {}

  void clear_screen() override { real_.clear_screen(); }
  void set_title(std::string_view title) override { real_.set_title(title); }
  HANDLE std_handle(int which) override { return real_.std_handle(which); }
  void set_cursor_position(HANDLE handle, COORD position) override {
    real_.set_cursor_position(handle, position);
  }

  // A pause of no time writes out what is buffered and waits for nothing.
  void write(std::string_view cp437) override {
    if (fault_ != Fault::kPieces || cp437.size() < 2) {
      real_.write(cp437);
      return;
    }
    real_.write(cp437.substr(0, cp437.size() / 2));
    real_.pause_ms(0);
    real_.write(cp437.substr(cp437.size() / 2));
  }

  bool read_word(std::string& word) override {
    bool read = waiting([&] { return real_.read_word(word); });
    keep(word);
    return read;
  }

  void discard_pending_input() override { real_.discard_pending_input(); }

  int read_key() override {
    int key = waiting([&] { return real_.read_key(); });
    keep(std::to_string(key));
    return key;
  }

  void pause_ms(int milliseconds) override { real_.pause_ms(milliseconds); }
  long clock_ms() override { return real_.clock_ms(); }
  long long calendar_seconds() override { return real_.calendar_seconds(); }
  bool input_ended() const override { return real_.input_ended(); }

 private:
  template <typename Read>
  std::invoke_result_t<Read> waiting(Read read) {
    if (fault_ != Fault::kBusy) return read();
    std::atomic<bool> done{false};
    std::thread spinner([&done] {
      while (!done.load()) {
      }
    });
    auto result = read();
    done = true;
    spinner.join();
    return result;
  }

  void keep(const std::string& typed) {
    if (fault_ == Fault::kAllocating) typed_.push_back(typed);
  }

  Console& real_;
  Fault fault_;
  std::list<std::string> typed_;
};

bool fault_named(std::string_view name, Fault& fault) {
  constexpr std::pair<std::string_view, Fault> kFaults[] = {
      {"pieces", Fault::kPieces}, {"busy", Fault::kBusy}, {"allocating", Fault::kAllocating}};
  for (const auto& [known, value] : kFaults) {
    if (name == known) {
      fault = value;
      return true;
    }
  }
  return false;
}

}  // namespace

}  // namespace torlesk

int main(int argc, char** argv) {
  torlesk::Fault fault{};
  if (argc != 2 || !torlesk::fault_named(argv[1], fault)) {
    std::fputs("usage: torlesk_planted_faults pieces|busy|allocating\n", stderr);
    return 2;
  }
  torlesk::FaultyConsole console(torlesk::platform_console(), fault);
  torlesk::use_console(console);
  torlesk::start_up();
  return torlesk::main();
}
