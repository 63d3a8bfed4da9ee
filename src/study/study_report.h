#pragma once
// Every figure of a study, as numbers; the text and JSON reports only lay
// them out. An optional without a value is a figure the races cannot give.

#include <array>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "study/study_races.h"

namespace korvant::study {

struct LeftOut {
  int oneRunner = 0;                    // a single running horse
  int negativeFactorTotal = 0;          // normalising would reverse the factor
  int editedAfterResult = 0;            // perhaps typed with hindsight
  std::vector<std::int64_t> editedIds;  // those races, in ID order
};

// A rate of hits over races, with its 95% Wilson interval and the rate
// expected by chance.
struct Rate {
  int races = 0;
  double hits = 0;
  double expectedHits = 0;  // by chance: the sum over the races of places / horses
  std::optional<double> rate, low, high, chance;
};

struct TopPick {
  Rate win, first2, first3;
  int racesWithPayoff = 0;
  double payoffsCollected = 0;
  std::optional<double> roi;  // (payoffs collected - stakes) / stakes on a $2 win bet
};

struct FactorFigures {
  int topRated = 0;            // races where the factor's ratings differ
  double topRatedWinners = 0;  // wins of the horses rated highest, 1/k each for a tie of k
  double expectedWinners = 0;  // the sum of 1/n over the same races
  std::optional<double> winRate, impactValue;
};

struct FittedWeights {
  std::array<std::optional<double>, kFactorCount> weights, standardErrors;
  // A factor left out as a copy of another: that other factor, whose weight
  // stands for both (its own weight has no value).
  std::array<std::optional<int>, kFactorCount> sameAs;
  std::optional<std::array<std::optional<double>, kFactorCount>> weightsSum71;
  std::optional<double> sum, sumStandardError;
  std::optional<double> logLikelihood;
  int iterations = 0;
};

struct ScaledWeights {
  std::optional<double> scale, standardError, logLikelihood;
};

struct HeldOut {
  std::optional<double> logLikelihood, winRate;
};

struct CrossValidation {
  int folds = 10;
  HeldOut fixed, fitted;
  std::optional<HeldOut> user;
  std::optional<double> difference, differenceStandardError;  // fitted minus fixed
};

struct StudyReport {
  int races = 0;     // with a winner, not left out
  int starters = 0;  // their running horses
  LeftOut leftOut;
  int tiesAtTop = 0;
  std::vector<std::string> messages;
  TopPick topPick;
  std::array<FactorFigures, kFactorCount> factors;
  FittedWeights fitted;
  ScaledWeights fixed;
  std::optional<ScaledWeights> user;
  std::optional<race::FactorWeights> userWeights;
  CrossValidation crossValidation;
};

// Which races were left out for being changed after their result, and how
// to bring them back into the study.
std::string BringBackEdited(const LeftOut& left);

// The card's column name of each factor, in factor order.
inline constexpr std::array<const char*, kFactorCount> kFactorNames{
    "stretch_drive", "last_3_races",     "class",  "money_won",
    "last_raced",    "expert_selection", "jockey", "age"};

inline constexpr int kFewRaces = 100;  // below this many races the figures are too few to trust

struct StudyOptions {
  std::optional<race::FactorWeights> userWeights;  // factors 1 to 8, their sum above 0
};

// The whole study of `races` (taken over, so that its memory can be reused).
StudyReport RunStudy(StudyRaces races, const StudyOptions& options = {});

}  // namespace korvant::study
