/*
 * Turns scores into chances that sum to 1. The scaled scores and the weighted logs of the blend
 * both end in the same softmax, while the step from horses to interests only adds.
 */
#include "line/win_chances.h"

#include <algorithm>
#include <cmath>

namespace korvant::line {
namespace {

double WeightedLog(double weight, double chance) {
  // Log of 0 is minus infinity, and 0 times that is NaN, which would spread to every chance
  // through the sum.
  return weight == 0 ? 0 : weight * std::log(chance);
}

}  // namespace

std::vector<double> Softmax(std::span<const double> predictors) {
  std::vector<double> chances(predictors.begin(), predictors.end());
  if (chances.empty()) return chances;
  const double top = *std::max_element(chances.begin(), chances.end());
  double sum = 0;
  for (double& x : chances) {
    // The largest exponent becomes 0, so for finite input `sum` is at least 1. Predictors 1000 and
    // 999 become 1 and 0.368, hence chances of about 0.731 and 0.269.
    x = std::exp(x - top);
    sum += x;
  }
  for (double& x : chances) x /= sum;
  return chances;
}

std::vector<double> ModelChances(std::span<const double> scores, double scale) {
  std::vector<double> predictors(scores.begin(), scores.end());
  for (double& x : predictors) x *= scale;
  return Softmax(predictors);
}

std::vector<double> InterestChances(std::span<const double> horseChances,
                                    std::span<const int> interestOf, int interests) {
  std::vector<double> chances(static_cast<std::size_t>(interests), 0.0);
  for (std::size_t i = 0; i < horseChances.size(); ++i)
    chances[static_cast<std::size_t>(interestOf[i])] += horseChances[i];
  return chances;
}

std::vector<double> CombinedChances(std::span<const double> model,
                                    std::span<const double> publicChances, PublicBlend blend) {
  std::vector<double> predictors(model.size());
  for (std::size_t e = 0; e < model.size(); ++e)
    predictors[e] = WeightedLog(blend.alpha, model[e]) + WeightedLog(blend.beta, publicChances[e]);
  return Softmax(predictors);
}

}  // namespace korvant::line
