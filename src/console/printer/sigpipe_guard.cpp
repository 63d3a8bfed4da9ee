/*
 * Brackets pipe writes on one thread: pthread_sigmask changes the calling thread's mask only, so a
 * guard must be destroyed on the thread that created it.
 */
#include "console/printer/sigpipe_guard.h"

#include <pthread.h>

#include <cerrno>
#include <ctime>

namespace korvant::console {

namespace {

sigset_t SigpipeOnly() {
  sigset_t set;
  sigemptyset(&set);
  sigaddset(&set, SIGPIPE);
  return set;
}

bool SigpipePending() {
  sigset_t pending;
  sigemptyset(&pending);
  sigpending(&pending);
  return sigismember(&pending, SIGPIPE) == 1;
}

}  // namespace

SigpipeGuard::SigpipeGuard() {
  pendingBefore_ = SigpipePending();
  sigset_t pipeOnly = SigpipeOnly();
  pthread_sigmask(SIG_BLOCK, &pipeOnly, &oldMask_);
}

SigpipeGuard::~SigpipeGuard() {
  if (!pendingBefore_ && SigpipePending()) {
    sigset_t pipeOnly = SigpipeOnly();
    // A zero timeout makes this a poll that cannot hang; only an interrupted call is repeated.
    timespec noWait{0, 0};
    while (sigtimedwait(&pipeOnly, nullptr, &noWait) < 0 && errno == EINTR) {
    }
  }
  pthread_sigmask(SIG_SETMASK, &oldMask_, nullptr);
}

}  // namespace korvant::console
