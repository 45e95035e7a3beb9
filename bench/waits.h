// One whole scripted game under the syscall shim: the writes and heap
// allocations before every wait, and the processor time spent at each kind
// of wait while the player does nothing.
#pragma once

#include <vector>

#include "pty_session.h"
#include "syscall_log.h"

namespace torlesk::bench {

struct IdleSample {
  WaitKind kind = WaitKind::kShipPrompt;
  ProcessCost cost;  // over the idle time
};

struct WaitFigures {
  WaitCounter counter;
  std::vector<IdleSample> idle;
  double idle_seconds = 0;
  long bytes_received = 0;
};

WaitFigures measure_waits(double idle_seconds);

}  // namespace torlesk::bench
