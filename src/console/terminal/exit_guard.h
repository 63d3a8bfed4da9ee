#pragma once
// Puts the terminal back on every way out. Ctrl-C, SIGTERM and SIGHUP are
// recorded and wake the key wait, which then ends the program in good order
// (its data kept, the terminal restored, status 128 + the signal's number).
// A second one before that is done restores the terminal from the handler
// and ends the program at once. A resize wakes the key wait too.

#include <termios.h>

#include <string>

#include "system/held_signals.h"

namespace korvant::console::exit_guard {

// Takes over the signals. `restoreBytes` put the screen back (attributes,
// cursor) and `saved` is the terminal mode to return to. False with a reason
// when the guard is already armed or cannot be set up.
bool Arm(int inFd, int outFd, const termios& saved, const std::string& restoreBytes,
         std::string& error);

// Restores the terminal now and gives the signals back. Idempotent.
void Disarm();

// Readable after a window resize or an exit signal; drain it with DrainWakeups.
int WakeFd();
// The exit signal recorded since Arm, or 0.
int PendingSignal();
void DrainWakeups();

// Restores the terminal and ends the program as that signal would.
[[noreturn]] void ExitAsSignal(int signal);

// Holds back the ending signals and resizes while bytes go to the terminal,
// so that the restoring bytes never land inside a half-written sequence.
class SignalHold : public system::HeldSignals {
 public:
  SignalHold() : HeldSignals(system::EndingSignalsAnd({SIGWINCH})) {}
};

}  // namespace korvant::console::exit_guard
