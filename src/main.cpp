// korvant: handicaps one horse race in an 80 x 25 text screen, and keeps,
// ranks and moves races from the command line.

#include <cerrno>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <string>
#include <vector>

#include "app/race_runs.h"
#include "cli/card_commands.h"
#include "cli/command_line.h"
#include "cli/result_commands.h"
#include "cli/store_choice.h"
#include "cli/version_text.h"
#include "commands/delete_command.h"
#include "commands/list_command.h"

namespace {

using korvant::app::kFailureStatus;
using korvant::app::kFatalStatus;
constexpr int kUsageStatus = 2;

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
  return std::string("korvant ") + KORVANT_VERSION + "\n" + korvant::cli::LibraryVersionsLine();
}

// list and delete read the store the command line names; --no-store names none.
int RunStoreCommand(const korvant::cli::Invocation& in) {
  using namespace korvant::commands;
  int status = 0;
  const std::optional<std::string> store = korvant::cli::StoreForCommand(in, status);
  if (!store) return status;
  if (in.command == "delete") return DeleteRaces({store, in.remove.races}, std::cout, std::cerr);
  const ListFormat format = in.list.format == "tsv" ? ListFormat::kTsv : ListFormat::kText;
  return ListRaces({store, in.list.all, format}, std::cout, std::cerr);
}

int RunCommand(const korvant::cli::Invocation& invocation) {
  if (invocation.command == "list" || invocation.command == "delete")
    return RunStoreCommand(invocation);
  const std::string printer =
      korvant::cli::PrinterDestination(invocation.global, std::getenv("KORVANT_PRINTER"));
  if (invocation.command.empty()) return korvant::app::RunNewRace(invocation, printer);
  if (invocation.command == "open") return korvant::app::RunSavedRace(invocation, printer);
  if (const auto status = korvant::cli::RunCardCommand(invocation)) return *status;
  if (const auto status = korvant::cli::RunResultCommand(invocation)) return *status;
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
