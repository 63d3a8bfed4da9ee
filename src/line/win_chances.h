#pragma once
// Chances of winning: the model's, from each running horse's weighted score
// and a scale; a betting interest's (horses coupled in an entry run as one);
// the model's combined with the public's; and what a price is worth.

#include <span>
#include <vector>

namespace korvant::line {

// exp(x_i) / sum_j exp(x_j), taken from the largest x down so that no
// exponential overflows. Empty for no horses.
std::vector<double> Softmax(std::span<const double> predictors);

// The model's chances p_i = exp(s u_i) / sum_j exp(s u_j).
std::vector<double> ModelChances(std::span<const double> scores, double scale);

// Each interest's chance, the sum of its horses': interestOf[i] is horse i's
// interest, 0 to interests - 1.
std::vector<double> InterestChances(std::span<const double> horseChances,
                                    std::span<const int> interestOf, int interests);

// How the model and the public are weighed together: c is proportional to
// p^alpha pi^beta.
struct PublicBlend {
  double alpha = 1;
  double beta = 0;
};

// c_e = exp(alpha ln p_e + beta ln pi_e) / sum over the interests; a weight
// of 0 leaves its chance out, even a chance of 0.
std::vector<double> CombinedChances(std::span<const double> model,
                                    std::span<const double> publicChances, PublicBlend blend);

// The odds to 1 at which a bet of chance q breaks even: 1/q - 1.
inline double FairOdds(double chance) {
  return 1 / chance - 1;
}

// What a $1 win bet returns on average beyond its stake: q (o + 1) - 1.
inline double ExpectedReturn(double chance, double odds) {
  return chance * (odds + 1) - 1;
}

}  // namespace korvant::line
