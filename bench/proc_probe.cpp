/*
 * Reads a process's state from /proc and its CPU clock, so that a caller can tell when it has
 * finished with its input and what it used. Probe merges three files into one snapshot, and
 * WaitsForInput judges that snapshot without reading anything more. A process that is gone shows
 * up as an empty optional, not as an exception.
 */
#include "proc_probe.h"

#include <sys/syscall.h>
#include <time.h>
#include <unistd.h>

#include <fstream>
#include <sstream>
#include <string>

namespace korvant::bench {
namespace {

std::string ProcPath(pid_t pid, const char* file) {
  return "/proc/" + std::to_string(pid) + "/" + file;
}

// Copies up to the end of the stream instead of asking for a size, since files in /proc report a
// size of 0.
std::optional<std::string> ReadWhole(const std::string& path) {
  std::ifstream in(path);
  if (!in) return std::nullopt;
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

// The fields after the command name, which may itself hold blanks.
bool ParseStat(const std::string& stat, ProcSnapshot& snapshot) {
  // The last ')' is the right one, as the name may contain others: in "42 (a) b) S 1" the state S
  // comes two characters after it.
  const size_t close = stat.rfind(')');
  if (close == std::string::npos) return false;
  std::istringstream fields(stat.substr(close + 2));
  fields >> snapshot.state;
  std::string skip;
  // State was field 3; skipping the ten fields 4 to 13 leads to utime and stime, fields 14 and 15.
  for (int field = 4; field <= 13; ++field) fields >> skip;
  std::uint64_t utime = 0;
  std::uint64_t stime = 0;
  fields >> utime >> stime;
  snapshot.cpuTicks = utime + stime;
  return static_cast<bool>(fields);
}

std::optional<std::uint64_t> ReadChars(pid_t pid) {
  std::ifstream in(ProcPath(pid, "io"));
  std::string key;
  std::uint64_t value = 0;
  while (in >> key >> value) {
    if (key == "rchar:") return value;
  }
  return std::nullopt;
}

}  // namespace

// The files are read one after another, so the process may move on between them and the values
// need not belong to one instant.
std::optional<ProcSnapshot> Probe(pid_t pid) {
  ProcSnapshot snapshot;
  auto stat = ReadWhole(ProcPath(pid, "stat"));
  if (!stat || !ParseStat(*stat, snapshot)) return std::nullopt;
  auto call = ReadWhole(ProcPath(pid, "syscall"));
  // The line begins with the call's number, and std::stol stops at the blank after it. When the
  // process is running or the file cannot be read, syscall stays -1 and WaitsForInput answers
  // false.
  if (call && !call->starts_with("running")) snapshot.syscall = std::stol(*call);
  auto chars = ReadChars(pid);
  if (!chars) return std::nullopt;
  snapshot.rchar = *chars;
  return snapshot;
}

bool WaitsForInput(const ProcSnapshot& snapshot) {
  // S is the interruptible sleep. The call matters too, since a process sleeping in a timer is
  // also in S but is not waiting for a key.
  if (snapshot.state != 'S') return false;
  switch (snapshot.syscall) {
    case SYS_read:
    case SYS_poll:
    case SYS_ppoll:
    case SYS_select:
    case SYS_pselect6:
    case SYS_epoll_wait:
    case SYS_epoll_pwait:
      return true;
    default:
      return false;
  }
}

std::optional<std::int64_t> CpuNanoseconds(pid_t pid) {
  clockid_t clock{};
  timespec now{};
  if (clock_getcpuclockid(pid, &clock) != 0 || clock_gettime(clock, &now) != 0) {
    return std::nullopt;
  }
  // Widened before multiplying: 2 s and 5 ns give 2000000005, more than 32 bits can hold as a
  // signed number.
  return static_cast<std::int64_t>(now.tv_sec) * 1'000'000'000 + now.tv_nsec;
}

// With 100 ticks per second, 3 ticks are 30 ms, and nothing shorter than 10 ms can be told apart.
double TicksToMilliseconds(std::uint64_t ticks) {
  return 1000.0 * static_cast<double>(ticks) / static_cast<double>(sysconf(_SC_CLK_TCK));
}

std::optional<long> PeakResidentKiB(pid_t pid) {
  std::ifstream in(ProcPath(pid, "status"));
  std::string line;
  while (std::getline(in, line)) {
    // The label is six characters long. std::stol skips the blanks after it and stops before the
    // unit, so "VmHWM:  3456 kB" gives 3456.
    if (line.starts_with("VmHWM:")) return std::stol(line.substr(6));
  }
  return std::nullopt;
}

}  // namespace korvant::bench
