/*
 * Finds the process's umask once and keeps it, so later changes to the umask are not seen.
 */
#include "commands/creation_mask.h"

#include <sys/stat.h>

#include <fstream>
#include <string>

namespace korvant::commands {
namespace {

mode_t ReadMask() {
  std::ifstream status("/proc/self/status");
  for (std::string line; std::getline(status, line);) {
    if (line.rfind("Umask:", 0) == 0)
      return static_cast<mode_t>(std::stoul(line.substr(6), nullptr, 8) & 0777);
  }
  // umask() can only be read by setting it, so the old value goes straight back.
  const mode_t mask = ::umask(0);
  ::umask(mask);
  return mask;
}

}  // namespace

mode_t CreationMask() {
  static const mode_t mask = ReadMask();
  return mask;
}

}  // namespace korvant::commands
