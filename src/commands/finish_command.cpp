/*
 * Records a race's finishing order and payoffs, then echoes them. FinishRace hands ChangeSavedRace
 * a function that resolves the named horses, returns a refusal before touching the race if
 * anything is wrong, and otherwise rewrites the result. The echoed line is built from the race
 * that ChangeSavedRace returns, not from the request.
 */
#include "commands/finish_command.h"

#include <algorithm>

#include "commands/horse_choice.h"
#include "commands/race_change.h"
#include "rules/payoff.h"
#include "text/text_ops.h"

namespace korvant::commands {
namespace {

std::string Refusal(const store::SavedRace& race, const HorseChoice& choice,
                    const std::vector<double>& payoffs) {
  if (!choice.problem.empty()) return choice.problem;
  // Winners are the horses in place 1, so a dead heat "2=5" for first makes two and needs two
  // payoffs, or none.
  const auto winners =
      static_cast<std::size_t>(std::count(choice.places.begin(), choice.places.end(), 1));
  if (!payoffs.empty() && payoffs.size() != winners)
    return text::Counted(static_cast<long long>(winners), "winner") + " and " +
           text::Counted(static_cast<long long>(payoffs.size()), "payoff") +
           ": give one --payoff for each winner, in the order the winners are named";
  return ScratchedRefusal(race, choice.rows);
}

std::string OrderLine(const store::SavedRace& race) {
  std::string line = "Race " + std::to_string(race.id) + ": ";
  const std::vector<int> order = race::FinishingOrder(race.run);
  for (std::size_t k = 0; k < order.size(); ++k) {
    if (k > 0) line += ", ";
    line += std::to_string(race.run.Place(order[k])) + " " + HorseLabel(race.card, order[k]);
  }
  const std::vector<int> winners = race::Winners(race.run);
  std::string payoffs;
  // A payoff recorded here passed the payoff rule, so it is written exactly.
  for (const int row : winners) {
    const std::optional<double> payoff = race.run.Payoff(row);
    const auto amount =
        payoff ? rules::PayoffText(*payoff, rules::PayoffForm::kWithCents) : std::nullopt;
    // A winner without a payoff is left out; if none has one, the line ends after the order.
    if (!amount) continue;
    payoffs += (payoffs.empty() ? "$" : ", $") + *amount;
    // The horse is named beside its amount only in a dead heat, where the amounts could otherwise
    // be mixed up.
    if (winners.size() > 1) payoffs += " " + HorseLabel(race.card, row);
  }
  if (!payoffs.empty()) line += (winners.size() > 1 ? "; win payoffs " : "; win payoff ") + payoffs;
  return line;
}

}  // namespace

Outcome FinishRace(const FinishRequest& request, std::ostream& out, Problems problems) {
  const auto record = [&](store::SavedRace& race) {
    const HorseChoice choice = ChooseHorses(race.card, request.horses, true);
    std::string refusal = Refusal(race, choice, request.payoffs);
    if (!refusal.empty()) return refusal;
    // Clearing first keeps a horse that is not named this time from holding a place or payoff of
    // an earlier recording.
    race.run.ClearResult();
    race.resultRecorded = true;  // the card stands as it was when the race was run
    for (std::size_t k = 0; k < choice.rows.size(); ++k) {
      race.run.SetPlace(choice.rows[k], choice.places[k]);
      // Payoffs pair with rows by position, which relies on the winners being named first and on
      // the count checked in Refusal: with rows 2, 5, 7 and two payoffs, 2 and 5 get one each and
      // 7 none.
      if (k < request.payoffs.size()) race.run.SetPayoff(choice.rows[k], request.payoffs[k]);
    }
    return refusal;
  };
  const std::optional<store::SavedRace> saved =
      ChangeSavedRace(request.storePath, request.race, record, problems);
  if (!saved) return Outcome::kFailed;
  out << OrderLine(*saved) << '\n';
  return Outcome::kDone;
}

}  // namespace korvant::commands
