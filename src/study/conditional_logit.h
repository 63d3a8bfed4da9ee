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

struct PublicTable;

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

// The winner's conditional logit among the betting interests of the priced
// races on ln p and ln pi: interest e wins with a chance proportional to
// exp(alpha ln p_e + beta ln pi_e), p_e the sum of its horses' chances
// exp(s u) / sum exp(s u), u the score of fixed weights. The standard errors
// take s as known.
struct BlendFit {
  FitStatus status = FitStatus::kConverged;
  bool varies = true;  // false: ln p or ln pi is alike within every race
  double alpha = 0, alphaStandardError = 0;
  double beta = 0, betaStandardError = 0;
  double logLikelihood = 0;
  int iterations = 0;
};

// Fits one coefficient per factor over the selected races, starting at
// `start`, in at most `maxIterations` Newton steps.
FactorFit FitFactors(const FactorTable& table, RaceSelection races, const Coefficients& start = {},
                     int maxIterations = kMaxIterations);

// Fits the one scale s of P(i) proportional to exp(s * sum_j direction_j x_ij).
ScaleFit FitScale(const FactorTable& table, RaceSelection races, const Coefficients& direction,
                  double start = 0);

// Fits alpha and beta over the selected races that `prices` prices, p from
// the weights `direction` (on the shares) at scale `scale`.
BlendFit FitBlend(const FactorTable& table, const PublicTable& prices, RaceSelection races,
                  const Coefficients& direction, double scale, std::array<double, 2> start = {});

// A horse's score under the weights `direction`: u = sum_j direction_j x_j.
double Score(const FactorTable& table, std::size_t race, int horse, const Coefficients& direction);

// ln of interest e's strength under the weights `direction` at `scale`: ln of
// the sum over its horses of exp(scale u). It is ln p_e but for a term that
// every interest of the race shares.
double LogStrength(const FactorTable& table, const PublicTable& prices, std::size_t race, int e,
                   const Coefficients& direction, double scale);

// How coefficients do on races they were not fitted on: each selected race's
// log-likelihood of its winner, and the share of the winner in the horses
// with the highest predicted chance (1/k for a tie of k). `outcomes` holds
// one entry per race of the table; only the selected races' are written.
// With `chances`, one entry per horse of the table (as its shares are laid
// out), each selected horse's predicted chance is written there too.
struct RaceOutcome {
  double logLikelihood = 0;
  double topPickWin = 0;
};
void ScoreRaces(const FactorTable& table, RaceSelection races, const Coefficients& coefficients,
                std::vector<RaceOutcome>& outcomes, std::vector<double>* chances = nullptr);

}  // namespace korvant::study
