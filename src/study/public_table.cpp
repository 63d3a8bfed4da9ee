/*
 * Turns the kept races' odds into the public's log chances and scores them against the winners.
 * PublicTableOf normalizes the odds race by race, and the likelihood weights each log chance by
 * the interest's share of the win.
 */
#include "study/public_table.h"

#include <cmath>

#include "line/public_odds.h"

namespace korvant::study {
namespace {

int WinnersAmong(std::uint16_t winners, std::uint16_t horses) {
  return WinnerCount(static_cast<std::uint16_t>(winners & horses));
}

}  // namespace

PublicTable PublicTableOf(const std::vector<StudyRace>& races,
                          const std::vector<PricedInterest>& interests) {
  PublicTable table;
  table.interests = &interests;
  table.logPublic.assign(interests.size(), 0.0);
  table.first.reserve(races.size());
  table.count.reserve(races.size());
  table.priced.reserve(races.size());
  std::vector<double> odds;
  for (const StudyRace& race : races) {
    table.first.push_back(race.firstInterest);
    table.count.push_back(race.interests);
    // A race without interests still gets its entries, so indices stay in step with the factor
    // table.
    table.priced.push_back(race.interests > 0);
    if (race.interests == 0) continue;
    ++table.pricedRaces;
    odds.clear();
    for (int e = 0; e < race.interests; ++e) odds.push_back(interests[race.firstInterest + e].odds);
    const std::vector<double> chances = line::PublicProbabilities(odds);
    for (int e = 0; e < race.interests; ++e)
      table.logPublic[race.firstInterest + std::size_t(e)] = std::log(chances[std::size_t(e)]);
  }
  return table;
}

double WinShare(const FactorTable& factors, const PublicTable& prices, std::size_t race, int e) {
  const std::uint16_t winners = factors.winners[race];
  const int won = WinnersAmong(winners, prices.Interest(race, e).horses);
  // In a dead heat of two, an interest with one of the winners gets 0.5 and one with both gets 1.
  return won == 0 ? 0.0 : double(won) / WinnerCount(winners);
}

PublicLikelihood PublicLogLikelihood(const FactorTable& factors, const PublicTable& prices,
                                     RaceSelection selection) {
  // Replaces whatever the caller set, keeping out unpriced races, whose ln 0 would spoil the sum.
  selection.among = &prices.priced;
  PublicLikelihood sum;
  for (std::size_t r = 0; r < factors.Races(); ++r) {
    if (!selection.Takes(r)) continue;
    ++sum.races;
    // A race of 8 interests adds -ln 8, about -2.079.
    sum.chanceLogLikelihood -= std::log(double(prices.Interests(r)));
    for (int e = 0; e < prices.Interests(r); ++e)
      sum.logLikelihood += WinShare(factors, prices, r, e) * prices.LogPublic(r, e);
  }
  return sum;
}

}  // namespace korvant::study
