/*
 * Both waits sleep in pselect and differ in what a signal does: wait_until_ready goes on with the
 * time that remains, wait_for_input_or_signal returns and reports it.
 */
#include "console/posix_wait.h"

#include <errno.h>
#include <sys/select.h>
#include <time.h>

#include <algorithm>

#include "console/console.h"

namespace torlesk::posix {

namespace {

// FD_SET on a descriptor outside this range would write outside the fd_set.
bool fits_select(int fd) {
  return fd >= 0 && fd < FD_SETSIZE;
}

}  // namespace

bool wait_until_ready(int fd, Direction direction, int timeout_ms) {
  if (!fits_select(fd)) return false;
  long deadline = steady_ms() + timeout_ms;
  for (;;) {
    fd_set watched;
    FD_ZERO(&watched);
    FD_SET(fd, &watched);
    timespec left{timeout_ms / 1000, (timeout_ms % 1000) * 1000000L};
    fd_set* readable = direction == Direction::kRead ? &watched : nullptr;
    fd_set* writable = direction == Direction::kWrite ? &watched : nullptr;
    int ready =
        pselect(fd + 1, readable, writable, nullptr, timeout_ms < 0 ? nullptr : &left, nullptr);
    if (ready > 0) return true;
    if (ready == 0 || errno != EINTR) return false;
    // A 500 ms wait interrupted after 200 goes on with 300. The clamp at 0 matters, since a
    // negative value would mean no limit.
    if (timeout_ms >= 0) timeout_ms = static_cast<int>(std::max(0L, deadline - steady_ms()));
  }
}

WakeUp wait_for_input_or_signal(int fd, const sigset_t& during) {
  fd_set watched;
  FD_ZERO(&watched);
  bool watching = fits_select(fd);
  if (watching) FD_SET(fd, &watched);
  // With no descriptor to watch, only a signal or an error ends this.
  int ready = pselect(watching ? fd + 1 : 0, &watched, nullptr, nullptr, nullptr, &during);
  if (ready > 0) return WakeUp::kInput;
  return ready < 0 && errno == EINTR ? WakeUp::kSignal : WakeUp::kFailed;
}

}  // namespace torlesk::posix
