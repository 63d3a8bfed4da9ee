// korvant: handicaps one horse race in an 80 x 25 text screen, and keeps,
// ranks and moves races from the command line.

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "console/console.h"
#include "console/driver/console_device.h"
#include "console/driver/screen_driver.h"
#include "console/printer/line_printer.h"
#include "console/terminal/terminal.h"
#include "forms/form_engine.h"
#include "race/race_program.h"

namespace {

constexpr int kFailureStatus = 1;
constexpr int kUsageStatus = 2;
constexpr int kNoTerminalStatus = 2;
constexpr int kFatalStatus = 70;

// Runs the race form on the terminal. The terminal is restored once, on the
// way out, before anything is said on the normal screen.
int RunProgram(const std::string& printerDestination) {
  using namespace korvant;
  console::Screen screen;
  std::string error;
  std::unique_ptr<console::Terminal> terminal = console::Terminal::Open(screen, error);
  if (!terminal) {
    std::fprintf(stderr, "korvant: %s\n", error.c_str());
    return kNoTerminalStatus;
  }
  console::LinePrinter printer(printerDestination);
  console::ScreenDriver driver(screen, terminal->Utf8());
  console::ConsoleDevice device(driver);
  console::Console console{screen, *terminal, *terminal, printer, terminal->VideoMode()};
  int status = EXIT_SUCCESS;
  std::string stopMessage;
  try {
    race::RaceProgram(console, device).Run();
    terminal->Render();
  } catch (const forms::FatalStop& stop) {
    terminal->Render();  // the stop's text stands at the cursor
    stopMessage = stop.what();
    status = kFatalStatus;
  } catch (const std::exception& failure) {
    stopMessage = std::string("internal error: ") + failure.what();
    status = kFatalStatus;
  }
  terminal->Restore();
  if (!stopMessage.empty()) std::fprintf(stderr, "korvant: %s\n", stopMessage.c_str());
  printer.Finish();
  for (const std::string& line : printer.Report()) std::printf("%s\n", line.c_str());
  if (status == EXIT_SUCCESS && printer.LostAJob()) status = kFailureStatus;
  return status;
}

// Help and version go to standard output; a write that fails (a full disk, a
// closed pipe) is a failure, not a success.
int WriteOut(const std::string& text, const char* what) {
  errno = 0;
  const bool written = std::fputs(text.c_str(), stdout) >= 0 && std::fflush(stdout) == 0;
  if (written) return EXIT_SUCCESS;
  std::fprintf(stderr, "korvant: cannot write the %s: %s\n", what,
               std::strerror(errno != 0 ? errno : EIO));
  return kFailureStatus;
}

int UsageError(const korvant::cli::Invocation& invocation) {
  const std::string usage = invocation.command.empty()
                                ? korvant::cli::Usage()
                                : korvant::cli::CommandUsage(invocation.command);
  std::fprintf(stderr, "korvant: %s\n%s", invocation.error.c_str(), usage.c_str());
  return kUsageStatus;
}

std::string VersionText() {
  return std::string("korvant ") + KORVANT_VERSION + "\n";
}

int RunCommand(const korvant::cli::Invocation& invocation) {
  if (invocation.command.empty()) {
    return RunProgram(
        korvant::cli::PrinterDestination(invocation.global, std::getenv("KORVANT_PRINTER")));
  }
  std::fprintf(stderr, "korvant: '%s' is not built yet\n", invocation.command.c_str());
  return kFailureStatus;
}

}  // namespace

int main(int argc, char** argv) {
  using Action = korvant::cli::Invocation::Action;
  std::setlocale(LC_ALL, "");
  const korvant::cli::Invocation invocation =
      korvant::cli::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (invocation.action) {
    case Action::kHelp:
      return WriteOut(invocation.text, "help");
    case Action::kVersion:
      return WriteOut(VersionText(), "version");
    case Action::kError:
      return UsageError(invocation);
    case Action::kRun:
      break;
  }
  return RunCommand(invocation);
}
