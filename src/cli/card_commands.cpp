/*
 * Sends a parsed rank, import or export to its implementation, with results on a stream over the
 * standard output descriptor and errors on std::cerr. Rank is called directly; import and export
 * first ask StoreForCommand for a store path.
 */
#include "cli/card_commands.h"

#include <signal.h>
#include <unistd.h>

#include <iostream>

#include "cli/store_choice.h"
#include "commands/export_command.h"
#include "commands/fd_output.h"
#include "commands/import_command.h"
#include "commands/rank_command.h"

namespace korvant::cli {
namespace {

// Any name but csv and json gives text; the command line's check lets only these three through.
commands::RankFormat FormatNamed(const std::string& name) {
  if (name == "csv") return commands::RankFormat::kCsv;
  if (name == "json") return commands::RankFormat::kJson;
  return commands::RankFormat::kText;
}

int RunOnStore(const Invocation& in, std::ostream& out) {
  int status = 0;
  const std::optional<std::string> path = StoreForCommand(in, status);
  // Without a path the command does not run, and the status handed to StoreForCommand is the exit
  // status.
  if (!path) return status;
  if (in.command == "import") {
    return commands::ImportCards({in.import.files, in.import.replace, *path}, out, std::cerr);
  }
  return commands::ExportCards(
      {in.exportCard.races, in.exportCard.all, in.exportCard.output, *path}, out, std::cerr);
}

int Run(const Invocation& in, std::ostream& out) {
  if (in.command == "rank") {
    return commands::RankCards({FormatNamed(in.rank.format), in.rank.inputData, in.rank.files,
                                in.rank.weights.value_or(race::kFixedWeights)},
                               out, std::cerr);
  }
  return RunOnStore(in, out);
}

}  // namespace

std::optional<int> RunCardCommand(const Invocation& invocation) {
  const std::string& command = invocation.command;
  // Other commands leave here, before the signal handling of the whole process is changed.
  if (command != "rank" && command != "import" && command != "export") return std::nullopt;
  // A reader that goes away is a write error to report, not a signal to die of.
  ::signal(SIGPIPE, SIG_IGN);
  commands::FdBuffer buffer(STDOUT_FILENO);
  std::ostream out(&buffer);
  return Run(invocation, out);
}

}  // namespace korvant::cli
