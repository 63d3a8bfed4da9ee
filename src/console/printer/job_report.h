#pragma once
// What the user is told, after the program's last screen, about one print job:
// where the hard copy went and one line for each thing that went wrong.

#include <string>
#include <vector>

#include "console/printer/destination.h"
#include "console/printer/sink.h"

namespace korvant::console {

struct JobOutcome {
  Destination destination;
  std::string defaultPath;
  bool destinationIsDefault = false;  // no other file to fall back on
  SinkFault destinationFault;
  SinkFault defaultFault;  // only when the job fell back on the default file
};

std::vector<std::string> JobReport(const JobOutcome& outcome);

}  // namespace korvant::console
