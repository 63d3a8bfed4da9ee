#pragma once
// The programs as a user meets them: each in a pseudo-terminal of 80 x 25
// (TERM=xterm-256color, a UTF-8 locale), timed from exec to its first screen,
// its bytes counted key by key, its CPU time counted while it waits and its
// peak memory read before it ends.

#include <cstdint>
#include <string>
#include <vector>

#include "race_script.h"

namespace korvant::bench {

inline constexpr int kTermRows = 25;
inline constexpr int kTermCols = 80;

struct Step {
  std::string name;
  std::string bytes;
};

struct WaitCost {
  std::int64_t cpuNs = 0;  // from the process's CPU clock
  double cpuTicksMs = 0;   // utime + stime, as /proc/PID/stat counts it
  std::size_t bytes = 0;   // written meanwhile
};

struct Session {
  std::string firstScreen;  // the bytes of the first screen
  std::vector<Step> steps;  // one per key, in order
  std::string afterEnd;     // what came after the last key, the closing lines too
  WaitCost wait;            // 5 seconds waiting for a key on the first screen
  long peakKiB = 0;         // VmHWM just before the last key
  long maxRssKiB = 0;       // what wait4 reports at the end
  int exitStatus = -1;
};

// The environment both programs run in. korvant keeps its races in a store
// of the benchmark's own, removed when the benchmark ends, never the user's.
std::vector<std::string> BenchEnvironment();

// Milliseconds from exec to the first screen drawn and the program asleep
// waiting for a key.
double KorvantStartupMs(const std::string& korvant);
double DialogStartupMs(const std::string& dialog);

// A whole run of korvant on WholeRaceRun; step names are KindName of each key.
// `extraArgs` come after the printer option (e.g. --no-store).
Session KorvantSession(const std::string& korvant, const std::string& printerFile,
                       const std::vector<std::string>& extraArgs = {});

// dialog's form: characters typed into its first field, Down from field to
// field, then Enter to accept the form.
Session DialogSession(const std::string& dialog);

inline constexpr const char* kDialogTyped = "typed character";
inline constexpr const char* kDialogMove = "Down to the next field";

}  // namespace korvant::bench
