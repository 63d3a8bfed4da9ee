#pragma once
// The steps of a study, each filling its part of the report.

#include <functional>

#include "study/conditional_logit.h"
#include "study/factor_table.h"
#include "study/study_report.h"

namespace korvant::study {

// The races kept, in ID order, with their shares; the others counted in
// report.leftOut.
struct KeptRaces {
  std::vector<StudyRace> races;
  FactorTable table;
};
KeptRaces KeepRaces(StudyRaces&& input, StudyReport& report);

// Top-pick and by-rank figures and the factors' impact values, from the
// ratings as typed; called once per kept race, before its ratings become shares.
void CountTopPick(const StudyRace& race, StudyReport& report);
void CountFactors(const StudyRace& race, const float* ratings, StudyReport& report);
void FinishTopPick(StudyReport& report);
void FinishCounts(StudyReport& report);

// The fitted weights, and one scale each for the fixed and the user's weights.
struct Fits {
  FactorFit fitted;
  ScaleFit fixed;
  std::optional<ScaleFit> user;
};
Fits FitWeights(const FactorTable& table, const StudyOptions& options, StudyReport& report);

inline constexpr int kFolds = 10;  // race r is held out in fold r mod kFolds

// Runs work(fold) for every fold, the folds shared out over the machine's
// cores; each fold writes only its own races.
void ForEachFold(const std::function<void(int)>& work);

// One contender's held-out outcomes, race by race; empty when some fold's fit
// failed.
using Outcomes = std::vector<RaceOutcome>;

// The outcomes' summed log-likelihood and mean top-pick win.
HeldOut Summed(const Outcomes& outcomes);

// The summed difference of `one` over `other` and its standard error: sqrt(n)
// times the standard deviation of the race-by-race differences.
Difference Compare(const Outcomes& one, const Outcomes& other);

// The held-out figures of every contender; returns each horse's held-out
// chance under the fixed weights (as the table lays out its horses), empty
// when they have none.
std::vector<double> CrossValidate(const FactorTable& table, const Fits& fits,
                                  const StudyOptions& options, StudyReport& report);

// The sum of ln(1/n) over the selected races: the log-likelihood of picking
// a running horse at random.
double ChanceLogLikelihood(const FactorTable& table, RaceSelection races = {});

// McFadden's pseudo R^2, 1 - LL / LL_chance.
std::optional<double> PseudoR2(const std::optional<double>& logLikelihood, double chance);

// The bands of held-out chances, `chances` laid out as CrossValidate gives
// them; `combinedRaces` says how many races' chances are the combined model's.
Calibration Calibrate(const FactorTable& table, const std::vector<double>& chances,
                      int combinedRaces = 0);

// The verdicts of the contenders the report holds, each in its place.
void JudgeContenders(StudyReport& report);

inline constexpr double kZ95 = 1.959963984540054;  // the normal quantile of 97.5%

// Weights divided by their sum, factor order from 0.
Coefficients DividedWeights(const race::FactorWeights& weights);

}  // namespace korvant::study
