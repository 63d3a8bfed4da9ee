#pragma once
// The model's chances combined with the public's: over the races whose every
// running interest has odds, the scale s of the weights' chances p and then
// the winner's conditional logit on ln p and ln pi, so that interest e's
// combined chance c_e is in proportion to exp(alpha ln p_e + beta ln pi_e).

#include <optional>
#include <span>
#include <string>

#include "study/conditional_logit.h"
#include "study/public_table.h"

namespace korvant::study {

inline constexpr int kFewestBlendRaces = 100;  // priced races a blend is fitted on, at least

struct Blend {
  double scale = 0;  // s of p = exp(s u) / sum exp(s u), u the score of the weights
  double alpha = 0, beta = 0;
};

// Both fits over the selected priced races: s along `direction` (unless
// `scale` gives it), from `start`, then alpha and beta.
struct BlendModel {
  std::optional<ScaleFit> scale;  // none when given
  BlendFit fit;
  std::optional<Blend> blend;  // when every fit settled
};
BlendModel FitBlendModel(const FactorTable& factors, const PublicTable& prices, RaceSelection races,
                         const Coefficients& direction, std::optional<double> scale,
                         const Blend& start = {});

// Race r's combined chance of each of its interests, in `chances`.
void CombinedChances(const FactorTable& factors, const PublicTable& prices, std::size_t race,
                     const Coefficients& direction, const Blend& blend, std::span<double> chances);

// The blend of a store's races with a result, for the weights a race is
// ranked with: `direction` the weights on the factors' shares (the weights
// divided by their sum, or fitted coefficients), `scale` when s is not to be
// fitted (1 for fitted coefficients). Races are kept as the study keeps them.
struct BlendOfRaces {
  std::optional<Blend> blend;
  int pricedRaces = 0;  // studied races whose every running interest has odds
  std::string why;      // without a blend: the reason, in words
};
BlendOfRaces BlendRaces(StudyRaces races, const Coefficients& direction,
                        std::optional<double> scale = {});
// The same of races already kept: `races` in the table's order over their
// `interests`.
BlendOfRaces BlendKeptRaces(const FactorTable& table, const std::vector<StudyRace>& races,
                            const std::vector<PricedInterest>& interests,
                            const Coefficients& direction, std::optional<double> scale = {});

}  // namespace korvant::study
