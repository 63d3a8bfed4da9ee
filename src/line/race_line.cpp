/*
 * Prices a race one betting interest at a time. The running horses' chances are summed by
 * interest, then blended with the public's when there is a blend, and the result drives the fair
 * odds and the expected return. Stakes come last, because the Kelly allocation takes the bets of
 * all the interests together.
 */
#include "line/race_line.h"

#include "line/kelly_stakes.h"

namespace korvant::line {
namespace {

std::vector<double> Chances(const LineInputs& inputs, const std::vector<double>& model) {
  // Either input alone is not enough: a blend without the public's chances leaves the model's as
  // they are.
  if (inputs.blend && inputs.publicChances)
    return CombinedChances(model, *inputs.publicChances, *inputs.blend);
  return model;
}

bool EveryOdds(const LineInputs& inputs) {
  for (const std::optional<double>& odds : inputs.odds)
    if (!odds) return false;
  return true;
}

// All or nothing: a reason in `noStakes` or one missing price leaves each stake at 0. The same
// check makes it valid to dereference the odds below.
void Stake(const LineInputs& inputs, RaceLine& line) {
  line.staked = inputs.noStakes.empty() && EveryOdds(inputs);
  if (!line.staked) return;
  std::vector<WinBet> bets;
  for (const InterestLine& interest : line.interests)
    bets.push_back({interest.chance, *interest.odds});
  const KellyStakes stakes = KellyAllocation(bets, inputs.kelly);
  for (std::size_t e = 0; e < bets.size(); ++e) line.interests[e].stake = stakes.fractions[e];
}

}  // namespace

RaceLine PriceRace(const LineInputs& inputs) {
  const std::vector<double> model =
      InterestChances(inputs.horseChances, inputs.interestOf, inputs.interests);
  const std::vector<double> chances = Chances(inputs, model);
  const bool combined = inputs.blend && inputs.publicChances;
  RaceLine line;
  // `odds`, and `publicChances` when given, are read by interest number, so each needs an entry
  // for every interest.
  for (std::size_t e = 0; e < model.size(); ++e) {
    InterestLine interest;
    interest.model = model[e];
    if (combined) interest.combined = chances[e];
    interest.chance = chances[e];
    interest.fairOdds = FairOdds(chances[e]);
    interest.odds = inputs.odds[e];
    if (inputs.publicChances) interest.publicChance = (*inputs.publicChances)[e];
    if (interest.odds) {
      // A chance of 0.25 at 3.5 to 1 gives 0.25 * 4.5 - 1 = 0.125, an overlay; at its fair odds of
      // 3 it gives 0, which is not one.
      interest.expectedReturn = ExpectedReturn(chances[e], *interest.odds);
      interest.overlay = *interest.expectedReturn > 0;
    }
    line.interests.push_back(interest);
  }
  Stake(inputs, line);
  return line;
}

}  // namespace korvant::line
