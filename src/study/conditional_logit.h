#pragma once
// The conditional logit model of the winner within each race: horse i of a
// race wins with probability exp(b . x_i) / sum over the race's horses of
// exp(b . x_k), x being the horse's eight shares. Fitted by maximum likelihood
// with Newton's method and step halving; the gradient and Hessian are summed
// race by race.

#include <array>
#include <bitset>
#include <vector>

#include "study/factor_table.h"

namespace korvant::study {

using Coefficients = std::array<double, kFactorCount>;
using FactorSet = std::bitset<kFactorCount>;

inline constexpr int kMaxIterations = 50;
inline constexpr double kMaxConditionNumber = 1e12;

enum class FitStatus {
  kConverged,
  // Still climbing after kMaxIterations, or climbing until the Hessian's
  // condition number passed kMaxConditionNumber: the data separate the winners.
  kSeparated,
  // The condition number is above kMaxConditionNumber where the fit starts:
  // some factors move together.
  kCollinear,
};

inline constexpr int kNoFactor = -1;

struct FactorFit {
  FitStatus status = FitStatus::kConverged;
  // The factors that vary within some race and copy no earlier factor; the
  // others stay 0.
  FactorSet fitted;
  // sameAs[k] = j: factor k's shares are factor j's (j < k) for every horse of
  // every race, so k is left out and j carries their weight; else kNoFactor.
  std::array<int, kFactorCount> sameAs{kNoFactor, kNoFactor, kNoFactor, kNoFactor,
                                       kNoFactor, kNoFactor, kNoFactor, kNoFactor};
  // With kSeparated: the fitted factors that rate every winner at least as
  // high as every other horse of its race (the ones that pick them without fail).
  FactorSet separating;
  Coefficients coefficients{};
  Coefficients standardErrors{};
  double sum = 0;  // of the fitted coefficients, and its standard error
  double sumStandardError = 0;
  double logLikelihood = 0;
  double conditionNumber = 0;
  FactorSet movingTogether;  // with kCollinear: the factors of the flattest direction
  int iterations = 0;        // Newton steps taken
};

struct ScaleFit {
  FitStatus status = FitStatus::kConverged;
  bool varies = true;  // false: the weighted score is the same for every horse of every race
  double scale = 0;
  double standardError = 0;
  double logLikelihood = 0;
  int iterations = 0;
};

// The linear predictor b . x of one horse's kFactorCount shares, computed as
// every fit here computes it.
double LinearPredictor(const Coefficients& b, const float* shares);

// Fits one coefficient per factor over the selected races, starting at
// `start`, in at most `maxIterations` Newton steps.
FactorFit FitFactors(const FactorTable& table, RaceSelection races, const Coefficients& start = {},
                     int maxIterations = kMaxIterations);

// Fits the one scale s of P(i) proportional to exp(s * sum_j direction_j x_ij).
ScaleFit FitScale(const FactorTable& table, RaceSelection races, const Coefficients& direction,
                  double start = 0);

// How coefficients do on races they were not fitted on: each selected race's
// log-likelihood of its winner, and the share of the winner in the horses
// with the highest predicted chance (1/k for a tie of k). `outcomes` holds
// one entry per race of the table; only the selected races' are written.
struct RaceOutcome {
  double logLikelihood = 0;
  double topPickWin = 0;
};
void ScoreRaces(const FactorTable& table, RaceSelection races, const Coefficients& coefficients,
                std::vector<RaceOutcome>& outcomes);

}  // namespace korvant::study
