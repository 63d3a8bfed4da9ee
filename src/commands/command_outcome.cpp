/*
 * Builds the program's message lines, flushes each to the error stream as it is said, and turns
 * store and file exceptions from a command's body into one message and a failed outcome.
 */
#include "commands/command_outcome.h"

#include "commands/replacing_file.h"
#include "store/race_store.h"

namespace korvant::commands {

std::string MessageLine(std::string_view text) {
  std::string line = "korvant: ";
  line += text;
  line += '\n';
  return line;
}

void Problems::Say(std::string_view problem) const {
  *err_ << MessageLine(problem) << std::flush;
}

void Problems::Located(std::string_view line) const {
  *err_ << line << '\n' << std::flush;
}

Outcome Reported(Problems problems, const std::function<Outcome()>& body) {
  try {
    return body();
  } catch (const store::StoreBusy&) {
    problems.Say(kStoreLocked);
  } catch (const store::StoreError& failure) {
    problems.Say(failure.what());
  } catch (const FileFailure& failure) {
    problems.Say(failure.what());
  }
  // Reached only through a handler above; an exception of another type passes on to the caller.
  return Outcome::kFailed;
}

}  // namespace korvant::commands
