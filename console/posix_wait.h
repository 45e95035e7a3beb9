// Waiting on standard input or output without spending CPU. select(), not
// poll(): macOS's poll() reports a terminal as an invalid descriptor, which
// would make every wait on the terminal return at once.
#pragma once

#include <signal.h>

namespace torlesk::posix {

enum class Direction { kRead, kWrite };

// Waits until `fd` can be read or written without blocking, up to
// `timeout_ms` (-1: no limit); a signal does not end the wait. False when
// the time ran out or the descriptor cannot be waited on (closed, or past
// what select takes). A hung-up terminal or a closed pipe counts as ready:
// the read or write then tells what happened.
bool wait_until_ready(int fd, Direction direction, int timeout_ms);

enum class WakeUp { kInput, kSignal, kFailed };

// Waits without a time limit until `fd` (-1: none) can be read, or a signal
// comes, with the signal mask `during` while waiting: a signal blocked
// before the call and unblocked by `during` cannot slip in between a look
// at what it changes and the wait.
WakeUp wait_for_input_or_signal(int fd, const sigset_t& during);

}  // namespace torlesk::posix
