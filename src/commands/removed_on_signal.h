#pragma once
// A file that must not outlive a run ended by Ctrl-C, SIGTERM or SIGHUP: while
// the guard lives, such a signal removes the file, then ends the program by
// the same signal, as it would have without the guard.

#include <memory>
#include <string>

namespace korvant::commands {

class RemovedOnSignal {
 public:
  explicit RemovedOnSignal(const std::string& path);
  // The signals' earlier handling comes back; the file is left as it is.
  ~RemovedOnSignal();
  RemovedOnSignal(const RemovedOnSignal&) = delete;
  RemovedOnSignal& operator=(const RemovedOnSignal&) = delete;

 private:
  std::unique_ptr<char[]> path_;  // what the handler may read: a plain C string
};

}  // namespace korvant::commands
