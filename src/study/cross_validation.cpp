#include <cmath>

#include "study/study_parts.h"

namespace korvant::study {
namespace {

constexpr int kFolds = 10;

// One contender's held-out outcomes, race by race; empty when some fold's fit
// failed.
using Outcomes = std::vector<RaceOutcome>;

RaceSelection Training(int fold) {
  return {kFolds, fold, false};
}
RaceSelection HeldOutFold(int fold) {
  return {kFolds, fold, true};
}

// Each fold's coefficients come from the other nine folds, starting from the
// fit on every race (a few Newton steps away).
Outcomes FittedOutcomes(const FactorTable& table, const FactorFit& whole) {
  Outcomes outcomes;
  for (int fold = 0; fold < kFolds; ++fold) {
    const FactorFit fit = FitFactors(table, Training(fold), whole.coefficients);
    if (fit.status != FitStatus::kConverged) return {};
    ScoreRaces(table, HeldOutFold(fold), fit.coefficients, outcomes);
  }
  return outcomes;
}

Outcomes ScaledOutcomes(const FactorTable& table, const ScaleFit& whole,
                        const Coefficients& direction) {
  Outcomes outcomes;
  for (int fold = 0; fold < kFolds; ++fold) {
    const ScaleFit fit = FitScale(table, Training(fold), direction, whole.scale);
    if (fit.status != FitStatus::kConverged) return {};
    Coefficients scaled{};
    for (int j = 0; j < kFactorCount; ++j) scaled[j] = fit.scale * direction[j];
    ScoreRaces(table, HeldOutFold(fold), scaled, outcomes);
  }
  return outcomes;
}

HeldOut Summed(const Outcomes& outcomes) {
  if (outcomes.empty()) return {};
  double logLikelihood = 0, wins = 0;
  for (const RaceOutcome& race : outcomes) {
    logLikelihood += race.logLikelihood;
    wins += race.topPickWin;
  }
  return {logLikelihood, wins / double(outcomes.size())};
}

// The summed difference and its standard error: sqrt(n) times the standard
// deviation of the race-by-race differences.
void Compare(const Outcomes& fitted, const Outcomes& fixed, CrossValidation& cv) {
  const std::size_t n = fitted.size();
  if (n < 2 || fixed.size() != n) return;
  double sum = 0;
  for (std::size_t r = 0; r < n; ++r) sum += fitted[r].logLikelihood - fixed[r].logLikelihood;
  const double mean = sum / double(n);
  double squares = 0;
  for (std::size_t r = 0; r < n; ++r) {
    const double deviation = fitted[r].logLikelihood - fixed[r].logLikelihood - mean;
    squares += deviation * deviation;
  }
  cv.difference = sum;
  cv.differenceStandardError = std::sqrt(double(n) * squares / double(n - 1));
}

}  // namespace

void CrossValidate(const FactorTable& table, const Fits& fits, const StudyOptions& options,
                   StudyReport& report) {
  CrossValidation& cv = report.crossValidation;
  cv.folds = kFolds;
  if (table.Races() < std::size_t{kFolds}) {
    report.messages.push_back("cross-validation needs at least " + std::to_string(kFolds) +
                              " races");
    return;
  }
  Outcomes fitted;
  if (fits.fitted.status == FitStatus::kConverged) {
    fitted = FittedOutcomes(table, fits.fitted);
    if (fitted.empty())
      report.messages.push_back(
          "a fold's fit did not settle: no held-out figures for the fitted weights");
  }
  const Outcomes fixed =
      report.fixed.scale ? ScaledOutcomes(table, fits.fixed, DividedWeights(race::kFixedWeights))
                         : Outcomes{};
  cv.fitted = Summed(fitted);
  cv.fixed = Summed(fixed);
  if (options.userWeights && report.user && report.user->scale)
    cv.user = Summed(ScaledOutcomes(table, *fits.user, DividedWeights(*options.userWeights)));
  else if (options.userWeights)
    cv.user = HeldOut{};
  Compare(fitted, fixed, cv);
}

}  // namespace korvant::study
