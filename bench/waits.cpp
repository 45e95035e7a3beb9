/*
 * Plays one scripted game with the syscall shim preloaded, and collects what the game did before
 * its waits and what it cost while idle. A typical step sends input, reads up to the expected
 * prompt, waits until the game reads again and only then takes the new log lines. The kind passed
 * along labels the whole batch's reads of standard input, so the script must name the wait it has
 * reached.
 */
#include "waits.h"

#include <stdlib.h>
#include <unistd.h>

#include <random>
#include <stdexcept>
#include <string>
#include <thread>

#include "game_script.h"
#include "programs.h"
#include "settings.h"

namespace torlesk::bench {

namespace {

class TemporaryFile {
 public:
  TemporaryFile() {
    // mkstemp replaces the six X in place, so path() names the real file only after this call.
    int fd = mkstemp(path_.data());
    if (fd < 0) throw std::runtime_error("cannot make a temporary file");
    close(fd);
  }
  ~TemporaryFile() { unlink(path_.c_str()); }
  TemporaryFile(const TemporaryFile&) = delete;
  TemporaryFile& operator=(const TemporaryFile&) = delete;
  const std::string& path() const { return path_; }

 private:
  std::string path_ = "/tmp/torlesk-bench-XXXXXX";
};

// The game under the shim, and the tally of what the log shows.
class ScriptedGame {
 public:
  // The members are built in declaration order, so the game starts before the reader opens the
  // log. `figures` is kept by reference and must outlive this object.
  ScriptedGame(const std::string& log_path, WaitFigures& figures)
      : game_({kGameProgram},
              {std::string("LD_PRELOAD=") + kSyscallShim, "TORLESK_BENCH_SYSCALL_LOG=" + log_path}),
        log_(log_path),
        figures_(figures) {}

  // Types `word` and Enter, and reads what comes up to one of `endings`.
  void answer(std::string_view word, WaitKind next_wait,
              const std::vector<std::string_view>& endings) {
    type_line(game_, word);
    reach(next_wait, endings);
  }

  // Reads up to one of `endings` and waits with the game until it reads.
  void reach(WaitKind kind, const std::vector<std::string_view>& endings) {
    game_.read_until(endings);
    settle(kind);
  }

  // The shim logs a call before making it, so once the game blocks in a read, that read's line is
  // already there to be taken.
  void settle(WaitKind kind) {
    game_.wait_until_reading();
    figures_.counter.add(log_.take_new_calls(), kind);
  }

  // Call it after settling, with nothing typed since: the difference of the two costs then belongs
  // to the waiting alone.
  void stay_idle(WaitKind kind) {
    ProcessCost before = game_.cost();
    std::this_thread::sleep_for(std::chrono::duration<double>(figures_.idle_seconds));
    ProcessCost after = game_.cost();
    figures_.idle.push_back(
        {kind, {after.cpu_ns - before.cpu_ns, after.wake_ups - before.wake_ups}});
  }

  void press(int code) { game_.send(key_bytes(code)); }

  PtySession& session() { return game_; }

  void finish() {
    game_.finish();
    figures_.counter.add(log_.take_new_calls(), WaitKind::kFinalWait);
    figures_.bytes_received = static_cast<long>(game_.received_in_all());
  }

 private:
  PtySession game_;
  SyscallLogReader log_;
  WaitFigures& figures_;
};

void place_with_refusals(ScriptedGame& game, const std::vector<std::string>& ships) {
  game.reach(WaitKind::kShipPrompt, {kShipPromptEnd});
  game.stay_idle(WaitKind::kShipPrompt);
  game.answer("zz", WaitKind::kShipPrompt, {kShipPromptEnd});
  game.answer(ships[0], WaitKind::kShipPrompt, {kShipPromptEnd});
  // The first ship again, expected to be refused, which is why the loop starts at the second.
  game.answer(ships[0], WaitKind::kShipPrompt, {kShipPromptEnd});
  for (std::size_t k = 1; k < ships.size(); ++k) {
    game.answer(ships[k], k + 1 < ships.size() ? WaitKind::kShipPrompt : WaitKind::kConfirmation,
                {k + 1 < ships.size() ? kShipPromptEnd : kConfirmationEnd});
  }
  game.stay_idle(WaitKind::kConfirmation);
  game.answer("x", WaitKind::kConfirmation, {kConfirmationEnd});
  game.answer("S", WaitKind::kShotPrompt, {kShotPromptEnd});
  game.stay_idle(WaitKind::kShotPrompt);
}

std::vector<std::string> list_computer_ships(ScriptedGame& game) {
  type_line(game.session(), settings::hidden_word);
  game.settle(WaitKind::kKeyRead);
  game.stay_idle(WaitKind::kKeyRead);
  for (std::size_t k = 0; k < std::size(settings::hidden_keys); ++k) {
    // The first key's wait was settled above; each later key goes out only once the game is
    // reading again.
    if (k > 0) game.settle(WaitKind::kKeyRead);
    game.press(settings::hidden_keys[k]);
  }
  game.reach(WaitKind::kShotPrompt, {kShotPromptEnd});
  return listed_cells(game.session().received_since_send());
}

// Every command and refusal once, a miss, then hits until the player wins.
void play_to_a_win(ScriptedGame& game, WaitCounter& counter,
                   const std::vector<std::string>& computer_fleet, std::mt19937& random) {
  game.answer("NAVI", WaitKind::kShotPrompt, {kShotPromptEnd});
  game.answer("zzz", WaitKind::kShotPrompt, {kShotPromptEnd});
  game.answer("ESC", WaitKind::kConfirmation, {kConfirmationEnd});
  game.answer("N", WaitKind::kShotPrompt, {kShotPromptEnd});
  std::string miss = pick_cells(1, computer_fleet, random)[0];
  game.answer(miss, WaitKind::kShotPrompt, {kShotPromptEnd, kFinalWaitEnd});
  // The first shot's calls are already counted, so its allocations stay out of the under-way
  // maximum.
  counter.mark_under_way();
  game.answer(miss, WaitKind::kShotPrompt, {kShotPromptEnd});
  // Indexes 0 to 7 are eight hits; the ninth, below, leaves one ship of ten, which ends the game.
  for (std::size_t k = 0; k + 1 < 9; ++k) {
    game.answer(computer_fleet[k], WaitKind::kShotPrompt, {kShotPromptEnd, kFinalWaitEnd});
  }
  game.answer(computer_fleet[8], WaitKind::kFinalWait, {kFinalWaitEnd});
}

}  // namespace

WaitFigures measure_waits(double idle_seconds) {
  WaitFigures figures;
  figures.idle_seconds = idle_seconds;
  // Declared before the game, so it is destroyed after it and the log is removed last.
  TemporaryFile log;
  ScriptedGame game(log.path(), figures);
  std::mt19937 random(6);
  place_with_refusals(game, pick_cells(10, {}, random));
  std::vector<std::string> computer_fleet = list_computer_ships(game);
  play_to_a_win(game, figures.counter, computer_fleet, random);
  game.stay_idle(WaitKind::kFinalWait);
  // The script expects this key to leave the game in its final wait, and Enter to end it.
  game.press('x');
  game.settle(WaitKind::kFinalWait);
  game.press('\r');
  game.finish();
  return figures;
}

}  // namespace torlesk::bench
