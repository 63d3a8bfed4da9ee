#include "cli/command_line.h"

namespace korvant::cli {

Options ParseCommandLine(const std::vector<std::string>& args) {
  Options options;
  auto fail = [&](std::string message) {
    options.action = Options::Action::kError;
    options.error = std::move(message);
    return options;
  };
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    if (arg == "--help" || arg == "-h") {
      options.action = Options::Action::kHelp;
    } else if (arg == "--version") {
      options.action = Options::Action::kVersion;
    } else if (arg == "--printer") {
      if (i + 1 >= args.size()) return fail("option '--printer' needs a destination");
      options.printer = args[++i];
      options.printerGiven = true;
    } else if (arg.rfind("--printer=", 0) == 0) {
      options.printer = arg.substr(10);
      options.printerGiven = true;
    } else if (!arg.empty() && arg[0] == '-') {
      return fail("unknown option '" + arg + "'");
    } else {
      return fail("unexpected argument '" + arg + "'");
    }
  }
  return options;
}

std::string PrinterDestination(const Options& options, const char* envPrinter) {
  if (options.printerGiven) return options.printer;
  return envPrinter != nullptr ? envPrinter : "";
}

std::string Usage() {
  return "Usage: korvant [--printer DEST]\n"
         "       korvant --help | --version\n"
         "\n"
         "Handicaps one horse race: type the race and up to 13 horses with eight\n"
         "ratings each; the horses are ranked by a weighted score, the best at 100.\n"
         "\n"
         "  --printer DEST  where hard copies go: a file path (lines are appended),\n"
         "                  or |COMMAND to send them to a command's input, for\n"
         "                  example '|lp' (run without a shell). The default is\n"
         "                  the file korvant.prn in the current folder. The\n"
         "                  environment variable KORVANT_PRINTER does the same;\n"
         "                  the option wins.\n"
         "  --help          show this help and exit\n"
         "  --version       show the version and exit\n";
}

}  // namespace korvant::cli
