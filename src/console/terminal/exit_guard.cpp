#include "console/terminal/exit_guard.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <array>
#include <cerrno>
#include <cstring>
#include <string_view>

#include "console/write_all.h"
#include "system/held_signals.h"
#include "system/unique_fd.h"

namespace korvant::console::exit_guard {
namespace {

using system::kEndingSignals;
constexpr int kExitStatusBase = 128;  // a shell's status for a program a signal ended
constexpr std::size_t kMaxRestoreBytes = 256;

// Everything the handlers touch is plain static data.
volatile sig_atomic_t armed = 0;
volatile sig_atomic_t pendingSignal = 0;
int inputFd = -1;
int outputFd = -1;
termios savedMode{};
char restoreBytes[kMaxRestoreBytes];
std::size_t restoreLength = 0;
// The self-pipe that wakes the key reader; the handlers only write to it.
system::UniqueFd wakeRead, wakeWrite;
struct sigaction previous[kEndingSignals.size() + 1];

// Async-signal-safe: write and tcsetattr only.
void RestoreTerminal() {
  if (!armed) return;
  armed = 0;
  // A terminal that is gone takes nothing more; the mode is restored anyway.
  WriteAll(outputFd, std::string_view(restoreBytes, restoreLength));
  tcsetattr(inputFd, TCSANOW, &savedMode);
}

// Async-signal-safe: write only.
void Wake() {
  const int saved = errno;
  const char byte = 'w';
  [[maybe_unused]] auto written = write(wakeWrite.Get(), &byte, 1);
  errno = saved;
}

// The first signal is only recorded: the key loop ends the program once the
// race is kept. A second one means the user will not wait for that.
extern "C" void OnExitSignal(int signal) {
  if (pendingSignal != 0) {
    RestoreTerminal();
    _exit(kExitStatusBase + signal);
  }
  pendingSignal = signal;
  Wake();
}

extern "C" void OnResize(int) {
  Wake();
}

void Install(int signal, void (*handler)(int), int flags, struct sigaction& old) {
  struct sigaction action {};
  action.sa_handler = handler;
  action.sa_flags = flags;
  action.sa_mask = system::EndingSignalsAnd();
  sigaction(signal, &action, &old);
  // A signal the program was started to ignore (nohup) stays ignored.
  if (old.sa_handler == SIG_IGN) sigaction(signal, &old, nullptr);
}

}  // namespace

bool Arm(int inFd, int outFd, const termios& saved, const std::string& bytes, std::string& error) {
  if (armed) {
    error = "the terminal is already in use by this program";
    return false;
  }
  int ends[2];
  if (bytes.size() > kMaxRestoreBytes || pipe2(ends, O_CLOEXEC | O_NONBLOCK) != 0) {
    error = "cannot prepare the terminal's restore";
    return false;
  }
  wakeRead.Reset(ends[0]);
  wakeWrite.Reset(ends[1]);
  SignalHold hold;
  inputFd = inFd;
  outputFd = outFd;
  savedMode = saved;
  std::memcpy(restoreBytes, bytes.data(), bytes.size());
  restoreLength = bytes.size();
  armed = 1;
  pendingSignal = 0;
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    Install(kEndingSignals[i], OnExitSignal, SA_RESTART, previous[i]);
  }
  Install(SIGWINCH, OnResize, SA_RESTART, previous[kEndingSignals.size()]);
  return true;
}

void Disarm() {
  SignalHold hold;
  if (!armed) return;
  RestoreTerminal();
  for (std::size_t i = 0; i < kEndingSignals.size(); ++i) {
    sigaction(kEndingSignals[i], &previous[i], nullptr);
  }
  sigaction(SIGWINCH, &previous[kEndingSignals.size()], nullptr);
  wakeRead.Reset();
  wakeWrite.Reset();
}

int WakeFd() {
  return wakeRead.Get();
}

int PendingSignal() {
  return pendingSignal;
}

void DrainWakeups() {
  char buffer[64];
  while (read(wakeRead.Get(), buffer, sizeof buffer) > 0) {
  }
}

void ExitAsSignal(int signal) {
  SignalHold hold;
  RestoreTerminal();
  _exit(kExitStatusBase + signal);
}

}  // namespace korvant::console::exit_guard
