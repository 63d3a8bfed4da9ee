// korvant: handicaps one horse race in an 80 x 25 text screen.

#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>
#include <vector>

#include "cli/command_line.h"
#include "cli/version_text.h"
#include "console/console.h"
#include "console/driver/console_device.h"
#include "console/driver/screen_driver.h"
#include "console/printer/line_printer.h"
#include "console/terminal/terminal.h"
#include "forms/form_engine.h"
#include "race/race_program.h"

namespace {

constexpr int kUsageStatus = 2;
constexpr int kNoTerminalStatus = 2;
constexpr int kFatalStatus = 70;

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
  try {
    race::RaceProgram(console, device).Run();
    terminal->Render();
  } catch (const forms::FatalStop& stop) {
    terminal->Render();
    terminal->Restore();
    std::fprintf(stderr, "korvant: %s\n", stop.what());
    status = kFatalStatus;
  } catch (const std::exception& failure) {
    terminal->Restore();
    std::fprintf(stderr, "korvant: internal error: %s\n", failure.what());
    status = kFatalStatus;
  }
  terminal->Restore();
  printer.Finish();
  for (const std::string& line : printer.Report()) std::printf("%s\n", line.c_str());
  return status;
}

}  // namespace

int main(int argc, char** argv) {
  using korvant::cli::Options;
  std::setlocale(LC_ALL, "");
  const Options options =
      korvant::cli::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (options.action) {
    case Options::Action::kHelp:
      std::fputs(korvant::cli::Usage().c_str(), stdout);
      return EXIT_SUCCESS;
    case Options::Action::kVersion:
      std::printf("korvant %s\n", KORVANT_VERSION);
      std::fputs(korvant::cli::LibraryVersionsLine().c_str(), stdout);
      return EXIT_SUCCESS;
    case Options::Action::kError:
      std::fprintf(stderr, "korvant: %s\n%s", options.error.c_str(), korvant::cli::Usage().c_str());
      return kUsageStatus;
    case Options::Action::kRun:
      break;
  }
  return RunProgram(korvant::cli::PrinterDestination(options, std::getenv("KORVANT_PRINTER")));
}
