/*
 * Drives korvant and dialog in pseudo-terminals and measures their startup, their cost while
 * waiting for a key and their output for each key. A session waits for a known text on the first
 * screen, measures the idle wait, sends its keys one by one, and leaves the last key to Finish,
 * which collects the exit figures. Both programs get the same terminal size and the environment of
 * BenchEnvironment, so their figures can be compared.
 */
#include "terminal_bench.h"

#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <stdexcept>

#include "escape_text.h"
#include "proc_probe.h"
#include "pty_process.h"

extern char** environ;

namespace korvant::bench {
namespace {

constexpr const char* kLogoPrompt = " Press any key for next screen ";
// Must name the last of the kDialogHorses labels: waiting for an earlier one could accept a form
// that is still being drawn.
constexpr const char* kDialogLastLabel = "Horse 13:";
constexpr auto kWaitForKey = std::chrono::seconds(5);
constexpr auto kExitTimeout = std::chrono::seconds(10);
// The length of the name typed in DialogSession; a larger count would run past its end.
constexpr int kDialogTypedKeys = 12;
constexpr int kDialogMoves = 12;
constexpr int kDialogHorses = 13;

const IdleRule kRule{};

// The text is captured by value because the returned function outlives the parameter. The search
// runs on visible text, since escape sequences may split the words in the raw bytes.
std::function<bool(const std::string&)> Shows(std::string text) {
  return [text](const std::string& bytes) {
    return VisibleText(bytes).find(text) != std::string::npos;
  };
}

double Milliseconds(Clock::time_point from, Clock::time_point to) {
  return std::chrono::duration<double, std::milli>(to - from).count();
}

std::vector<std::string> KorvantArgv(const std::string& korvant, const std::string& printerFile,
                                     const std::vector<std::string>& extraArgs = {}) {
  std::vector<std::string> argv{korvant, "--printer", printerFile};
  argv.insert(argv.end(), extraArgs.begin(), extraArgs.end());
  return argv;
}

// A folder for the store of every korvant the benchmark runs, removed at exit.
class BenchStore {
 public:
  BenchStore() {
    std::string pattern =
        (std::filesystem::temp_directory_path() / "korvant-bench-store-XXXXXX").string();
    // mkdtemp replaces the X's in the string itself, so the folder's name is known only after the
    // call.
    if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("cannot make a store folder");
    folder_ = pattern;
  }
  ~BenchStore() {
    // With an error_code, a failed removal doesn't throw out of the destructor.
    std::error_code ignored;
    std::filesystem::remove_all(folder_, ignored);
  }
  std::string Path() const { return (folder_ / "races.sqlite3").string(); }

