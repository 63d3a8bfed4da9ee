#pragma once
// `korvant line`: a saved race's betting line, from the model's chances and
// the odds recorded.

#include <optional>
#include <ostream>
#include <string>

#include "commands/command_outcome.h"
#include "commands/line_model.h"
#include "commands/line_output.h"

namespace korvant::commands {

inline constexpr double kDefaultKelly = 0.25;

struct LineRequest {
  std::string storePath;
  std::string race;  // a positive ID or "last"
  ModelChoice model;
  double kelly = kDefaultKelly;    // above 0, at most 1
  std::optional<double> bankroll;  // at least the smallest bet
  bool exotics = false;
  LineFormat format = LineFormat::kText;
};

// The line of the race, written on out; a race that is not there, a model
// that cannot be fitted or a line that cannot be written is said and fails.
// Reads the store only; never creates one.
Outcome LineRace(const LineRequest& request, std::ostream& out, Problems problems);

}  // namespace korvant::commands
