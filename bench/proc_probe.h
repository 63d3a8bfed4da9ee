#pragma once
// What /proc and the kernel tell about a running child: whether it sleeps in
// a read or poll, how much it has read, its CPU time and its peak memory.

#include <sys/types.h>

#include <cstdint>
#include <optional>

namespace korvant::bench {

struct ProcSnapshot {
  char state = '?';            // R, S, D, Z, ... from /proc/PID/stat
  long syscall = -1;           // the system call it sleeps in, -1 when running
  std::uint64_t rchar = 0;     // bytes read so far, from /proc/PID/io
  std::uint64_t cpuTicks = 0;  // utime + stime, in clock ticks
};

std::optional<ProcSnapshot> Probe(pid_t pid);

// True when the process sleeps in a call that waits for input (read, poll,
// select and their relatives): it has nothing left to do until a key comes.
bool WaitsForInput(const ProcSnapshot& snapshot);

// CPU time of the whole process in nanoseconds, from its CPU clock.
std::optional<std::int64_t> CpuNanoseconds(pid_t pid);

// utime + stime in milliseconds for a number of clock ticks.
double TicksToMilliseconds(std::uint64_t ticks);

// VmHWM, the peak resident set size, in KiB.
std::optional<long> PeakResidentKiB(pid_t pid);

}  // namespace korvant::bench
