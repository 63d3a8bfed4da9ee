#pragma once
// Keeps SIGPIPE from ending the program while it writes to a printer command
// that may already have exited: the signal is blocked while the guard lives,
// and one raised by the guarded writes is taken off the pending set before the
// old signal mask comes back. The failed write then reports EPIPE instead.

#include <signal.h>

namespace korvant::console {

class SigpipeGuard {
 public:
  SigpipeGuard();
  ~SigpipeGuard();
  SigpipeGuard(const SigpipeGuard&) = delete;
  SigpipeGuard& operator=(const SigpipeGuard&) = delete;

 private:
  sigset_t oldMask_;
  bool pendingBefore_ = false;  // a SIGPIPE that is not ours stays pending
};

}  // namespace korvant::console
