/*
 * Words a finished job's outcome as one or two lines. The faults are sentence ends, so Subject
 * supplies the beginning, with a trailing blank, and the callers add the rest.
 */
#include "console/printer/job_report.h"

namespace korvant::console {

namespace {

std::string Subject(const Destination& destination) {
  const char* kind = destination.kind == Destination::Kind::kCommand ? "command" : "file";
  return "Printer " + std::string(kind) + " '" + destination.Describe() + "' ";
}

std::string WhereItWent(const Destination& destination) {
  if (destination.kind == Destination::Kind::kCommand) {
    return "Hard copy sent to " + destination.Describe();
  }
  return "Hard copy appended to " + destination.path;
}

Destination DefaultFile(const std::string& path) {
  Destination file;
  file.path = path;
  return file;
}

std::string Lost(const std::string& defaultPath, const std::string& fault) {
  return Subject(DefaultFile(defaultPath)) + fault + "; the hard copy was lost.";
}

}  // namespace

std::vector<std::string> JobReport(const JobOutcome& outcome) {
  const auto& destination = outcome.destination;
  if (!outcome.destinationFault) return {WhereItWent(destination)};
  // The destination is the default file here, so its fault already means the job is lost and
  // defaultFault is not consulted.
  if (outcome.destinationIsDefault) return {Lost(outcome.defaultPath, *outcome.destinationFault)};
  std::string problem = Subject(destination) + *outcome.destinationFault;
  if (outcome.defaultFault) {
    return {problem + ".", Lost(outcome.defaultPath, *outcome.defaultFault)};
  }
  // A destination fault without a defaultFault means the fallback worked, so the copy's place
  // comes first and the problem second.
  return {WhereItWent(DefaultFile(outcome.defaultPath)),
          problem + "; the hard copy was appended to " + outcome.defaultPath + " instead."};
}

}  // namespace korvant::console
