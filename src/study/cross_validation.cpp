/*
 * Measures weights on races their fit did not see. CrossValidate has HeldOutOutcomes fit on each
 * fold's training races and score the held-out ones, giving one outcome per race, which Summed and
 * Compare reduce to the report's figures. The folds run on several threads and write to shared
 * vectors without a lock, which works because each race, with its horses, is held out in exactly
 * one fold.
 */
#include <algorithm>
#include <cmath>
#include <functional>
#include <thread>

#include "study/study_parts.h"

namespace korvant::study {
namespace {

RaceSelection Training(int fold) {
  return {kFolds, fold, false};
}
RaceSelection HeldOutFold(int fold) {
  return {kFolds, fold, true};
}

}  // namespace

// Thread t takes folds t, t + threads and so on, the calling thread starting from 0: with 4
// threads and 10 folds it runs 0, 4 and 8. Calls of `work` overlap, so each may write only what
// belongs to its fold.
void ForEachFold(const std::function<void(int)>& work) {
  const unsigned cores = std::max(1u, std::thread::hardware_concurrency());
  const int threads = static_cast<int>(std::min<unsigned>(cores, kFolds));
  std::vector<std::thread> running;
  for (int t = 1; t < threads; ++t) {
    running.emplace_back([&, t] {
      for (int fold = t; fold < kFolds; fold += threads) work(fold);
    });
  }
  for (int fold = 0; fold < kFolds; fold += threads) work(fold);
  // The threads hold `work` by reference, so they must end before this returns.
  for (std::thread& thread : running) thread.join();
}

namespace {

// The held-out outcome of every race, each fold scored with the coefficients
// fitted on the other nine; empty when some fold's fit gives none. With
// `chances`, every horse's held-out chance too.
Outcomes HeldOutOutcomes(const FactorTable& table,
                         const std::function<std::optional<Coefficients>(int)>& fitFold,
                         std::vector<double>* chances = nullptr) {
  // Sized before the threads start, since resizing later could move the memory they write to.
  if (chances) chances->assign(table.shares.size() / kFactorCount, 0.0);
  Outcomes outcomes(table.Races());
  std::array<bool, kFolds> fitted{};
  ForEachFold([&](int fold) {
    const std::optional<Coefficients> coefficients = fitFold(fold);
    fitted[static_cast<std::size_t>(fold)] = coefficients.has_value();
    if (coefficients) ScoreRaces(table, HeldOutFold(fold), *coefficients, outcomes, chances);
  });
  // One failed fold voids the whole result: its races would keep a log-likelihood of 0, which
  // reads as a winner predicted with certainty.
  for (const bool ok : fitted) {
    if (ok) continue;
    if (chances) chances->clear();
    return {};
  }
  return outcomes;
}

// Each fold's fit starts from the fit on every race, a few Newton steps away.
Outcomes FittedOutcomes(const FactorTable& table, const FactorFit& whole) {
  return HeldOutOutcomes(table, [&](int fold) -> std::optional<Coefficients> {
    const FactorFit fit = FitFactors(table, Training(fold), whole.coefficients);
    if (fit.status != FitStatus::kConverged) return std::nullopt;
    return fit.coefficients;
  });
}

Outcomes ScaledOutcomes(const FactorTable& table, const ScaleFit& whole,
                        const Coefficients& direction, std::vector<double>* chances = nullptr) {
  return HeldOutOutcomes(
      table,
      [&](int fold) -> std::optional<Coefficients> {
        const ScaleFit fit = FitScale(table, Training(fold), direction, whole.scale);
        if (fit.status != FitStatus::kConverged) return std::nullopt;
        Coefficients scaled{};
        // A scale on given weights is the same model as the weights multiplied by it, so
        // ScoreRaces can take the product: scale 3 and weight 0.5 give 1.5.
        for (int j = 0; j < kFactorCount; ++j) scaled[j] = fit.scale * direction[j];
        return scaled;
      },
      chances);
}

}  // namespace

HeldOut Summed(const Outcomes& outcomes) {
  if (outcomes.empty()) return {};
  double logLikelihood = 0, wins = 0;
  for (const RaceOutcome& race : outcomes) {
    logLikelihood += race.logLikelihood;
    wins += race.topPickWin;
  }
  return {logLikelihood, wins / double(outcomes.size())};
}

// Works on the differences race by race, so what both sides share cancels. The standard error is
// that of the sum, not of the mean: differences 1 and 3 give sum 4, squares 2 and error sqrt(2 * 2
// / 1) = 2. An empty side gives the default Difference.
Difference Compare(const Outcomes& one, const Outcomes& other) {
  const std::size_t n = one.size();
  if (n < 2 || other.size() != n) return {};
  double sum = 0;
  for (std::size_t r = 0; r < n; ++r) sum += one[r].logLikelihood - other[r].logLikelihood;
  const double mean = sum / double(n);
  double squares = 0;
  for (std::size_t r = 0; r < n; ++r) {
    const double deviation = one[r].logLikelihood - other[r].logLikelihood - mean;
    squares += deviation * deviation;
  }
  return {static_cast<int>(n), sum, std::sqrt(double(n) * squares / double(n - 1))};
}

std::vector<double> CrossValidate(const FactorTable& table, const Fits& fits,
                                  const StudyOptions& options, StudyReport& report) {
  CrossValidation& cv = report.crossValidation;
  cv.folds = kFolds;
  if (options.userWeights) {  // present, if empty, whenever weights are given
    cv.user = HeldOut{};
    cv.userMinusFixed = Difference{};
  }
  // Race r is in fold r mod kFolds, so with fewer races some folds would hold none.
  if (table.Races() < std::size_t{kFolds}) {
    report.messages.push_back("cross-validation needs at least " + std::to_string(kFolds) +
                              " races");
    return {};
  }
  Outcomes fitted;
  if (fits.fitted.status == FitStatus::kConverged) {
    fitted = FittedOutcomes(table, fits.fitted);
    if (fitted.empty())
      report.messages.push_back(
          "a fold's fit did not settle: no held-out figures for the fitted weights");
  }
  // Filled by the fixed weights alone; stays empty without a fixed scale or when one of their
  // folds fails.
  std::vector<double> chances;
  const Outcomes fixed =
      report.fixed.scale
          ? ScaledOutcomes(table, fits.fixed, DividedWeights(race::kFixedWeights), &chances)
          : Outcomes{};
  cv.fitted = Summed(fitted);
  cv.fixed = Summed(fixed);
  if (options.userWeights && report.user && report.user->scale) {
    const Outcomes user = ScaledOutcomes(table, *fits.user, DividedWeights(*options.userWeights));
    cv.user = Summed(user);
    cv.userMinusFixed = Compare(user, fixed);
  }
  const Difference fittedMinusFixed = Compare(fitted, fixed);
  cv.difference = fittedMinusFixed.difference;
  cv.differenceStandardError = fittedMinusFixed.standardError;
  return chances;
}

}  // namespace korvant::study
