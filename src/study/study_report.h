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

// The return of a $2 win bet on one horse a race, race by race.
struct Returns {
  int races = 0;  // with every winner's payoff recorded
  double collected = 0;
  double squares = 0;         // the sum of each race's (return per dollar)^2
  std::optional<double> roi;  // (payoffs collected - stakes) / stakes
  // roi +- 1.96 standard errors of the races' returns (n - 1)
  std::optional<double> roiLow, roiHigh;
};

struct TopPick {
  Rate win, first2, first3;
  Returns returns;
};

// The horse the fixed ranking puts at `rank` (1 to 3), over the races with
// that many running horses.
struct RankFigures {
  int rank = 0;
  Rate win;
  Returns returns;
};

struct FactorFigures {
  int topRated = 0;            // races where the factor's ratings differ
  double topRatedWinners = 0;  // wins of the horses rated highest, 1/k each for a tie of k
  double expectedWinners = 0;  // the sum of 1/n over the same races
  // Race by race sums for the impact value's interval: wins^2, expected^2, wins * expected.
  double winSquares = 0, expectedSquares = 0, winsByExpected = 0;
  std::optional<double> winRate, impactValue;
  std::optional<double> impactValueLow, impactValueHigh;  // 95%, by the delta method
};

struct FittedWeights {
  std::array<std::optional<double>, kFactorCount> weights, standardErrors;
  // A factor left out as a copy of another: that other factor, whose weight
  // stands for both (its own weight has no value).
  std::array<std::optional<int>, kFactorCount> sameAs;
  std::optional<std::array<std::optional<double>, kFactorCount>> weightsSum71;
  std::optional<double> sum, sumStandardError;
  std::optional<double> logLikelihood, pseudoR2;
  int iterations = 0;
};

struct ScaledWeights {
  std::optional<double> scale, standardError, logLikelihood, pseudoR2;
};

// What picking a runner at random scores on the studied races.
struct Baseline {
  std::optional<double> chanceLogLikelihood;  // the sum of ln(1/n)
};

// The public's chances from the odds, over the studied races whose every
// running horse has odds.
struct PublicFigures {
  int races = 0;
  std::optional<double> chanceLogLikelihood, logLikelihood, pseudoR2;
};

// The winner's conditional logit on ln p (the fixed weights' chances) and on
// ln pi (the public's), over the races of PublicFigures.
struct CombinedFit {
  std::optional<double> alpha, alphaStandardError, beta, betaStandardError;
  std::optional<double> logLikelihood, pseudoR2;
};

struct HeldOut {
  std::optional<double> logLikelihood, winRate;
};

// One contender's held-out log-likelihood minus another's, summed over the
// races both were scored on, with its standard error by race (n - 1).
struct Difference {
  int races = 0;
  std::optional<double> difference, standardError;
};

struct CrossValidation {
  int folds = 10;
  HeldOut fixed, fitted;
  std::optional<HeldOut> user;
  std::optional<double> difference, differenceStandardError;  // fitted minus fixed
  std::optional<Difference> userMinusFixed;                   // with weights given
  std::optional<HeldOut> publicOdds, combined;
  std::optional<Difference> combinedMinusPublic;
};

// Horses whose held-out chance lies in [from, to) (the last band closed).
struct CalibrationBand {
  double from = 0, to = 0;
  int horses = 0;
  double expectedWins = 0;  // the sum of the chances
  double variance = 0;      // the sum of q (1 - q)
  double wins = 0;          // a dead heat's k winners 1/k each
  // expectedWins +- 3.29 sqrt(variance): 99.9% each
  std::optional<double> winsLow, winsHigh;
};

inline constexpr std::array<double, 9> kCalibrationEdges{0,    0.05, 0.10, 0.15, 0.20,
                                                         0.30, 0.40, 0.60, 1};

struct Calibration {
  std::vector<CalibrationBand> bands;
  int combinedRaces = 0;  // races whose chances are the combined model's, the others the fixed's
  // The sum over the bands with horses of (wins - expected)^2 / variance,
  // against a chi-square on (those bands - 1) degrees of freedom.
  std::optional<double> chiSquare, pValue;
  int degreesOfFreedom = 0;
};

// Held out: a flat $2 on every horse whose chance beats its odds.
struct OverlayBets {
  int bets = 0, races = 0;
  std::optional<double> roi, roiLow, roiHigh;
};

// Held out: the line's Kelly stakes at a quarter of full Kelly.
struct KellyBets {
  int races = 0;
  std::optional<double> meanLogGrowth, meanLogGrowthLow, meanLogGrowthHigh, roi;
};

// One contender against another in a sentence: beats or trails when the
// difference passes twice its standard error.
struct Verdict {
  std::string subject, other;  // "the fitted weights", "the fixed weights"
  std::string measure;         // "in held-out log-likelihood"
  int races = 0;
  double difference = 0, standardError = 0;
  int decimals = 2;
};

struct Verdicts {
  std::optional<Verdict> fittedVsFixed, userVsFixed, combinedVsPublic, overlayVsZero;
};

struct StudyReport {
  int races = 0;     // with a winner, not left out
  int starters = 0;  // their running horses
  LeftOut leftOut;
  int tiesAtTop = 0;
  std::optional<std::string> fewRaces;  // the small-sample warning, said before anything else
  std::vector<std::string> messages;
  Verdicts verdicts;
  TopPick topPick;
  std::array<RankFigures, kPlacesUsed> byRank;
  std::array<FactorFigures, kFactorCount> factors;
  Baseline baseline;
  FittedWeights fitted;
  ScaledWeights fixed;
  std::optional<ScaledWeights> user;
  std::optional<race::FactorWeights> userWeights;
  std::optional<PublicFigures> publicOdds;
  std::optional<CombinedFit> combined;
  CrossValidation crossValidation;
  Calibration calibration;
  std::optional<OverlayBets> overlayBets;
  std::optional<KellyBets> kellyBets;
};

// The verdict in one sentence: "X beats Y by d +- se MEASURE", "X trails Y
// by ...", or "X and Y cannot be told apart on N races".
std::string VerdictSentence(const Verdict& verdict);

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
