/*
 * Fits coefficients b so that a horse's chance is proportional to exp(b . c) within its race, c
 * being its covariates, and scores races with coefficients already fitted. The fits share one path
 * and differ in the table and covariates they hand it: covariates that never vary within a race
 * are dropped first, then Newton's method repeats a pass over the selected races, a linear solve
 * and a step shortened until the likelihood does not fall. The public functions copy the result
 * into their own structs. Nothing is kept between calls.
 */
#include "study/conditional_logit.h"

#include <Eigen/Core>
#include <algorithm>
#include <bit>
#include <cmath>

#include "study/dense_algebra.h"
#include "study/public_table.h"

namespace korvant::study {
namespace {

// The last length tried is 2^-39, about 2e-12 of the full Newton step.
constexpr int kMaxHalvings = 40;
// Stop when the Newton step's predicted gain is this small beside the
// log-likelihood: the coefficients are then within about 1e-7 standard errors.
constexpr double kDecrementTolerance = 1e-20;
// A step that loses no more than this (relative) is rounding, not a worse fit.
constexpr double kRoundingSlack = 1e-13;

template <int P>
using Vector = Eigen::Matrix<double, P, 1>;
template <int P>
using Matrix = Eigen::Matrix<double, P, P>;

// The log-likelihood, its gradient and the information matrix (minus the
// Hessian) at one point.
template <int P>
struct Totals {
  double logLikelihood = 0;
  Vector<P> gradient = Vector<P>::Zero();
  Matrix<P> information = Matrix<P>::Zero();
};

// The covariates of a fit: each factor on its own.
struct EachFactor {
  static constexpr int kSize = kFactorCount;
  Vector<kSize> operator()(const float* x) const {
    return Eigen::Map<const Eigen::Matrix<float, kSize, 1>>(x).cast<double>();
  }
  // Shares lie horse by horse, kFactorCount floats each, so horse 2 begins 2 * kFactorCount floats
  // after the race's first.
  Vector<kSize> operator()(const FactorTable& table, std::size_t race, int horse) const {
    return (*this)(table.Shares(race) + std::size_t(horse) * kFactorCount);
  }
};

// The one covariate of a scale fit: the score of fixed weights.
struct WeightedScore {
  static constexpr int kSize = 1;
  Vector<kFactorCount> direction;
  Vector<kSize> operator()(const float* x) const {
    return Vector<1>(direction.dot(EachFactor{}(x)));
  }
  Vector<kSize> operator()(const FactorTable& table, std::size_t race, int horse) const {
    return (*this)(table.Shares(race) + std::size_t(horse) * kFactorCount);
  }
};

// A fit chooses among a race's horses; the public's blend among its betting
// interests. A winner weighs 1/k after a dead heat of k.
int Alternatives(const FactorTable& table, std::size_t race) {
  return table.Horses(race);
}
double WinWeight(const FactorTable& table, std::size_t race, int horse) {
  const std::uint16_t winners = table.winners[race];
  return Won(winners, horse) ? 1.0 / WinnerCount(winners) : 0.0;
}

// The priced races as a blend sees them: each race's betting interests.
struct PricedRaces {
  // Only references are held, so both tables must outlive this view, and a race index must mean
  // the same race in both.
  const FactorTable& factors;
  const PublicTable& prices;
  std::size_t Races() const { return factors.Races(); }
};
int Alternatives(const PricedRaces& table, std::size_t race) {
  return table.prices.Interests(race);
}
double WinWeight(const PricedRaces& table, std::size_t race, int e) {
  return WinShare(table.factors, table.prices, race, e);
}

// ln sum over the horses of exp(scale u), u each horse's score.
double LogStrengthOf(const PricedRaces& table, std::size_t race, int e, const WeightedScore& score,
                     double scale) {
  // One bit per horse of the race: 0b0100 alone is horse 2, which countr_zero gives directly.
  // Several bits mean several horses under one interest, whose strengths add up.
  std::uint16_t horses = table.prices.Interest(race, e).horses;
  if (std::has_single_bit(horses))  // a horse alone, as most run
    return scale * score(table.factors, race, std::countr_zero(horses))(0);
  std::array<double, kMostRunners> x{};
  int members = 0;
  double top = -INFINITY;
  for (int i = 0; horses != 0; ++i, horses >>= 1) {
    if ((horses & 1u) == 0) continue;
    x[members] = scale * score(table.factors, race, i)(0);
    top = std::max(top, x[members++]);
  }
  if (members == 1) return top;
  // The largest exponent is taken out first, so that every exp is at most 1 and cannot overflow.
  // Two members at 1000 each give 1000 + ln 2, though exp(1000) itself is past a double's range.
  double sum = 0;
  for (int k = 0; k < members; ++k) sum += std::exp(x[k] - top);
  return top + std::log(sum);
}

// The two covariates of a blend: ln p (up to the race's term) and ln pi.
struct ModelAndPublic {
  static constexpr int kSize = 2;
  WeightedScore score;
  double scale = 0;
  Vector<kSize> operator()(const PricedRaces& table, std::size_t race, int e) const {
    // The order fixes the meaning of the fitted slots: FitBlend reads slot 0 as alpha and slot 1
    // as beta.
    return {LogStrengthOf(table, race, e, score, scale), table.prices.LogPublic(race, e)};
  }
};

// Adds one race's part to the totals at coefficients b.
template <class Table, class Covariates, int P = Covariates::kSize>
void AddRace(const Table& table, std::size_t race, const Covariates& covariates,
             const Vector<Covariates::kSize>& b, Totals<P>& totals) {
  // The arrays below have room for kMostRunners, so a race may not have more alternatives than
  // that.
  const int horses = Alternatives(table, race);
  std::array<Vector<P>, kMostRunners> c;
  std::array<double, kMostRunners> eta{};
  double top = -INFINITY;
  for (int i = 0; i < horses; ++i) {
    c[i] = covariates(table, race, i);
    eta[i] = b.dot(c[i]);
    top = std::max(top, eta[i]);
  }
  double sum = 0;
  Vector<P> first = Vector<P>::Zero();
  Matrix<P> second = Matrix<P>::Zero();
  for (int i = 0; i < horses; ++i) {
    // Strengths are relative to the race's best, which gets 1. With eta ln 3 and 0 the weights are
    // 1 and 1/3, the sum 4/3 and the chances 3/4 and 1/4. If the first wins alone, the race adds
    // ln 3 - ln 3 - ln(4/3) = ln(3/4) to the log-likelihood.
    const double weight = std::exp(eta[i] - top);
    sum += weight;
    first.noalias() += weight * c[i];
    second.noalias() += (weight * c[i]) * c[i].transpose();
  }
  // The mean of the covariates under the model's chances. The gradient is what the winners had
  // minus this mean, so it is zero where the model expects just what won.
  const Vector<P> mean = first / sum;
  double winning = 0;  // the winners' linear predictors, weighted
  Vector<P> won = Vector<P>::Zero();
  for (int i = 0; i < horses; ++i) {
    const double weight = WinWeight(table, race, i);
    if (weight == 0) continue;
    winning += weight * eta[i];
    won += weight * c[i];
  }
  totals.logLikelihood += winning - top - std::log(sum);
  totals.gradient += won - mean;
  // The mean square less the squared mean is the covariance of the covariates under the model's
  // chances. It has no negative eigenvalue beyond rounding, so the log-likelihood is concave and a
  // top that Newton's method finds is the highest.
  totals.information.noalias() += second / sum;
  totals.information.noalias() -= mean * mean.transpose();
}

// A full pass over the selected races for each point tried, so every halving in StepUphill costs
// as much as a first evaluation.
template <class Table, class Covariates, int P = Covariates::kSize>
Totals<P> Evaluate(const Table& table, RaceSelection races, const Covariates& covariates,
                   const Vector<Covariates::kSize>& b) {
  Totals<P> totals;
  for (std::size_t r = 0; r < table.Races(); ++r) {
    if (races.Takes(r)) AddRace(table, r, covariates, b, totals);
  }
  return totals;
}

// The covariates that differ between the horses of at least one selected race.
template <class Table, class Covariates, int P = Covariates::kSize>
std::bitset<P> VaryingCovariates(const Table& table, RaceSelection races,
                                 const Covariates& covariates) {
  // A covariate equal for all horses of a race adds the same amount to each eta and cancels out of
  // the chances. If that holds in every selected race, its row of the information matrix is zero
  // and the Newton step could not be solved, so it must be left out.
  std::bitset<P> varies;
  for (std::size_t r = 0; r < table.Races() && !varies.all(); ++r) {
    if (!races.Takes(r)) continue;
    // Comparing with horse 0 is enough: if none differs from it, none differ from each other.
    const Vector<P> first = covariates(table, r, 0);
    for (int i = 1; i < Alternatives(table, r); ++i) {
      const Vector<P> other = covariates(table, r, i);
      for (int k = 0; k < P; ++k) varies[k] = varies[k] || other[k] != first[k];
    }
  }
  return varies;
}

// Newton's method restricted to the varying covariates `kept`.
template <int P>
struct NewtonResult {
  FitStatus status = FitStatus::kConverged;
  Vector<P> b = Vector<P>::Zero();
  Matrix<P> covariance = Matrix<P>::Zero();  // of the kept covariates, zero elsewhere
  double logLikelihood = 0;
  double conditionNumber = 0;
  // The spectrum's flattest vector spread back over all P slots, zero for covariates that were not
  // kept.
  Vector<P> flattest = Vector<P>::Zero();
  int iterations = 0;
};

// Rows and columns of the kept covariates only, in their order: with kept {0, 2}, block(0, 1) is
// m(0, 2).
template <int P>
Eigen::MatrixXd KeptBlock(const Matrix<P>& m, const std::vector<int>& kept) {
  Eigen::MatrixXd block(kept.size(), kept.size());
  for (std::size_t a = 0; a < kept.size(); ++a)
    for (std::size_t c = 0; c < kept.size(); ++c) block(a, c) = m(kept[a], kept[c]);
  return block;
}

template <int P>
void Inspect(const Matrix<P>& information, const std::vector<int>& kept, NewtonResult<P>& out) {
  const Spectrum spectrum = SymmetricSpectrum(KeptBlock(information, kept));
  // A smallest value of zero, or below it through rounding, gives infinity, so that a singular
  // matrix also exceeds the limit the callers test against.
  out.conditionNumber = spectrum.smallest > 0 ? spectrum.largest / spectrum.smallest : INFINITY;
  out.flattest.setZero();
  for (std::size_t a = 0; a < kept.size(); ++a) out.flattest(kept[a]) = spectrum.flattest(a);
}

// Solves information * step = gradient. The information is minus the Hessian, so the step is added
// to b to go uphill. With one covariate, gradient 0.5 and information 2, the step is 0.25.
template <int P>
Vector<P> NewtonStep(const Totals<P>& totals, const std::vector<int>& kept) {
  Eigen::VectorXd gradient(kept.size());
  for (std::size_t a = 0; a < kept.size(); ++a) gradient(a) = totals.gradient(kept[a]);
  const Eigen::VectorXd step = SolveSymmetric(KeptBlock(totals.information, kept), gradient);
  Vector<P> full = Vector<P>::Zero();
  for (std::size_t a = 0; a < kept.size(); ++a) full(kept[a]) = step(a);
  return full;
}

// The inverse of the information at the final point estimates the coefficients' covariance; the
// roots of its diagonal become the standard errors. Slots of covariates not kept stay zero.
template <int P>
void Finish(const Totals<P>& totals, const std::vector<int>& kept, NewtonResult<P>& out) {
  out.logLikelihood = totals.logLikelihood;
  if (kept.empty()) return;
  const Eigen::MatrixXd inverse = InverseSymmetric(KeptBlock(totals.information, kept));
  for (std::size_t a = 0; a < kept.size(); ++a)
    for (std::size_t c = 0; c < kept.size(); ++c) out.covariance(kept[a], kept[c]) = inverse(a, c);
}

// The longest step along `step`, halving from the full Newton step, that
// loses nothing beyond rounding; false when none does.
template <class Table, class Covariates, int P = Covariates::kSize>
bool StepUphill(const Table& table, RaceSelection races, const Covariates& covariates,
                const Vector<Covariates::kSize>& step, Vector<P>& b, Totals<P>& totals) {
  // Close to the top the true gain is smaller than the rounding of the sum and may show as a tiny
  // loss. At a log-likelihood of -1000 a loss up to 1e-10 is let through.
  const double slack = kRoundingSlack * std::abs(totals.logLikelihood);
  double length = 1;
  for (int halvings = 0; halvings < kMaxHalvings; ++halvings, length /= 2) {
    const Vector<P> next = b + length * step;
    Totals<P> there = Evaluate(table, races, covariates, next);
    // b and totals change together, so the next Newton step uses the gradient at the new b without
    // another pass. When no length passes, both are left as they were. A NaN likelihood fails this
    // test and the step is halved again.
    if (there.logLikelihood >= totals.logLikelihood - slack) {
      b = next;
      totals = there;
      return true;
    }
  }
  return false;
}

template <std::size_t P>
std::vector<int> KeptCovariates(const std::bitset<P>& varies) {
  std::vector<int> kept;
  for (std::size_t k = 0; k < P; ++k)
    if (varies[k]) kept.push_back(static_cast<int>(k));
  return kept;
}

// Newton's method over the covariates that vary; the others stay 0.
template <class Table, class Covariates, int P = Covariates::kSize>
NewtonResult<P> Newton(const Table& table, RaceSelection races, const Covariates& covariates,
                       const std::bitset<Covariates::kSize>& varies, Vector<Covariates::kSize> b,
                       int maxIterations) {
  const std::vector<int> kept = KeptCovariates(varies);
  // A start value left in a dropped slot would come back as if it had been fitted. For a copied
  // factor it would also still move the chances, taking effect away from the factor it copies.
  for (int k = 0; k < P; ++k)
    if (!varies[k]) b(k) = 0;
  NewtonResult<P> out;
  Totals<P> totals = Evaluate(table, races, covariates, b);
  out.b = b;
  out.logLikelihood = totals.logLikelihood;
  // Nothing varies: the result is converged, with every coefficient 0 and the likelihood at that
  // point.
  if (kept.empty()) return out;
  Inspect(totals.information, kept, out);
  // Tested before any step, since a nearly singular matrix gives no usable direction. The
  // coefficients returned are then the start values and the covariance is zero.
  if (out.conditionNumber > kMaxConditionNumber) {
    out.status = FitStatus::kCollinear;
    return out;
  }
  // Assumed until the loop shows otherwise, so running out of iterations also ends as kSeparated.
  out.status = FitStatus::kSeparated;
  // The round that finds the top is not counted: a start already there reports 0 iterations.
  for (; out.iterations < maxIterations; ++out.iterations) {
    const Vector<P> step = NewtonStep(totals, kept);
    // Twice the gain that the quadratic model predicts for the full step. With gradient 0.5 and
    // step 0.25 it is 0.125, for a predicted gain of 0.0625.
    const double decrement = totals.gradient.dot(step);
    if (!(decrement > kDecrementTolerance * std::abs(totals.logLikelihood))) {
      out.status = FitStatus::kConverged;
      break;
    }
    if (!StepUphill(table, races, covariates, step, b, totals)) {
      // Nothing gains: the top, within rounding, when the predicted gain is
      // that small too.
      if (decrement <= 1e-10 * (1 + std::abs(totals.logLikelihood)))
        out.status = FitStatus::kConverged;
      break;
    }
  }
  out.b = b;
  Finish(totals, kept, out);
  // Overwrites the condition number and flattest vector taken at the start with those at the final
  // b, which the test below needs.
  Inspect(totals.information, kept, out);
  // Sound where it started, flat where it stopped: the coefficients ran off.
  if (out.status == FitStatus::kConverged && out.conditionNumber > kMaxConditionNumber)
    out.status = FitStatus::kSeparated;
  return out;
}

// For each factor that copies an earlier one in every horse of every
// selected race, that earlier factor. A pair is given up at its first
// difference, so ordinary races cost a race or two.
std::array<int, kFactorCount> SameShares(const FactorTable& table, RaceSelection races,
                                         const FactorSet& varies) {
  // Pairs begin as alike when both factors vary, and one difference clears them for good. Shares
  // are compared exactly, so a factor that is only nearly a copy stays in and is left to the
  // condition number.
  std::bitset<kFactorCount * kFactorCount> alike;  // bit j * kFactorCount + k, j < k
  for (int j = 0; j < kFactorCount; ++j)
    for (int k = j + 1; k < kFactorCount; ++k) alike[j * kFactorCount + k] = varies[j] && varies[k];
  for (std::size_t r = 0; r < table.Races() && alike.any(); ++r) {
    if (!races.Takes(r)) continue;
    for (int i = 0; i < table.Horses(r); ++i) {
      const float* x = table.Shares(r) + std::size_t(i) * kFactorCount;
      for (int j = 0; j < kFactorCount; ++j)
        for (int k = j + 1; k < kFactorCount; ++k)
          if (x[j] != x[k]) alike[j * kFactorCount + k] = false;
    }
  }
  // A copy points to a factor that is not itself a copy. If 0, 1 and 2 are all alike, 1 and 2 both
  // name 0, so exactly one of the group is fitted.
  std::array<int, kFactorCount> sameAs;
  sameAs.fill(kNoFactor);
  for (int k = 0; k < kFactorCount; ++k)
    for (int j = 0; j < k && sameAs[k] == kNoFactor; ++j)
      if (alike[j * kFactorCount + k] && sameAs[j] == kNoFactor) sameAs[k] = j;
  return sameAs;
}

// The factors of `fitted` whose share of every winner is at least every
// other horse's share in its race.
FactorSet PickingEveryWinner(const FactorTable& table, RaceSelection races, FactorSet fitted) {
  // In a race with one winner, raising the coefficient of such a factor can never lower the
  // likelihood, so its best value may lie at infinity. Ties count as picking the winner: 0.30
  // against 0.30 keeps the factor, 0.30 against 0.31 clears it. In a dead heat the lowest winner
  // must pass.
  for (std::size_t r = 0; r < table.Races() && fitted.any(); ++r) {
    if (!races.Takes(r)) continue;
    const std::uint16_t winners = table.winners[r];
    for (int j = 0; j < kFactorCount; ++j) {
      float lowestWinner = INFINITY, highestOther = -INFINITY;
      for (int i = 0; i < table.Horses(r); ++i) {
        const float x = table.Shares(r)[std::size_t(i) * kFactorCount + std::size_t(j)];
        if (Won(winners, i))
          lowestWinner = std::min(lowestWinner, x);
        else
          highestOther = std::max(highestOther, x);
      }
      if (lowestWinner < highestOther) fitted[j] = false;
    }
  }
  return fitted;
}

// An infinite condition number becomes 0, so a 0 beside kCollinear means that no finite ratio
// exists, not that the matrix is well conditioned.
double Clean(double value) {
  return std::isfinite(value) ? value : 0.0;
}

}  // namespace

// Only differences between horses of one race have meaning, as a constant added to all of them
// leaves the chances unchanged. shares must point to kFactorCount floats.
double LinearPredictor(const Coefficients& b, const float* shares) {
  return Eigen::Map<const Vector<kFactorCount>>(b.data()).dot(EachFactor{}(shares));
}

FactorFit FitFactors(const FactorTable& table, RaceSelection races, const Coefficients& start,
                     int maxIterations) {
  const EachFactor covariates;
  std::bitset<kFactorCount> varies = VaryingCovariates(table, races, covariates);
  // Copies are looked for among the varying factors and then dropped from varies, as two equal
  // columns would make the information matrix singular.
  const std::array<int, kFactorCount> sameAs = SameShares(table, races, varies);
  for (int k = 0; k < kFactorCount; ++k)
    if (sameAs[k] != kNoFactor) varies[k] = false;
  const NewtonResult<kFactorCount> newton =
      Newton(table, races, covariates, varies, Eigen::Map<const Vector<kFactorCount>>(start.data()),
             maxIterations);
  FactorFit fit;
  fit.status = newton.status;
  fit.fitted = varies;
  fit.sameAs = sameAs;
  if (fit.status == FitStatus::kSeparated)
    fit.separating = PickingEveryWinner(table, races, varies);
  fit.logLikelihood = newton.logLikelihood;
  fit.conditionNumber = newton.conditionNumber;
  fit.iterations = newton.iterations;
  const Vector<kFactorCount> ones = Vector<kFactorCount>::Ones();
  for (int j = 0; j < kFactorCount; ++j) {
    fit.coefficients[j] = newton.b(j);
    fit.standardErrors[j] = std::sqrt(std::max(0.0, newton.covariance(j, j)));
    if (varies[j]) fit.sum += newton.b(j);
  }
  // The variance of a sum counts the covariances too, so the standard errors cannot simply be
  // added. Variances 4 and 4 with covariance -3 give 4 + 4 - 6 = 2, a standard error of about
  // 1.41.
  fit.sumStandardError = std::sqrt(std::max(0.0, ones.dot(newton.covariance * ones)));
  // A factor is marked when its part of the flattest vector is at least a fifth of the largest.
  // With (0.7, -0.7, 0.1) the bar is 0.14, so the first two are marked and the third is not.
  const double largest = newton.flattest.cwiseAbs().maxCoeff();
  for (int j = 0; j < kFactorCount; ++j)
    fit.movingTogether[j] =
        fit.status == FitStatus::kCollinear && std::abs(newton.flattest(j)) >= 0.2 * largest;
  fit.conditionNumber = Clean(fit.conditionNumber);
  return fit;
}

// The fitted scale multiplies the whole direction: 2 stands for coefficients twice as large in the
// same proportions. If the score varies in no selected race, start is ignored and the scale is 0.
ScaleFit FitScale(const FactorTable& table, RaceSelection races, const Coefficients& direction,
                  double start) {
  const WeightedScore covariates{Eigen::Map<const Vector<kFactorCount>>(direction.data())};
  const std::bitset<1> varies = VaryingCovariates(table, races, covariates);
  const NewtonResult<1> newton =
      Newton(table, races, covariates, varies, Vector<1>(start), kMaxIterations);
  ScaleFit fit;
  fit.status = newton.status;
  fit.varies = varies[0];
  fit.scale = newton.b(0);
  fit.standardError = std::sqrt(std::max(0.0, newton.covariance(0, 0)));
  fit.logLikelihood = newton.logLikelihood;
  fit.iterations = newton.iterations;
  return fit;
}

BlendFit FitBlend(const FactorTable& table, const PublicTable& prices, RaceSelection races,
                  const Coefficients& direction, double scale, std::array<double, 2> start) {
  // races is this call's own copy, so the caller's selection keeps its setting. This must come
  // before the selection is used below, so that both the variation check and the fit see it.
  races.among = &prices.priced;
  const PricedRaces priced{table, prices};
  const ModelAndPublic covariates{{Eigen::Map<const Vector<kFactorCount>>(direction.data())},
                                  scale};
  const std::bitset<2> varies = VaryingCovariates(priced, races, covariates);
  BlendFit fit;
  // If either covariate is constant within every race, no fit is run and only the defaults come
  // back.
  fit.varies = varies.all();
  if (!fit.varies) return fit;
  const NewtonResult<2> newton =
      Newton(priced, races, covariates, varies, Vector<2>(start[0], start[1]), kMaxIterations);
  fit.status = newton.status;
  fit.alpha = newton.b(0);
  fit.beta = newton.b(1);
  fit.alphaStandardError = std::sqrt(std::max(0.0, newton.covariance(0, 0)));
  fit.betaStandardError = std::sqrt(std::max(0.0, newton.covariance(1, 1)));
  fit.logLikelihood = newton.logLikelihood;
  fit.iterations = newton.iterations;
  return fit;
}

double Score(const FactorTable& table, std::size_t race, int horse, const Coefficients& direction) {
  return WeightedScore{Eigen::Map<const Vector<kFactorCount>>(direction.data())}(table, race,
                                                                                 horse)(0);
}

// Runs the same code as the first covariate of FitBlend, so alpha applies to these values as it
// did in the fit, given the same direction and scale.
double LogStrength(const FactorTable& table, const PublicTable& prices, std::size_t race, int e,
                   const Coefficients& direction, double scale) {
  const WeightedScore score{Eigen::Map<const Vector<kFactorCount>>(direction.data())};
  return LogStrengthOf({table, prices}, race, e, score, scale);
}

// Writes only at the selected races' own places, so calls on separate selections can fill the same
// vectors. outcomes needs a slot for every race of the table and chances, when given, one for
// every horse.
void ScoreRaces(const FactorTable& table, RaceSelection races, const Coefficients& coefficients,
                std::vector<RaceOutcome>& outcomes, std::vector<double>* chances) {
  const Vector<kFactorCount> b = Eigen::Map<const Vector<kFactorCount>>(coefficients.data());
  for (std::size_t r = 0; r < table.Races(); ++r) {
    if (!races.Takes(r)) continue;
    std::array<double, kMostRunners> eta{};
    double top = -INFINITY;
    for (int i = 0; i < table.Horses(r); ++i) {
      eta[i] = b.dot(EachFactor{}(table.Shares(r) + std::size_t(i) * kFactorCount));
      top = std::max(top, eta[i]);
    }
    std::array<double, kMostRunners> strength{};
    double sum = 0;
    int atTop = 0;
    for (int i = 0; i < table.Horses(r); ++i) {
      sum += strength[i] = std::exp(eta[i] - top);
      // top is a copy of one of the etas, so exact equality finds each horse that shares first
      // place.
      atTop += eta[i] == top;
    }
    const std::uint16_t winners = table.winners[r];
    const double weight = 1.0 / WinnerCount(winners);
    double winning = 0;
    outcomes[r].topPickWin = 0;
    for (int i = 0; i < table.Horses(r); ++i) {
      if (!Won(winners, i)) continue;
      winning += weight * eta[i];
      // Tied top picks share the credit: if two horses are level at the top and one of them wins
      // alone, the race counts 1/2.
      if (eta[i] == top) outcomes[r].topPickWin += weight / atTop;
    }
    outcomes[r].logLikelihood = winning - top - std::log(sum);
    if (chances) {
      for (int i = 0; i < table.Horses(r); ++i)
        (*chances)[table.start[r] + std::size_t(i)] = strength[i] / sum;
    }
  }
}

}  // namespace korvant::study
