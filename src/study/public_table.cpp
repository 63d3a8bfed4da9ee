#include "study/public_table.h"

#include <cmath>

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
  for (const StudyRace& race : races) {
    table.first.push_back(race.firstInterest);
    table.count.push_back(race.interests);
    table.priced.push_back(race.interests > 0);
    if (race.interests == 0) continue;
    ++table.pricedRaces;
    double total = 0;
    for (int e = 0; e < race.interests; ++e)
      total += 1 / (interests[race.firstInterest + e].odds + 1);
    for (int e = 0; e < race.interests; ++e) {
      const std::size_t at = race.firstInterest + std::size_t(e);
      table.logPublic[at] = -std::log1p(interests[at].odds) - std::log(total);
    }
  }
  return table;
}

double WinShare(const FactorTable& factors, const PublicTable& prices, std::size_t race, int e) {
  const std::uint16_t winners = factors.winners[race];
  return double(WinnersAmong(winners, prices.Interest(race, e).horses)) / WinnerCount(winners);
}

PublicLikelihood PublicLogLikelihood(const FactorTable& factors, const PublicTable& prices,
                                     RaceSelection selection) {
  selection.among = &prices.priced;
  PublicLikelihood sum;
  for (std::size_t r = 0; r < factors.Races(); ++r) {
    if (!selection.Takes(r)) continue;
    ++sum.races;
    sum.chanceLogLikelihood -= std::log(double(prices.Interests(r)));
    for (int e = 0; e < prices.Interests(r); ++e)
      sum.logLikelihood += WinShare(factors, prices, r, e) * prices.LogPublic(r, e);
  }
  return sum;
}

}  // namespace korvant::study
