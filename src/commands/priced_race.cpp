/*
 * Prices a ranked race: the running rows are taken in ranking order, grouped into betting
 * interests with the public's odds, joined with the model's chances and handed to line::PriceRace.
 * Two numberings meet here, a horse's place in rows and an interest's place in the line, and
 * interestOf leads from the first to the second. A race without usable public odds is still priced
 * and only gets a warning, while a figure that cannot be written refuses it. The exotics and the
 * stake display read the finished result and change nothing.
 */
#include "commands/priced_race.h"

#include <algorithm>
#include <cmath>
#include <numeric>

#include "commands/horse_choice.h"
#include "line/harville.h"
#include "line/public_odds.h"

namespace korvant::commands {
namespace {

std::vector<int> RunningRows(const race::Handicap& ranked) {
  // The ranking counts positions from 1 and this list from 0, so the horse ranked k stands at
  // index k - 1.
  std::vector<int> rows;
  for (int k = 1; k <= ranked.PositionCount; ++k)
    rows.push_back(ranked.Ranking[static_cast<std::size_t>(k)]);
  return rows;
}

std::string NoStakes(const race::RaceCard& card, const race::RaceRun& run,
                     const line::PublicLine& crowd) {
  // An empty answer raises no objection to stakes. Missing odds are told in two ways: the whole
  // race has none, or one horse lacks them and is named.
  switch (crowd.verdict) {
    case line::PublicVerdict::kGood:
      if (line::TakeoutPlausible(crowd.takeout)) return {};
      return line::ImplausibleTakeoutText(crowd.takeout) + ", so nothing is staked";
    case line::PublicVerdict::kOddsMissing:
      if (!run.HasOdds()) return "no odds are recorded for this race, so nothing is staked";
      return HorseLabel(card, crowd.row) + " has no odds recorded, so nothing is staked";
    case line::PublicVerdict::kEntryAtTwoPrices:
      return HorseLabel(card, crowd.row) + " has odds apart from its entry's, so nothing is staked";
    case line::PublicVerdict::kNoRunners:
      break;
  }
  return {};
}

// The betting interests of the running horses (an entry's horses as one),
// numbered in the order of their first horse, with their odds and the
// public's chances when every interest has odds.
line::LineInputs Interests(const race::RaceCard& card, const race::RaceRun& run,
                           const std::vector<int>& rows, std::vector<std::string>& oddsText) {
  const line::PublicLine crowd = line::PublicOdds(line::RunnersOf(run, rows));
  line::LineInputs inputs;
  inputs.interests = static_cast<int>(crowd.interests.size());
  inputs.interestOf.assign(rows.size(), 0);
  for (std::size_t e = 0; e < crowd.interests.size(); ++e) {
    const line::BettingInterest& interest = crowd.interests[e];
    std::string typed;
    for (const int row : interest.rows) {
      // Finds the horse's place in the ranking from its row number. With rows {4, 1, 7} and
      // interest 1 holding rows 1 and 7, interestOf becomes {0, 1, 1}. The row must be among rows,
      // or the index would run past the end.
      const auto k =
          static_cast<std::size_t>(std::find(rows.begin(), rows.end(), row) - rows.begin());
      inputs.interestOf[k] = static_cast<int>(e);
      // The first horse with odds gives the text for its whole interest. An interest without any
      // still adds an empty text below, which keeps oddsText in step with the interests.
      if (typed.empty() && run.Odds(row)) typed = run.Odds(row)->text;
    }
    inputs.odds.push_back(interest.odds);
    oddsText.push_back(typed);
  }
  if (crowd.Good()) inputs.publicChances = crowd.probabilities;
  inputs.noStakes = NoStakes(card, run, crowd);
  return inputs;
}

// A missing optional figure passes, but one that is present must be finite. The chance must also
// be above 0, a test that NaN fails too.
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
  // This call also fills priced.oddsText, and its interestOf is copied below for use after
  // pricing.
  line::LineInputs inputs = Interests(card, run, priced.rows, priced.oddsText);
  inputs.horseChances = HorseChances(model, card, run.ScratchedRows(), priced.rows);
  inputs.blend = model.blend;
  inputs.kelly = kelly;
  priced.interestOf = inputs.interestOf;
  priced.scale = model.scale;
  priced.blend = model.blend;
  priced.line = line::PriceRace(inputs);
  if (!inputs.noStakes.empty()) priced.warnings.push_back(inputs.noStakes);
  // The first interest stands for the whole line here; the empty test must come before front().
  if (!priced.line.interests.empty() && !priced.line.interests.front().combined)
    priced.warnings.push_back("not combined with the public, so the stakes are likely too high");
  if (std::string why = Unpriced(card, priced); !why.empty()) return why;
  return priced;
}

namespace {

// The interests in the order of their first rows, each with its rows.
std::vector<std::vector<int>> InterestRows(const PricedRace& priced) {
  // The rows arrive in ranking order, so each list is sorted to make its front the lowest row,
  // which Exotics uses both for ordering and as the interest's label.
  std::vector<std::vector<int>> rows(priced.line.interests.size());
  for (std::size_t k = 0; k < priced.rows.size(); ++k)
    rows[static_cast<std::size_t>(priced.interestOf[k])].push_back(priced.rows[k]);
  for (std::vector<int>& each : rows) std::sort(each.begin(), each.end());
  return rows;
}

}  // namespace

std::vector<Exotic> Exotics(const PricedRace& priced, int places) {
  const std::vector<std::vector<int>> rows = InterestRows(priced);
  // Interests are numbered by ranking, but equal chances must fall in row order, so the chances
  // are passed on rearranged. If interest 0 has row 5 and interest 1 has rows 2 and 7, byRow is
  // {1, 0}.
  std::vector<std::size_t> byRow(rows.size());
  std::iota(byRow.begin(), byRow.end(), 0);
  std::sort(byRow.begin(), byRow.end(),
            [&](std::size_t a, std::size_t b) { return rows[a].front() < rows[b].front(); });
  std::vector<double> chances;
  for (const std::size_t e : byRow) chances.push_back(priced.line.interests[e].chance);
  std::vector<Exotic> exotics;
  for (const line::ExoticBet& bet : line::LikeliestFinishes(chances, places)) {
    Exotic exotic{{}, bet.chance, bet.fairPayoff};
    // A bet's numbers are places in the rearranged chances, so they go back through byRow: in that
    // example number 0 means interest 1, shown as row 2.
    for (int p = 0; p < places; ++p)
      exotic.firstRows.push_back(rows[byRow[static_cast<std::size_t>(bet.interests[p])]].front());
    exotics.push_back(exotic);
  }
  return exotics;
}

// Looks for an earlier horse of the same interest: with interestOf {0, 1, 0}, horses 0 and 1 show
// their stakes and horse 2 does not.
bool StakeShownAt(const PricedRace& race, std::size_t horse) {
  for (std::size_t k = 0; k < horse; ++k)
    if (race.interestOf[k] == race.interestOf[horse]) return false;
  return true;
}

}  // namespace korvant::commands
