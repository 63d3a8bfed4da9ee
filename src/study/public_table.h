#pragma once
// The public's side of the races a study keeps: for each race whose every
// running interest has odds, its betting interests and the public's chance of
// each, pi = (1/(o+1)) / sum over the race's interests of 1/(o+1).

#include <cstddef>
#include <cstdint>
#include <vector>

#include "study/factor_table.h"
#include "study/study_races.h"

namespace korvant::study {

struct PublicTable {
  // The interests as the race list holds them, and ln pi of each.
  const std::vector<PricedInterest>* interests = nullptr;
  std::vector<double> logPublic;
  // Race r of the factor table: its interests first[r] to first[r] + count[r] - 1
  // of `interests`; count[r] is 0 for a race without odds.
  std::vector<std::uint32_t> first;
  std::vector<std::uint8_t> count;
  std::vector<bool> priced;  // count[r] > 0, as a fit's selection takes it
  std::size_t pricedRaces = 0;

  int Interests(std::size_t race) const { return count[race]; }
  const PricedInterest& Interest(std::size_t race, int e) const {
    return (*interests)[first[race] + std::size_t(e)];
  }
  double LogPublic(std::size_t race, int e) const {
    return logPublic[first[race] + std::size_t(e)];
  }
};

// The table of `races` (the kept races, in the factor table's order) over
// the race list's interests, which must outlive it.
PublicTable PublicTableOf(const std::vector<StudyRace>& races,
                          const std::vector<PricedInterest>& interests);

// The share of a win interest e of race r holds: the winners among its horses
// over all the race's winners (1/k each after a dead heat of k).
double WinShare(const FactorTable& factors, const PublicTable& prices, std::size_t race, int e);

// The log-likelihood of the public's chances over the selected priced races,
// and that of a pick at random among each race's interests.
struct PublicLikelihood {
  std::size_t races = 0;
  double logLikelihood = 0;
  double chanceLogLikelihood = 0;
};
PublicLikelihood PublicLogLikelihood(const FactorTable& factors, const PublicTable& prices,
                                     RaceSelection selection = {});

}  // namespace korvant::study
