/*
 * Combines the model's chances with the public's. The fit goes in two stages, first the scale of
 * the weights unless it is given, then alpha and beta at that scale; CombinedChances applies the
 * resulting Blend to one race. BlendRaces prepares raw races for BlendKeptRaces, which either
 * returns a blend or says why there is none.
 */
#include "study/public_blend.h"

#include <algorithm>
#include <cmath>

#include "study/study_parts.h"

namespace korvant::study {

BlendModel FitBlendModel(const FactorTable& factors, const PublicTable& prices, RaceSelection races,
                         const Coefficients& direction, std::optional<double> scale,
                         const Blend& start) {
  // `races` is a copy, so the caller's selection keeps its own `among`; the scale is thus fitted
  // on the same priced races as alpha and beta.
  races.among = &prices.priced;
  BlendModel model;
  if (!scale) {
    model.scale = FitScale(factors, races, direction, start.scale);
    // Without a settled scale there is nothing to build on, so the model goes back with no blend.
    if (model.scale->status != FitStatus::kConverged || !model.scale->varies) return model;
    scale = model.scale->scale;
  }
  model.fit = FitBlend(factors, prices, races, direction, *scale, {start.alpha, start.beta});
  if (model.fit.status == FitStatus::kConverged && model.fit.varies)
    model.blend = Blend{*scale, model.fit.alpha, model.fit.beta};
  return model;
}

void CombinedChances(const FactorTable& factors, const PublicTable& prices, std::size_t race,
                     const Coefficients& direction, const Blend& blend, std::span<double> chances) {
  const int interests = prices.Interests(race);
  double top = -INFINITY;
  for (int e = 0; e < interests; ++e) {
    chances[e] = blend.alpha * LogStrength(factors, prices, race, e, direction, blend.scale) +
                 blend.beta * prices.LogPublic(race, e);
    top = std::max(top, chances[e]);
  }
  double sum = 0;
  // Taking off the largest logarithm first makes the top term exp(0) = 1, so nothing overflows and
  // the sum is at least 1: logarithms 1000 and 999 become 1 and 0.368, then chances 0.731 and
  // 0.269. The term LogStrength leaves out is shared by the race and cancels here too.
  for (int e = 0; e < interests; ++e) sum += chances[e] = std::exp(chances[e] - top);
  for (int e = 0; e < interests; ++e) chances[e] /= sum;
}

BlendOfRaces BlendRaces(StudyRaces races, const Coefficients& direction,
                        std::optional<double> scale) {
  StudyReport unused;
  // Taken out first, because KeepRaces is handed the rest of `races` and the interests are needed
  // after it.
  const std::vector<PricedInterest> interests = std::move(races.interests);
  const KeptRaces kept = KeepRaces(std::move(races), unused);
  return BlendKeptRaces(kept.table, kept.races, interests, direction, scale);
}

BlendOfRaces BlendKeptRaces(const FactorTable& table, const std::vector<StudyRace>& races,
                            const std::vector<PricedInterest>& interests,
                            const Coefficients& direction, std::optional<double> scale) {
  const PublicTable prices = PublicTableOf(races, interests);
  BlendOfRaces out;
  out.pricedRaces = static_cast<int>(prices.pricedRaces);
  if (out.pricedRaces < kFewestBlendRaces) {
    out.why = "the public's odds are combined once " + std::to_string(kFewestBlendRaces) +
              " races with a result have odds for every horse; " + std::to_string(out.pricedRaces) +
              (out.pricedRaces == 1 ? " has" : " have");
    return out;
  }
  // The empty selection means every race, which FitBlendModel narrows to the priced ones.
  const BlendModel model = FitBlendModel(table, prices, {}, direction, scale);
  out.blend = model.blend;
  if (!out.blend) out.why = "the fit of the model's chances to the public's did not settle";
  return out;
}

}  // namespace korvant::study
