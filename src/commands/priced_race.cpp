#include "commands/priced_race.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "commands/horse_choice.h"
#include "line/harville.h"

namespace korvant::commands {
namespace {

std::vector<int> RunningRows(const race::Handicap& ranked) {
  std::vector<int> rows;
  for (int k = 1; k <= ranked.PositionCount; ++k)
    rows.push_back(ranked.Ranking[static_cast<std::size_t>(k)]);
  return rows;
}

// Each horse runs as its own interest, and no odds are recorded.
line::LineInputs Interests(const std::vector<int>& rows) {
  line::LineInputs inputs;
  for (std::size_t k = 0; k < rows.size(); ++k) inputs.interestOf.push_back(static_cast<int>(k));
  inputs.interests = static_cast<int>(rows.size());
  inputs.odds.assign(rows.size(), std::nullopt);
  inputs.noStakes = "no odds are recorded for this race, so nothing is staked";
  return inputs;
}

bool Finite(const line::InterestLine& interest) {
  for (const std::optional<double>& value :
       {std::optional<double>(interest.model), interest.combined,
        std::optional<double>(interest.fairOdds), interest.publicChance, interest.expectedReturn,
        std::optional<double>(interest.stake)})
    if (value && !std::isfinite(*value)) return false;
  return interest.chance > 0;
}

// The first horse of an interest whose figures cannot be written.
std::string Unpriced(const race::RaceCard& card, const PricedRace& priced) {
  for (std::size_t k = 0; k < priced.rows.size(); ++k) {
    const auto& interest = priced.line.interests[static_cast<std::size_t>(priced.interestOf[k])];
    if (!Finite(interest))
      return HorseLabel(card, priced.rows[k]) +
             " has no chance the line can write at this scale (its fair odds have no end)";
  }
  return {};
}

}  // namespace

std::variant<PricedRace, std::string> PriceRankedRace(const race::RaceCard& card,
                                                      const race::RaceRun& run,
                                                      const race::Handicap& ranked,
                                                      const LineModel& model, double kelly) {
  PricedRace priced;
  priced.rows = RunningRows(ranked);
  line::LineInputs inputs = Interests(priced.rows);
  inputs.horseChances = HorseChances(model, card, run.ScratchedRows(), priced.rows);
  inputs.blend = model.blend;
  inputs.kelly = kelly;
  priced.interestOf = inputs.interestOf;
  priced.scale = model.scale;
  priced.blend = model.blend;
  priced.line = line::PriceRace(inputs);
  if (!inputs.noStakes.empty()) priced.warnings.push_back(inputs.noStakes);
  if (!priced.line.interests.empty() && !priced.line.interests.front().combined)
    priced.warnings.push_back("not combined with the public, so the stakes are likely too high");
  if (std::string why = Unpriced(card, priced); !why.empty()) return why;
  return priced;
}

namespace {

// The interests in the order of their first rows, each with its rows.
std::vector<std::vector<int>> InterestRows(const PricedRace& priced) {
  std::vector<std::vector<int>> rows(priced.line.interests.size());
  for (std::size_t k = 0; k < priced.rows.size(); ++k)
    rows[static_cast<std::size_t>(priced.interestOf[k])].push_back(priced.rows[k]);
  for (std::vector<int>& each : rows) std::sort(each.begin(), each.end());
  return rows;
}

}  // namespace

std::vector<Exotic> Exotics(const PricedRace& priced, int places) {
  const std::vector<std::vector<int>> rows = InterestRows(priced);
  std::vector<std::size_t> byRow(rows.size());
  std::iota(byRow.begin(), byRow.end(), 0);
  std::sort(byRow.begin(), byRow.end(),
            [&](std::size_t a, std::size_t b) { return rows[a].front() < rows[b].front(); });
  std::vector<double> chances;
  for (const std::size_t e : byRow) chances.push_back(priced.line.interests[e].chance);
  std::vector<Exotic> exotics;
  for (const line::ExoticBet& bet : line::LikeliestFinishes(chances, places)) {
    Exotic exotic{{}, bet.chance, bet.fairPayoff};
    for (int p = 0; p < places; ++p)
      exotic.firstRows.push_back(rows[byRow[static_cast<std::size_t>(bet.interests[p])]].front());
    exotics.push_back(exotic);
  }
  return exotics;
}

bool StakeShownAt(const PricedRace& race, std::size_t horse) {
  for (std::size_t k = 0; k < horse; ++k)
    if (race.interestOf[k] == race.interestOf[horse]) return false;
  return true;
}

}  // namespace korvant::commands
