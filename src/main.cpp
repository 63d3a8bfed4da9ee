// korvant: handicaps one horse race in an 80 x 25 text screen, and keeps,
// ranks and moves races from the command line.

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <exception>
#include <iostream>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "cli/card_commands.h"
#include "cli/command_line.h"
#include "commands/delete_command.h"
#include "commands/list_command.h"
#include "console/console.h"
#include "console/driver/console_device.h"
#include "console/driver/screen_driver.h"
#include "console/exit_request.h"
#include "console/printer/line_printer.h"
#include "console/terminal/terminal.h"
#include "forms/form_engine.h"
#include "race/race_program.h"
#include "store/store_keeper.h"

namespace {

constexpr int kFailureStatus = 1;
constexpr int kUsageStatus = 2;
constexpr int kNoTerminalStatus = 2;
constexpr int kFatalStatus = 70;

// Where the run keeps its race (none with --no-store), and the saved race it
// starts from (open).
struct Keeping {
  korvant::store::StoreKeeper* keeper = nullptr;
  const korvant::store::SavedRace* start = nullptr;
};

// After the end, beside the printer's line: where the race was saved, or why
// not; a race that is not kept is a failure.
int SayWhereKept(korvant::store::StoreKeeper* keeper, int status) {
  if (keeper == nullptr) return status;
  keeper->Finish();
  if (const std::string line = keeper->ClosingLine(); !line.empty()) {
    std::printf("%s\n", line.c_str());
  }
  return status == EXIT_SUCCESS && keeper->Failed() ? kFailureStatus : status;
}

// Ctrl-C, SIGTERM, SIGHUP: the race is kept, then the program ends as the
// signal would, silently, as before there were saved races.
[[noreturn]] void EndAsSignal(korvant::console::Terminal& terminal,
                              korvant::race::RaceProgram& program, Keeping keeping, int signal) {
  try {
    program.KeepOnExit();
    if (keeping.keeper != nullptr) keeping.keeper->Finish();
  } catch (...) {
    // Whatever went wrong in the last save, the program ends as asked,
    // with the terminal restored.
  }
  terminal.ExitAsSignal(signal);
}

// Runs the race form on the terminal. The terminal is restored once, on the
// way out, before anything is said on the normal screen.
int RunProgram(const std::string& printerDestination, Keeping keeping) {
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
  race::RaceProgram program(console, device, keeping.keeper);
  if (keeping.start != nullptr) {
    program.StartFrom(keeping.start->card, keeping.start->state == store::RaceState::kRanked);
  }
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

// --store PATH wins over KORVANT_STORE and the default place.
std::string StorePath(const korvant::cli::GlobalOptions& options) {
  return options.store.value_or(korvant::store::DefaultStorePath());
}

// A new race, kept as it is typed unless --no-store.
int RunNewRace(const korvant::cli::Invocation& invocation, const std::string& printer) {
  if (invocation.global.noStore) return RunProgram(printer, {});
  korvant::store::StoreKeeper keeper(invocation.global.store.value_or(""));
  return RunProgram(printer, {&keeper, nullptr});
}

// The command line has checked that it is a positive number; one too large
// for an ID names no race.
std::optional<korvant::store::RaceId> RaceIdOf(const std::string& digits) {
  try {
    return std::stoll(digits);
  } catch (const std::out_of_range&) {
    return std::nullopt;
  }
}

// The saved race `open` names, with the store it came from; a missing store
// has no races. A store that cannot be read throws StoreError.
struct Opened {
  std::unique_ptr<korvant::store::RaceStore> races;
  std::optional<korvant::store::SavedRace> race;
};

Opened LoadSavedRace(const std::string& path, const std::string& wanted) {
  namespace store = korvant::store;
  Opened opened;
  try {
    opened.races =
        store::RaceStore::Open(path, store::RaceStore::Mode::kExisting, store::kFormBusyTimeout);
  } catch (const store::StoreMissing&) {
    return opened;
  }
  const auto id = wanted == "last" ? opened.races->Last() : RaceIdOf(wanted);
  if (id) opened.race = opened.races->Load(*id);
  return opened;
}

// korvant open ID|last: the saved race in the form, saved again under its ID.
int RunSavedRace(const korvant::cli::Invocation& invocation, const std::string& printer) {
  namespace store = korvant::store;
  const std::string& wanted = invocation.open.race;
  std::string path;
  Opened opened;
  try {
    path = StorePath(invocation.global);
    opened = LoadSavedRace(path, wanted);
  } catch (const store::StoreError& failure) {
    std::fprintf(stderr, "korvant: %s\n", failure.what());
    return kFailureStatus;
  }
  if (!opened.race) {
    std::fprintf(stderr, "korvant: no saved race %s\n", wanted == "last" ? "yet" : wanted.c_str());
    return kFailureStatus;
  }
  if (invocation.global.noStore) return RunProgram(printer, {nullptr, &*opened.race});
  store::StoreKeeper keeper(std::move(opened.races), *opened.race, path);
  return RunProgram(printer, {&keeper, &*opened.race});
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

// list and delete read the store the command line names; --no-store names none.
int RunStoreCommand(const korvant::cli::Invocation& in) {
  using namespace korvant::commands;
  if (in.global.noStore) {
    std::fprintf(stderr, "korvant: %s needs a store; --no-store keeps none\n", in.command.c_str());
    return kUsageStatus;
  }
  if (in.command == "delete")
    return DeleteRaces({in.global.store, in.remove.races}, std::cout, std::cerr);
  const ListFormat format = in.list.format == "tsv" ? ListFormat::kTsv : ListFormat::kText;
  return ListRaces({in.global.store, in.list.all, format}, std::cout, std::cerr);
}

int RunCommand(const korvant::cli::Invocation& invocation) {
  if (invocation.command == "list" || invocation.command == "delete")
    return RunStoreCommand(invocation);
  const std::string printer =
      korvant::cli::PrinterDestination(invocation.global, std::getenv("KORVANT_PRINTER"));
  if (invocation.command.empty()) return RunNewRace(invocation, printer);
  if (invocation.command == "open") return RunSavedRace(invocation, printer);
  if (const auto status = korvant::cli::RunCardCommand(invocation)) return *status;
  // Every command the parser accepts is handled above.
  std::fprintf(stderr, "korvant: internal error: no handler for '%s'\n",
               invocation.command.c_str());
  return kFatalStatus;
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
