#include "app/terminal_run.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "app/race_runs.h"
#include "console/console.h"
#include "console/driver/console_device.h"
#include "console/driver/screen_driver.h"
#include "console/exit_request.h"
#include "console/printer/line_printer.h"
#include "console/terminal/terminal.h"
#include "forms/form_engine.h"
#include "program/race_program.h"

namespace korvant::app {
namespace {

// After the end, beside the printer's line: where the race was saved, or why
// not; a race that is not kept is a failure.
int SayWhereKept(store::StoreKeeper* keeper, int status) {
  if (keeper == nullptr) return status;
  keeper->Finish();
  if (const std::string line = keeper->ClosingLine(); !line.empty()) {
    std::printf("%s\n", line.c_str());
  }
  return status == EXIT_SUCCESS && keeper->Failed() ? kFailureStatus : status;
}

// Ctrl-C, SIGTERM, SIGHUP: the race is kept, then the program ends as the
// signal would, silently, as before there were saved races.
[[noreturn]] void EndAsSignal(console::Terminal& terminal, race::RaceProgram& program,
                              Keeping keeping, int signal) {
  try {
    program.KeepOnExit();
    if (keeping.keeper != nullptr) keeping.keeper->Finish();
  } catch (...) {
    // Whatever went wrong in the last save, the program ends as asked,
    // with the terminal restored.
  }
  terminal.ExitAsSignal(signal);
}

}  // namespace

int RunProgram(const std::string& printerDestination, Keeping keeping,
               const race::FactorWeights& weights) {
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
  race::RaceProgram program(console, device, keeping.keeper);
  if (keeping.start != nullptr) {
    program.StartFrom(keeping.start->card, store::RankedWith(*keeping.start, weights));
    program.SayOnTheForm(keeping.notice);
  }
  program.RankWith(weights, keeping.start != nullptr ? keeping.start->scratched : race::RowSet{});
  try {
    program.Run();
    terminal->Render();
    if (const int signal = terminal->ExitSignal()) EndAsSignal(*terminal, program, keeping, signal);
  } catch (const console::ExitRequest& request) {
    EndAsSignal(*terminal, program, keeping, request.signal);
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
  return SayWhereKept(keeping.keeper, status);
}

}  // namespace korvant::app
