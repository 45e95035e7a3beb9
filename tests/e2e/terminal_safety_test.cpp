// A signal, or the terminal closed, while the game reads keys raw: the player
// gets the terminal back as it was, and the game ends by that signal, never
// by a crash. The game runs without core files, so none is left behind.
#include <gtest/gtest.h>
#include <signal.h>

#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "player.h"
#include "settings.h"

namespace torlesk::e2e {
namespace {

const std::vector<std::string> kFleet = {"A1", "B2", "C3", "D4", "E5",
                                         "F6", "G7", "H8", "I9", "A9"};
// What the keyboard sends for each signal it can raise.
std::string_view key_for(int signal_number) {
  return signal_number == SIGQUIT ? "\x1c" : "\x03";  // Ctrl+\\ or Ctrl+C
}

enum class RawRead { kHiddenKeys, kFinalWait };
enum class Sender { kKill, kKeyboard };

testing::AssertionResult reach(Terminal& terminal, RawRead read) {
  if (auto started = start_battle(terminal, kFleet); !started) return started;
  if (read == RawRead::kFinalWait) return win_battle(terminal);
  if (auto typed = type_line(terminal, settings::hidden_word); !typed) return typed;
  return terminal.wait_until_idle();
}

// Without raw mode at the signal, a restored terminal would prove nothing.
testing::AssertionResult reads_keys_raw(const Terminal& terminal) {
  tcflag_t local = terminal.modes().c_lflag;
  if ((local & (ECHO | ICANON)) == 0 && (local & ISIG) != 0) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "not in a raw key read, with Ctrl+C on:\n"
                                     << terminal.dump();
}

struct Interruption {
  const char* name;
  RawRead read;
  int signal_number;
  Sender sender;
};

void PrintTo(const Interruption& interruption, std::ostream* out) {
  *out << interruption.name;
}

class Signal : public GameInTerminal, public testing::WithParamInterface<Interruption> {};

TEST_P(Signal, RestoresTheModesThenTheSignalEndsTheGame) {
  const Interruption& interruption = GetParam();
  ASSERT_TRUE(reach(terminal, interruption.read));
  ASSERT_TRUE(reads_keys_raw(terminal));
  if (interruption.sender == Sender::kKeyboard) {
    ASSERT_TRUE(terminal.send(key_for(interruption.signal_number)));
  } else {
    terminal.deliver_signal(interruption.signal_number);
  }
  ASSERT_NE(terminal.wait_for_exit(), -1) << "still running after the signal:\n" << terminal.dump();
  EXPECT_TRUE(killed_by(terminal.status(), interruption.signal_number));
  EXPECT_TRUE(modes_restored(terminal));
}

INSTANTIATE_TEST_SUITE_P(
    DuringARawKeyRead, Signal,
    testing::Values(
        Interruption{"InterruptAtTheHiddenKeys", RawRead::kHiddenKeys, SIGINT, Sender::kKill},
        Interruption{"TerminateAtTheHiddenKeys", RawRead::kHiddenKeys, SIGTERM, Sender::kKill},
        Interruption{"HangUpAtTheHiddenKeys", RawRead::kHiddenKeys, SIGHUP, Sender::kKill},
        Interruption{"QuitAtTheHiddenKeys", RawRead::kHiddenKeys, SIGQUIT, Sender::kKill},
        Interruption{"AbortAtTheHiddenKeys", RawRead::kHiddenKeys, SIGABRT, Sender::kKill},
        Interruption{"SegmentationFaultAtTheHiddenKeys", RawRead::kHiddenKeys, SIGSEGV,
                     Sender::kKill},
        Interruption{"BusErrorAtTheHiddenKeys", RawRead::kHiddenKeys, SIGBUS, Sender::kKill},
        Interruption{"ArithmeticFaultAtTheHiddenKeys", RawRead::kHiddenKeys, SIGFPE, Sender::kKill},
        Interruption{"IllegalInstructionAtTheHiddenKeys", RawRead::kHiddenKeys, SIGILL,
                     Sender::kKill},
        Interruption{"CtrlCAtTheFinalWait", RawRead::kFinalWait, SIGINT, Sender::kKeyboard},
        Interruption{"CtrlBackslashAtTheHiddenKeys", RawRead::kHiddenKeys, SIGQUIT,
                     Sender::kKeyboard}),
    [](const testing::TestParamInfo<Interruption>& param) { return param.param.name; });

using ClosedTerminal = GameInTerminal;

// The close both hangs the game up and makes its read fail; whichever it
// notices first decides how it ends.
TEST_F(ClosedTerminal, EndsTheGameInAKeyReadWithoutACrash) {
  ASSERT_TRUE(reach(terminal, RawRead::kHiddenKeys));
  ASSERT_TRUE(reads_keys_raw(terminal));
  terminal.hang_up();
  ASSERT_NE(terminal.wait_for_exit(), -1) << "still running with its terminal closed";
  int status = terminal.status();
  EXPECT_TRUE(exited_with(status, 0) || killed_by(status, SIGHUP))
      << "the game " << ending_of(status);
}

}  // namespace
}  // namespace torlesk::e2e
