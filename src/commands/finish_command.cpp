#include "commands/finish_command.h"

#include "commands/horse_choice.h"
#include "commands/race_change.h"
#include "rules/payoff.h"

namespace korvant::commands {
namespace {

std::string Refusal(const store::SavedRace& race, const HorseChoice& choice) {
  if (!choice.problem.empty()) return choice.problem;
  for (const int row : choice.rows) {
    if (race.run.Scratched(row))
      return HorseLabel(race.card, row) + " is scratched (korvant scratch --undo " +
             std::to_string(race.id) + " " + std::to_string(row) + " lets it run)";
  }
  return {};
}

std::string OrderLine(const store::SavedRace& race) {
  std::string line = "Race " + std::to_string(race.id) + ": ";
  const std::vector<int> order = race::FinishingOrder(race.run);
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (k > 0) line += ", ";
    line += std::to_string(k + 1) + " " + HorseLabel(race.card, order[k]);
  }
  // The payoff recorded here passed the payoff rule, so it is written exactly.
  if (const std::optional<double> payoff = race.run.Payoff(order.empty() ? 1 : order[0])) {
    const auto amount = rules::PayoffText(*payoff, rules::PayoffForm::kWithCents);
    if (amount) line += "; win payoff $" + *amount;
  }
  return line;
}

}  // namespace

Outcome FinishRace(const FinishRequest& request, std::ostream& out, Problems problems) {
  const auto record = [&](store::SavedRace& race) {
    const HorseChoice choice = ChooseHorses(race.card, request.horses);
    std::string refusal = Refusal(race, choice);
    if (!refusal.empty()) return refusal;
    race.run.ClearResult();
    for (std::size_t k = 0; k < choice.rows.size(); ++k)
      race.run.SetPlace(choice.rows[k], static_cast<int>(k + 1));
    if (!choice.rows.empty()) race.run.SetPayoff(choice.rows[0], request.payoff);
    return refusal;
  };
  const std::optional<store::SavedRace> saved =
      ChangeSavedRace(request.storePath, request.race, record, problems);
  if (!saved) return Outcome::kFailed;
  out << OrderLine(*saved) << '\n';
  return Outcome::kDone;
}

}  // namespace korvant::commands
