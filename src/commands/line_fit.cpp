/*
 * Fits the figures a betting line needs on the store's races with a result. LoadResultRaces
 * gathers those races once, and the fits share what it returns. A fit that cannot be used comes
 * back as text for the user in place of the value, except for the public blend, which is just
 * absent. RankingWeightsOf carries fitted coefficients over to the form the ranking takes.
 */
#include "commands/line_fit.h"

#include "commands/store_command.h"
#include "commands/study_command.h"
#include "race/normaliser.h"
#include "store/race_store.h"
#include "study/public_blend.h"
#include "study/study_parts.h"
#include "text/printed.h"
#include "text/text_ops.h"

namespace korvant::commands {
namespace {

// Callers have found the count below kRacesForALine, so the number missing is at least 1.
std::string TooFew(const ResultRaces& races, const std::string& what) {
  const int missing = kRacesForALine - races.Count();
  return what + " need " + std::to_string(kRacesForALine) +
         " races with a result to fit on, and the store has " + std::to_string(races.Count()) +
         ": " + text::Counted(missing, "more result") + " needed";
}

}  // namespace

// A store that does not exist leaves `gathered` empty and counts as one without results, so the
// fits report too few races.
ResultRaces LoadResultRaces(const std::string& storePath) {
  Gathered gathered;
  try {
    auto races =
        store::RaceStore::Open(storePath, store::RaceStore::Mode::kExisting, kCommandBusyTimeout);
    gathered = Gather(*races, {});
  } catch (const store::StoreMissing&) {
  }
  study::StudyReport unused;  // the counts of a study, not wanted here
  // Taken out before the next statement gives the rest of gathered.races away to KeepRaces.
  std::vector<study::PricedInterest> interests = std::move(gathered.races.interests);
  study::KeptRaces kept = study::KeepRaces(std::move(gathered.races), unused);
  return {std::move(kept.table), std::move(kept.races), std::move(interests)};
}

Fitted<double> FitLineScale(const ResultRaces& races, const race::FactorWeights& weights) {
  if (races.Count() < kRacesForALine)
    return TooFew(races, "model chances") + " (or give the scale with --scale S)";
  const study::ScaleFit fit = study::FitScale(races.table, {}, study::DividedWeights(weights));
  // Asked before the status and the scale, so that weights which tell no horses apart get their
  // own message.
  if (!fit.varies)
    return std::string(
        "these weights score every horse of every race alike, so no scale can be "
        "fitted (give one with --scale S)");
  if (fit.status != study::FitStatus::kConverged)
    return "the scale of these weights does not settle on the " + std::to_string(races.Count()) +
           " races with a result (their ranking separates the winners); more results may settle "
           "it, or give the scale with --scale S";
  // Written as a negation so that NaN, for which every comparison is false, is refused too.
  if (!(fit.scale > 0))
    return text::Printed(
        "the scale of these weights comes out at %.3g on the %d races with a "
        "result, not above 0: they rank the winners no better than chance; more "
        "results may change that, or give the scale with --scale S",
        fit.scale, races.Count());
  return fit.scale;
}

Fitted<study::Coefficients> FitLineCoefficients(const ResultRaces& races) {
  if (races.Count() < kRacesForALine) return TooFew(races, "fitted weights");
  const study::FactorFit fit = study::FitFactors(races.table, {});
  // Coefficients are handed out only from a converged fit; separated winners and any other status
  // become the two reasons below.
  if (fit.status == study::FitStatus::kConverged) return fit.coefficients;
  return "the weights cannot be fitted on the " + std::to_string(races.Count()) +
         " races with a result: " +
         (fit.status == study::FitStatus::kSeparated
              ? "the data separate the winners"
              : "some factors move together, so their weights cannot be told apart") +
         " (korvant study tells more); more results may settle it";
}

Fitted<race::FactorWeights> RankingWeightsOf(const study::Coefficients& coefficients) {
  // Factor j goes to index j + 1, and index 0 keeps its zero.
  race::FactorWeights weights{};
  for (int j = 0; j < study::kFactorCount; ++j)
    weights[static_cast<std::size_t>(j + 1)] = static_cast<float>(coefficients[j]);
  // The total the ranking divides by, added as the ranking adds it.
  const float sum = race::TotalOf<float>(
      study::kFactorCount, [&](int k) { return weights[static_cast<std::size_t>(k + 1)]; });
  // Single coefficients may be negative as long as the total is above 0: 0.5, -0.2 and 0.1 sum to
  // 0.4 and pass. NaN is refused here as well.
  if (!(sum > 0))
    return text::Printed("the fitted weights sum to %.3g, not above 0, so they cannot rank a race",
                         double{sum});
  return weights;
}

std::optional<line::PublicBlend> FitPublicBlend(const ResultRaces& races,
                                                const study::Coefficients& direction,
                                                double scale) {
  const study::BlendOfRaces blended =
      study::BlendKeptRaces(races.table, races.kept, races.interests, direction, scale);
  // No blend is an ordinary outcome here and carries no reason, unlike the fits above.
  if (!blended.blend) return std::nullopt;
  return line::PublicBlend{blended.blend->alpha, blended.blend->beta};
}

}  // namespace korvant::commands
