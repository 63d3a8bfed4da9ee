#include "commands/finish_command.h"

#include <cstdio>

#include "commands/horse_choice.h"
#include "commands/race_change.h"

namespace korvant::commands {
namespace {

std::string Refusal(const store::SavedRace& race, const HorseChoice& choice) {
  if (!choice.problem.empty()) return choice.problem;
  for (const int row : choice.rows) {
    if (race.scratched[static_cast<std::size_t>(row)])
      return HorseLabel(race.card, row) + " is scratched (korvant scratch --undo " +
             std::to_string(race.id) + " " + std::to_string(row) + " lets it run)";
  }
  return {};
}

std::string Amount(double dollars) {
  char text[32];
  std::snprintf(text, sizeof text, "%.2f", dollars);
  return text;
}

std::string OrderLine(const store::SavedRace& race) {
  std::string line = "Race " + std::to_string(race.id) + ": ";
  const std::vector<int> order = store::FinishingOrder(race.result);
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (k > 0) line += ", ";
    line += std::to_string(k + 1) + " " + HorseLabel(race.card, order[k]);
  }
  if (race.result.winPayoff) line += "; win payoff $" + Amount(*race.result.winPayoff);
  return line;
}

}  // namespace

Outcome FinishRace(const FinishRequest& request, std::ostream& out, Problems problems) {
  const auto record = [&](store::SavedRace& race) {
    const HorseChoice choice = ChooseHorses(race.card, request.horses);
    std::string refusal = Refusal(race, choice);
    if (refusal.empty()) race.result = store::ResultInOrder(choice.rows, request.payoff);
    return refusal;
  };
  const std::optional<store::SavedRace> saved =
      ChangeSavedRace(request.storePath, request.race, record, problems);
  if (!saved) return Outcome::kFailed;
  out << OrderLine(*saved) << '\n';
  return Outcome::kDone;
}

}  // namespace korvant::commands
