#pragma once
// The command line: no arguments runs the program; --help, --version and
// --printer DEST are the only options.

#include <string>
#include <vector>

namespace korvant::cli {

struct Options {
  enum class Action { kRun, kHelp, kVersion, kError };
  Action action = Action::kRun;
  std::string printer;  // empty: the environment's choice or the default file
  bool printerGiven = false;
  std::string error;  // one line, for kError
};

Options ParseCommandLine(const std::vector<std::string>& args);

// The printer destination: the option wins over KORVANT_PRINTER (given as
// envPrinter, null when unset); empty means the default file.
std::string PrinterDestination(const Options& options, const char* envPrinter);

std::string Usage();

}  // namespace korvant::cli
