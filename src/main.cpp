// korvant: handicaps one horse race in an 80 x 25 text screen, and keeps,
// ranks and moves races from the command line.

#include <clocale>
#include <cstdlib>
#include <string>
#include <vector>

#include "app/race_runs.h"
#include "cli/command_line.h"
#include "cli/command_runner.h"
#include "cli/store_choice.h"
#include "cli/version_text.h"
#include "commands/creation_mask.h"

namespace {

// The program's own version comes first, then the libraries' line on the next.
std::string VersionText() {
  return std::string("korvant ") + KORVANT_VERSION + "\n" + korvant::cli::LibraryVersionsLine();
}

// No command starts a new race and "open" a saved one, both on the screen with a printer
// destination; any other command goes to the command runner. The store is chosen first because all
// three need it.
int Run(const korvant::cli::Invocation& invocation) {
  const korvant::cli::StoreChoice store = korvant::cli::ChooseStore(invocation.global);
  if (invocation.command.empty() || invocation.command == "open") {
    // getenv gives null when the variable is not set, and that null is passed on as it is.
    const std::string printer =
        korvant::cli::PrinterDestination(invocation.global, std::getenv("KORVANT_PRINTER"));
    if (invocation.command.empty()) return korvant::app::RunNewRace(store, printer);
    return korvant::app::RunSavedRace(invocation, store, printer);
  }
  return korvant::cli::RunCommand(invocation, store);
}

}  // namespace

int main(int argc, char** argv) {
  using Action = korvant::cli::Invocation::Action;
  // A C program starts in the "C" locale; the empty name takes the user's from the environment,
  // before any text is read or written.
  std::setlocale(LC_ALL, "");
  korvant::commands::CreationMask();  // read once, before anything may start a thread
  const korvant::cli::Invocation invocation =
      korvant::cli::ParseCommandLine(std::vector<std::string>(argv + 1, argv + argc));
  switch (invocation.action) {
    case Action::kHelp:
      return korvant::cli::WriteText(invocation.text);
    case Action::kVersion:
      return korvant::cli::WriteText(VersionText());
    case Action::kError:
      return korvant::cli::RefuseCommandLine(invocation);
    // Only this action leaves the switch. The others return their exit status at once, so help,
    // version and a refused command line never get as far as choosing a store.
    case Action::kRun:
      break;
  }
  return Run(invocation);
}