 private:
  std::filesystem::path folder_;
};

// A form like the top of the race form: the race's four header fields and
// the thirteen horse names, at their lengths.
std::vector<std::string> DialogArgv(const std::string& dialog) {
  // The three zeros are the box's height, its width and the form's height, left for dialog to
  // choose.
  std::vector<std::string> argv{dialog,          "--title", "Race", "--form",
                                "Type the race", "0",       "0",    "0"};
  // Each field is eight arguments: label, its row and column, initial text, the input's row and
  // column, shown width and input limit. "Horse 1:" sits at row 3, column 1, with its input at
  // column 12, shown 18 wide and taking 17 characters. The offset of 11 leaves room for "Horse
  // 13:".
  auto add = [&argv](const std::string& label, int row, int col, int length) {
    for (const std::string& item :
         {label, std::to_string(row), std::to_string(col), std::string(), std::to_string(row),
          std::to_string(col + 11), std::to_string(length + 1), std::to_string(length)}) {
      argv.push_back(item);
    }
  };
  add("Date:", 1, 1, 8);
  add("Track:", 1, 25, 20);
  add("Race No:", 2, 1, 2);
  add("Horses:", 2, 25, 2);
  for (int h = 1; h <= kDialogHorses; ++h) add("Horse " + std::to_string(h) + ":", 2 + h, 1, 17);
  return argv;
}

WaitCost MeasureWait(PtyProcess& process) {
  const pid_t pid = process.Pid();
  const auto cpuBefore = CpuNanoseconds(pid);
  const auto probeBefore = Probe(pid);
  // No key is sent during this time, so the CPU time and bytes counted are the program's own doing
  // while it waits.
  const Output meanwhile = process.ReadFor(kWaitForKey);
  const auto cpuAfter = CpuNanoseconds(pid);
  const auto probeAfter = Probe(pid);
  if (!cpuBefore || !cpuAfter || !probeBefore || !probeAfter) {
    throw std::runtime_error("cannot read the CPU time of the waiting program");
  }
  return {*cpuAfter - *cpuBefore, TicksToMilliseconds(probeAfter->cpuTicks - probeBefore->cpuTicks),
          meanwhile.bytes.size()};
}

Step Press(PtyProcess& process, const std::string& bytes, const std::string& name) {
  process.Send(bytes);
  // Waiting for idle before returning keeps one key's output from being counted with the next.
  return {name, process.WaitIdle(kRule).bytes};
}

void Finish(PtyProcess& process, const std::string& lastKey, Session& session) {
  // Read before the last key, while the process still exists to be asked; 0 stands for an
  // unreadable value.
  session.peakKiB = PeakResidentKiB(process.Pid()).value_or(0);
  process.Send(lastKey);
  const ExitInfo exit = process.WaitExit(kExitTimeout);
  session.afterEnd = exit.output.bytes;
  session.maxRssKiB = exit.usage.ru_maxrss;
  // A program ended by a signal has no exit code and gets -1.
  session.exitStatus = WIFEXITED(exit.status) ? WEXITSTATUS(exit.status) : -1;
}

}  // namespace

std::vector<std::string> BenchEnvironment() {
  std::vector<std::string> env;
  for (char** entry = environ; *entry != nullptr; ++entry) {
    const std::string item = *entry;
    const std::string name = item.substr(0, item.find('='));
    // Settings of the user's shell that could change the screens or the store are dropped, then
    // fixed values are added below.
    if (name == "TERM" || name == "NO_COLOR" || name == "LINES" || name == "COLUMNS" ||
        name == "KORVANT_PRINTER" || name == "KORVANT_STORE" || name == "LANG" ||
        name.starts_with("LC_") || name == "DIALOGRC") {
      continue;
    }
    env.push_back(item);
  }
  env.push_back("TERM=xterm-256color");
  env.push_back("LC_ALL=C.UTF-8");
  // Made on the first call and shared by later ones, so successive korvant runs use the same store
  // path. Being static, it outlives the processes started with it in this function's callers.
  static const BenchStore store;
  env.push_back("KORVANT_STORE=" + store.Path());
  return env;
}

double KorvantStartupMs(const std::string& korvant) {
  PtyProcess process(KorvantArgv(korvant, "/dev/null"), BenchEnvironment(), kTermRows, kTermCols);
  const Output logo = process.WaitIdle(kRule, Shows(kLogoPrompt));
  // Measured to the last byte received, so the quiet time needed to recognise idleness isn't
  // counted as startup.
  return Milliseconds(process.StartedAt(), logo.lastByteAt);
}

double DialogStartupMs(const std::string& dialog) {
  PtyProcess process(DialogArgv(dialog), BenchEnvironment(), kTermRows, kTermCols);
  const Output form = process.WaitIdle(kRule, Shows(kDialogLastLabel));
  return Milliseconds(process.StartedAt(), form.lastByteAt);
}

Session KorvantSession(const std::string& korvant, const std::string& printerFile,
                       const std::vector<std::string>& extraArgs) {
  PtyProcess process(KorvantArgv(korvant, printerFile, extraArgs), BenchEnvironment(), kTermRows,
                     kTermCols);
  Session session;
  session.firstScreen = process.WaitIdle(kRule, Shows(kLogoPrompt)).bytes;
  session.wait = MeasureWait(process);
  const std::vector<ScriptKey> script = WholeRaceRun();
  // Stops one short: the last key goes through Finish, which expects the program to exit after it.
  for (size_t k = 0; k + 1 < script.size(); ++k) {
    session.steps.push_back(Press(process, script[k].terminalBytes, KindName(script[k].kind)));
  }
  Finish(process, script.back().terminalBytes, session);
  return session;
}

// Arrow keys as an xterm sends them once a program has switched on the
// keypad's application mode, as dialog does.
Session DialogSession(const std::string& dialog) {
  PtyProcess process(DialogArgv(dialog), BenchEnvironment(), kTermRows, kTermCols);
  Session session;
  session.firstScreen = process.WaitIdle(kRule, Shows(kDialogLastLabel)).bytes;
  session.wait = MeasureWait(process);
  for (int k = 0; k < kDialogMoves; ++k)
    session.steps.push_back(Press(process, "\x1bOB", kDialogMove));
  // Typed after the moves because the form opens on Date, which takes only 8 characters, fewer
  // than the 12 sent here.
  const std::string name = "Lucky Number";  // into a name field, 17 long
  for (int k = 0; k < kDialogTypedKeys; ++k) {
    session.steps.push_back(Press(process, name.substr(static_cast<size_t>(k), 1), kDialogTyped));
  }
  Finish(process, "\r", session);
  return session;
}

}  // namespace korvant::bench
