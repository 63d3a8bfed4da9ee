// The exit signals' handler: the first signal is only recorded and wakes the
// key wait; a second one before the program has ended restores the terminal
// and ends the program at once. Each case runs in a process of its own.

#include "console/terminal/exit_guard.h"

#include <gtest/gtest.h>
#include <poll.h>
#include <signal.h>
#include <unistd.h>

#include <string>

namespace korvant::console::exit_guard {
namespace {

constexpr int kArmFailed = 3;
constexpr int kNotRecorded = 4;
constexpr int kNotWoken = 5;
constexpr int kStillRunning = 6;

// Arms the guard on a pipe, not on a terminal: the restore has nothing to
// change then, and the test's own terminal stays as it is.
void ArmOnAPipe() {
  int fds[2];
  termios mode{};
  std::string error;
  if (pipe(fds) != 0 || !Arm(fds[0], fds[1], mode, "restored", error)) _exit(kArmFailed);
}

bool Woken() {
  pollfd wake{WakeFd(), POLLIN, 0};
  return poll(&wake, 1, 0) == 1;
}

// Sends `first`, checks that the program goes on with it recorded and the
// wait woken, then sends `second`.
[[noreturn]] void TwoSignals(int first, int second) {
  ArmOnAPipe();
  raise(first);
  if (PendingSignal() != first) _exit(kNotRecorded);
  if (!Woken()) _exit(kNotWoken);
  raise(second);
  _exit(kStillRunning);
}

struct SignalPair {
  int first;
  int second;
};

class ExitGuardDeathTest : public ::testing::TestWithParam<SignalPair> {};

TEST_P(ExitGuardDeathTest, TheFirstSignalIsRecordedAndTheSecondEndsAtOnce) {
  const SignalPair pair = GetParam();
  EXPECT_EXIT(TwoSignals(pair.first, pair.second), ::testing::ExitedWithCode(128 + pair.second),
              "");
}

INSTANTIATE_TEST_SUITE_P(Signals, ExitGuardDeathTest,
                         ::testing::Values(SignalPair{SIGINT, SIGINT}, SignalPair{SIGTERM, SIGTERM},
                                           SignalPair{SIGHUP, SIGTERM},
                                           SignalPair{SIGTERM, SIGHUP}));

TEST(ExitGuardDeathTest, NoSignalRecordedUntilOneComes) {
  EXPECT_EXIT(
      {
        ArmOnAPipe();
        if (PendingSignal() != 0 || Woken()) _exit(kNotRecorded);
        _exit(0);
      },
      ::testing::ExitedWithCode(0), "");
}

}  // namespace
}  // namespace korvant::console::exit_guard
