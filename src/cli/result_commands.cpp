/*
 * Runs finish, scratch and study against a store and writes their results straight to file
 * descriptor 1. RunResultCommand turns away other commands, gets the store path, sets up the
 * output stream and leaves the choice of command to Run. Problems go to standard error, apart from
 * the results.
 */
#include "cli/result_commands.h"

#include <langinfo.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>
#include <iostream>

#include "cli/store_choice.h"
#include "commands/fd_output.h"
#include "commands/finish_command.h"
#include "commands/scratch_command.h"
#include "commands/study_command.h"

namespace korvant::cli {
namespace {

// An unset track, date or set of weights is passed on unset, and a format other than json means
// text.
commands::StudyRequest StudyRequestOf(const StudyArgs& args, const std::string& path) {
  commands::StudyRequest request;
  request.storePath = path;
  request.filter = {args.track, args.from, args.to};
  request.weights = args.weights;
  request.format =
      args.format == "json" ? commands::StudyFormat::kJson : commands::StudyFormat::kText;
  // Block characters only where the locale can show them.
  request.glyphs = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0 ? study::BarGlyphs::kBlocks
                                                                   : study::BarGlyphs::kAscii;
  return request;
}

int Run(const Invocation& in, const std::string& path, std::ostream& out) {
  if (in.command == "finish")
    return commands::FinishRace({path, in.finish.race, in.finish.horses, in.finish.payoffs}, out,
                                std::cerr);
  if (in.command == "scratch")
    return commands::ScratchHorses({path, in.scratch.race, in.scratch.horses, in.scratch.undo}, out,
                                   std::cerr);
  // Study is what remains after the two tests, not a test of its own. A name let through by
  // RunResultCommand without a branch here would run the study.
  return commands::StudySavedRaces(StudyRequestOf(in.study, path), out, std::cerr);
}

}  // namespace

std::optional<int> RunResultCommand(const Invocation& invocation) {
  const std::string& command = invocation.command;
  // Tested before the store is looked for, so another command's invocation comes back without side
  // effects.
  if (command != "finish" && command != "scratch" && command != "study") return std::nullopt;
  int status = 0;
  const std::optional<std::string> path = StoreForCommand(invocation, status);
  // Without a path the command does not run, and status, which was handed to StoreForCommand, is
  // the answer.
  if (!path) return status;
  // A reader that goes away is a write error to report, not a signal to die of.
  ::signal(SIGPIPE, SIG_IGN);
  // Declared before the stream that writes through it, so it is destroyed after the stream.
  commands::FdBuffer buffer(STDOUT_FILENO);
  std::ostream out(&buffer);
  return Run(invocation, *path, out);
}

}  // namespace korvant::cli
