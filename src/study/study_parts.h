#pragma once
// The steps of a study, each filling its part of the report.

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

// Top-pick figures and the factors' impact values, from the ratings as typed;
// called once per kept race, before its ratings become shares.
void CountTopPick(const StudyRace& race, StudyReport& report);
void CountFactors(const StudyRace& race, const float* ratings, StudyReport& report);
void FinishTopPick(TopPick& top);
void FinishCounts(StudyReport& report);

// The fitted weights, and one scale each for the fixed and the user's weights.
struct Fits {
  FactorFit fitted;
  ScaleFit fixed;
  std::optional<ScaleFit> user;
};
Fits FitWeights(const FactorTable& table, const StudyOptions& options, StudyReport& report);

void CrossValidate(const FactorTable& table, const Fits& fits, const StudyOptions& options,
                   StudyReport& report);

// Weights divided by their sum, factor order from 0.
Coefficients DividedWeights(const race::FactorWeights& weights);

}  // namespace korvant::study
