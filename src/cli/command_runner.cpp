/*
 * Runs one command of the table and turns whatever happens into an exit status. RunCommand finds
 * the entry, refuses when the store it needs is off or has no path, and then runs it over a single
 * StandardOutput. RunCommand and WriteText both end in Finished, so a write that fails only at the
 * last flush still changes the status.
 */
#include "cli/command_runner.h"

#include <exception>
#include <iostream>

#include "cli/command_table.h"
#include "cli/exit_status.h"
#include "cli/standard_output.h"

namespace korvant::cli {
namespace {

using commands::Outcome;

// A failed write to standard output fails the command, whatever it did.
int Finished(Outcome outcome, StandardOutput& output, commands::Problems problems) {
  // The flush comes before the outcome is looked at: a command that returned kDone onto a full
  // disk gives 1, not 0.
  if (const std::string failure = output.Finish(); !failure.empty()) {
    problems.Say("cannot write to standard output: " + failure);
    return kFailureStatus;
  }
  return StatusOf(outcome);
}

}  // namespace

int RunCommand(const Invocation& invocation, const StoreChoice& store) {
  const commands::Problems problems(std::cerr);
  const CommandEntry* entry = FindCommand(invocation.command);
  if (entry == nullptr) {
    problems.Say("internal error: no handler for '" + invocation.command + "'");
    return kFatalStatus;
  }
  static const std::string kNoStore;
  // Asked before the path is: ChooseStore fills in a path under --no-store too, so a check of the
  // path alone would let the command run.
  if (entry->needsStore && !store.keep) {
    problems.Say(invocation.command + " needs a store; --no-store keeps none");
    return kUsageStatus;
  }
  if (entry->needsStore && store.path.empty()) {
    problems.Say(store.problem);
    return kFailureStatus;
  }
  // Made after the refusals, since its constructor already changes how the process handles
  // SIGPIPE.
  StandardOutput output;
  const std::string& path = entry->needsStore ? store.path : kNoStore;
  try {
    const Outcome outcome = commands::Reported(problems, [&] {
      return entry->run({invocation, path, output.Stream(), problems});
    });
    return Finished(outcome, output, problems);
  } catch (const std::exception& fault) {
    // A fault of the program's own, never the input's: said, and the status
    // says so, instead of an abort.
    problems.Say(std::string("internal error: ") + fault.what());
    return kFatalStatus;
  }
}

int WriteText(const std::string& text) {
  StandardOutput output;
  output.Stream() << text;
  return Finished(Outcome::kDone, output, commands::Problems(std::cerr));
}

int RefuseCommandLine(const Invocation& invocation) {
  std::cerr << RefusalText(invocation) << std::flush;
  return kUsageStatus;
}

}  // namespace korvant::cli
