// The programs the driver runs, built beside it.
#pragma once

namespace torlesk::bench {

inline constexpr const char* kGameProgram = TORLESK_EXECUTABLE;
inline constexpr const char* kBaselineProgram = TORLESK_BASELINE;
inline constexpr const char* kSyscallShim = TORLESK_SYSCALL_SHIM;

}  // namespace torlesk::bench
