#include "app/terminal_run.h"

#include <cstdio>
#include <cstdlib>
#include <exception>
#include <memory>
#include <string>

#include "app/closing_lines.h"
#include "app/race_runs.h"
#include "commands/command_outcome.h"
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

// Ctrl-C, SIGTERM, SIGHUP: the race is kept, the terminal restored and the
// closing lines said as on any other ending; then the program ends as the
// signal would.
[[noreturn]] void EndAsSignal(console::Terminal& terminal, race::RaceProgram& program,
                              Keeping keeping, int signal) {
  try {
    program.KeepOnExit();
  } catch (...) {
    // Whatever went wrong in the last save, the program ends as asked,
    // with the terminal restored; the closing lines say what was kept.
  }
  terminal.Restore();
  try {
    SayWhatBecameOfTheRace(keeping.keeper);
  } catch (...) {
    // Nothing more can be said: the program still ends as the signal would.
  }
  terminal.ExitAsSignal(signal);
}

}  // namespace

std::unique_ptr<TerminalScreen> OpenTerminalScreen() {
  auto shown = std::make_unique<TerminalScreen>();
  std::string error;
  shown->terminal = console::Terminal::Open(shown->screen, error);
  if (shown->terminal) return shown;
  std::fputs(commands::MessageLine(error).c_str(), stderr);
  return nullptr;
}

int RunProgram(const std::string& printerDestination, Keeping keeping,
               const race::FactorWeights& weights) {
  const std::unique_ptr<TerminalScreen> shown = OpenTerminalScreen();
  if (!shown) return kNoTerminalStatus;
  return RunProgramOn(*shown, printerDestination, keeping, weights);
}

int RunProgramOn(TerminalScreen& shown, const std::string& printerDestination, Keeping keeping,
                 const race::FactorWeights& weights) {
  console::Screen& screen = shown.screen;
  console::Terminal& terminal = *shown.terminal;
  console::LinePrinter printer(printerDestination);
  console::ScreenDriver driver(screen, terminal.Utf8());
  console::ConsoleDevice device(driver);
  console::Console console{screen, terminal, terminal, printer, terminal.VideoMode()};
  int status = EXIT_SUCCESS;
  std::string stopMessage;
  race::RaceProgram program(console, device, keeping.keeper);
  if (keeping.start != nullptr) {
    program.StartFrom(keeping.start->card, store::RankedWith(*keeping.start, weights));
    program.SayOnTheForm(keeping.notice);
  }
  program.RankWith(weights,
                   keeping.start != nullptr ? keeping.start->run.ScratchedRows() : race::RowSet{});
  try {
    program.Run();
    terminal.Render();
    if (const int signal = terminal.ExitSignal()) EndAsSignal(terminal, program, keeping, signal);
  } catch (const console::ExitRequest& request) {
    EndAsSignal(terminal, program, keeping, request.signal);
  } catch (const forms::FatalStop& stop) {
    terminal.Render();  // the stop's text stands at the cursor
    stopMessage = stop.what();
    status = kFatalStatus;
  } catch (const std::exception& failure) {
    stopMessage = std::string("internal error: ") + failure.what();
    status = kFatalStatus;
  }
  terminal.Restore();
  if (!stopMessage.empty()) std::fputs(commands::MessageLine(stopMessage).c_str(), stderr);
  printer.Finish();
  SayLines(printer.Report());
  if (status == EXIT_SUCCESS && printer.LostAJob()) status = kFailureStatus;
  const bool raceLost = SayWhatBecameOfTheRace(keeping.keeper);
  return status == EXIT_SUCCESS && raceLost ? kFailureStatus : status;
}

}  // namespace korvant::app
