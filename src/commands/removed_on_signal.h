#pragma once
// Files that must not outlive a run ended by Ctrl-C, SIGTERM or SIGHUP: while
// the guard lives, such a signal removes them, then ends the program by the
// same signal, as it would have without the guard.

#include <memory>
#include <string>
#include <vector>

namespace korvant::commands {

class RemovedOnSignal {
 public:
  explicit RemovedOnSignal(const std::string& path);
  explicit RemovedOnSignal(const std::vector<std::string>& paths);
  // The signals' earlier handling comes back; the files are left as they are.
  ~RemovedOnSignal();
  RemovedOnSignal(const RemovedOnSignal&) = delete;
  RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

 private:
  std::vector<std::unique_ptr<char[]>> paths_;
  // What the handler may read: plain C strings, then a null.
  std::unique_ptr<const char*[]> list_;
};

}  // namespace korvant::commands
