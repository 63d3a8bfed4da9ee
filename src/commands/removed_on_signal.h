#pragma once
// A file that must not outlive a run ended by Ctrl-C, SIGTERM or SIGHUP: while
// the guard lives, such a signal removes the file, then ends the program by
// the same signal, as it would have without the guard.

#include <signal.h>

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

// Ctrl-C, SIGTERM and SIGHUP wait while it lives, so that a step and its
// guard (a file made and its removal set up, a rename and the removal let go)
// happen together; a signal that came meanwhile arrives at its end.
class SignalsHeld {
 public:
  SignalsHeld();
  ~SignalsHeld();
  SignalsHeld(const SignalsHeld&) = delete;
  SignalsHeld& operator=(const SignalsHeld&) = delete;

 private:
  sigset_t earlier_;
};

}  // namespace korvant::commands
