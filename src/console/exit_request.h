#pragma once
// Thrown out of a key wait when Ctrl-C, SIGTERM or SIGHUP asked the program to
// end: whoever owns the data keeps it, then the program ends as that signal
// would (exit status 128 + the signal's number). Not a std::exception, so
// that no handler of errors takes it for one.

namespace korvant::console {

struct ExitRequest {
  int signal;
};

}  // namespace korvant::console
