/*
 * Collects the facts about the machine that the report prints above its tables: time, processor,
 * kernel, and the versions of ncurses and dialog. Each helper asks one source, and those for the
 * processor, the kernel and dialog fall back to "unknown" when the source cannot be opened or
 * gives nothing. DescribeMachine gathers their answers and adds the commit text as given.
 */
#include <sys/utsname.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <thread>

#include "report.h"

// After the standard headers: curses defines macros with everyday names.
#include <curses.h>

namespace korvant::bench {
namespace {

std::string CpuModel() {
  std::ifstream in("/proc/cpuinfo");
  std::string line;
  while (std::getline(in, line)) {
    // The file repeats this line for each logical processor; the first one is taken for all.
    if (!line.starts_with("model name")) continue;
    const size_t colon = line.find(':');
    if (colon != std::string::npos) return line.substr(line.find_first_not_of(' ', colon + 1));
  }
  return "unknown";
}

std::string Kernel() {
  utsname name{};
  if (uname(&name) != 0) return "unknown";
  return std::string(name.sysname) + " " + name.release + " " + name.machine;
}

std::string UtcNow() {
  const std::time_t now = std::time(nullptr);
  std::tm utc{};
  gmtime_r(&now, &utc);
  // The formatted time has 20 characters for a four-digit year, so it fits with its terminating
  // zero.
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%d %H:%M UTC", &utc);
  return text;
}

// The first line dialog prints for --version.
std::string DialogVersion(const std::string& dialogPath) {
  std::string command = "'" + dialogPath + "' --version 2>&1";
  FILE* pipe = popen(command.c_str(), "r");
  if (pipe == nullptr) return "unknown";
  char line[256] = {};
  // At most 255 characters are taken. The result is kept in a flag because the pipe is closed
  // before the text is used.
  const bool got = std::fgets(line, sizeof line, pipe) != nullptr;
  pclose(pipe);
  std::string text = got ? line : "unknown";
  while (!text.empty() && (text.back() == '\n' || text.back() == '\r')) text.pop_back();
  return text;
}

}  // namespace

Machine DescribeMachine(const std::string& dialogPath, const std::string& commit) {
  Machine machine;
  machine.date = UtcNow();
  machine.cpuModel = CpuModel();
  // The standard lets this be 0 when the number is not known.
  machine.cores = std::thread::hardware_concurrency();
  machine.kernel = Kernel();
  // This is the ncurses library this benchmark runs with; dialog is not asked for its own.
  machine.ncurses = curses_version();
  machine.dialog = DialogVersion(dialogPath);
  machine.commit = commit;
  return machine;
}

}  // namespace korvant::bench
