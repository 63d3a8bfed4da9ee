#pragma once
// The signals that end the program as a shell user expects (Ctrl-C, kill, a
// closed terminal), and a scope that holds signals back: one that came
// meanwhile arrives when the scope ends.

#include <pthread.h>
#include <signal.h>

#include <array>
#include <initializer_list>

namespace korvant::system {

inline constexpr std::array<int, 3> kEndingSignals{SIGINT, SIGTERM, SIGHUP};

// The ending signals and any others named.
inline sigset_t EndingSignalsAnd(std::initializer_list<int> others = {}) {
  sigset_t set;
  sigemptyset(&set);
  for (const int signal : kEndingSignals) sigaddset(&set, signal);
  for (const int signal : others) sigaddset(&set, signal);
  return set;
}

class HeldSignals {
 public:
  explicit HeldSignals(const sigset_t& held = EndingSignalsAnd()) {
    pthread_sigmask(SIG_BLOCK, &held, &earlier_);
  }
  ~HeldSignals() { pthread_sigmask(SIG_SETMASK, &earlier_, nullptr); }
  HeldSignals(const HeldSignals&) = delete;
  HeldSignals& operator=(const HeldSignals&) = delete;

 private:
  sigset_t earlier_;
};

}  // namespace korvant::system
