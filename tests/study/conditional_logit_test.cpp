#include "study/conditional_logit.h"

#include <gtest/gtest.h>

#include <cmath>

#include "study_fixtures.h"
#include "synthetic_races.h"

namespace korvant::study {
namespace {

// Two races in which only the first factor differs between the horses.
//
// Race A: ratings 3 and 1, shares 3/4 and 1/4; horse 1 won.
// Race B: ratings 2, 1 and 1, shares 1/2, 1/4 and 1/4; horse 2 won.
// With coefficient b, P(horse i) = exp(b x_i) / sum_k exp(b x_k).
//
// At b = 0 every horse of a race is equally likely:
//   log-likelihood = log 1/2 + log 1/3 = -log 6
//   gradient = sum over races of (x_winner - mean x)
//            = (3/4 - 1/2) + (1/4 - 1/3) = 1/4 - 1/12 = 1/6
//   information = sum over races of the variance of x
//            = (1/2 (9/16 + 1/16) - 1/4) + (1/3 (1/4 + 1/16 + 1/16) - 1/9)
//            = 1/16 + 1/72 = 11/144
//   so the first Newton step goes to b = (1/6) / (11/144) = 24/11.
//
// The maximum: with v = exp(b/4), race A's gradient is (1/2) / (v^2 + 1) and
// race B's is -(1/4) v / (v + 2); they cancel where 2 (v + 2) = v (v^2 + 1),
// that is v^3 - v - 4 = 0, and b = 4 log v. There race A's winner has
// p = v^2 / (v^2 + 1), variance p (1 - p) / 4, and race B's first horse has
// q = v / (v + 2), variance of x: q/4 + (1 - q)/16 - (q/2 + (1 - q)/4)^2.
std::vector<HandRace> TwoRaces() {
  return {
      {{Rated(3, 5), Rated(1, 5)}, {1}},
      {{Rated(2, 4), Rated(1, 4), Rated(1, 4)}, {2}},
  };
}

double RootOfCubic() {  // v^3 - v - 4 = 0, by Newton's method from 2
  double v = 2;
  for (int k = 0; k < 60; ++k) v -= (v * v * v - v - 4) / (3 * v * v - 1);
  return v;
}

TEST(ConditionalLogitTest, TwoRacesWorkedByHand) {
  const FactorTable table = TableOf(RacesOf(TwoRaces()));
  const FactorFit start = FitFactors(table, {}, {}, 0);
  EXPECT_NEAR(start.logLikelihood, -std::log(6.0), 1e-12);
  const FactorFit oneStep = FitFactors(table, {}, {}, 1);
  EXPECT_EQ(oneStep.status, FitStatus::kSeparated);  // stopped before the top
  EXPECT_NEAR(oneStep.coefficients[0], 24.0 / 11.0, 1e-9);

  const FactorFit fit = FitFactors(table, {});
  ASSERT_EQ(fit.status, FitStatus::kConverged);
  const double v = RootOfCubic();
  EXPECT_NEAR(fit.coefficients[0], 4 * std::log(v), 1e-9);
  const double p = v * v / (v * v + 1), q = v / (v + 2);
  const double meanB = q / 2 + (1 - q) / 4;
  const double information = p * (1 - p) / 4 + q / 4 + (1 - q) / 16 - meanB * meanB;
  EXPECT_NEAR(fit.standardErrors[0], 1 / std::sqrt(information), 1e-9);
  EXPECT_NEAR(fit.logLikelihood, std::log(p) + std::log((1 - q) / 2), 1e-12);
}

// A dead heat for first weighs each of its k winners 1/k: the likelihood of
// races with a dead heat is half that of every race taken twice, the heat
// once with each of its winners alone.
TEST(ConditionalLogitTest, DeadHeatWeighsEachWinnerByItsShare) {
  const HandRace heat{{Rated(3, 4), Rated(2, 4), Rated(1, 4)}, {1, -2}};
  HandRace firstAlone = heat, secondAlone = heat;
  firstAlone.finish = {1};
  secondAlone.finish = {2};
  std::vector<HandRace> weighted = TwoRaces(), doubled;
  weighted.push_back(heat);
  for (const HandRace& race : TwoRaces()) doubled.insert(doubled.end(), {race, race});
  doubled.insert(doubled.end(), {firstAlone, secondAlone});
  const FactorFit fit = FitFactors(TableOf(RacesOf(weighted)), {});
  const FactorFit twice = FitFactors(TableOf(RacesOf(doubled)), {});
  ASSERT_EQ(fit.status, FitStatus::kConverged);
  ASSERT_EQ(twice.status, FitStatus::kConverged);
  EXPECT_NEAR(2 * fit.logLikelihood, twice.logLikelihood, 1e-9);
  for (int j = 0; j < kFactorCount; ++j)
    EXPECT_NEAR(fit.coefficients[j], twice.coefficients[j], 1e-7) << j;

  // Held out, the heat scores the mean of its winners' log chances and half
  // a win for a top pick among them.
  const FactorTable table = TableOf(RacesOf({heat, firstAlone, secondAlone}));
  std::vector<RaceOutcome> outcomes(3);
  ScoreRaces(table, {}, fit.coefficients, outcomes);
  EXPECT_NEAR(outcomes[0].logLikelihood,
              (outcomes[1].logLikelihood + outcomes[2].logLikelihood) / 2, 1e-12);
  EXPECT_DOUBLE_EQ(outcomes[0].topPickWin, (outcomes[1].topPickWin + outcomes[2].topPickWin) / 2);
}

TEST(ConditionalLogitTest, FactorsTheSameWithinEveryRaceAreLeftAtZero) {
  const FactorFit fit = FitFactors(TableOf(RacesOf(TwoRaces())), {});
  EXPECT_EQ(fit.fitted, FactorSet(0b00000001));
  for (int j = 1; j < kFactorCount; ++j) {
    EXPECT_EQ(fit.coefficients[j], 0) << j;
    EXPECT_EQ(fit.standardErrors[j], 0) << j;
  }
}

TEST(ConditionalLogitTest, RecoversTheWeightsOfTheModelTheRacesWereDrawnFrom) {
  const SyntheticModel model{{14, 10, 8, 6, 4, 2, 0, -3}};
  const FactorFit fit = FitFactors(TableOf(SyntheticRaces(model, 3000, 20261223)), {});
  ASSERT_EQ(fit.status, FitStatus::kConverged);
  for (int j = 0; j < kFactorCount; ++j) {
    EXPECT_GT(fit.standardErrors[j], 0) << j;
    EXPECT_LT(std::abs(fit.coefficients[j] - model.coefficients[j]), 4 * fit.standardErrors[j])
        << "factor " << j << ": " << fit.coefficients[j] << " +- " << fit.standardErrors[j];
  }
}

TEST(ConditionalLogitTest, ScaleOfWeightsTheRacesWereDrawnFrom) {
  const Coefficients fixed = DividedWeights(race::kFixedWeights);
  SyntheticModel model;
  for (int j = 0; j < kFactorCount; ++j) model.coefficients[j] = 30 * fixed[j];
  const ScaleFit fit = FitScale(TableOf(SyntheticRaces(model, 4000, 7)), {}, fixed);
  ASSERT_EQ(fit.status, FitStatus::kConverged);
  EXPECT_GT(fit.standardError, 0);
  EXPECT_LT(std::abs(fit.scale - 30), 4 * fit.standardError) << fit.scale;
}

// From a start far from the top, full Newton steps overshoot; halved, every
// step gains and the fit ends where the fit from 0 ends.
TEST(ConditionalLogitTest, StepHalvingFromAFarStart) {
  const FactorTable table =
      TableOf(SyntheticRaces(SyntheticModel{{40, -20, 0, 0, 0, 0, 0, 0}}, 300, 5));
  const Coefficients farOut{-200, 200, -200, 0, 0, 0, 0, 0};
  double before = -INFINITY;
  for (int steps = 0; steps <= 12; ++steps) {
    const double now = FitFactors(table, {}, farOut, steps).logLikelihood;
    EXPECT_GE(now, before) << steps << " steps";
    before = now;
  }
  const FactorFit fromFar = FitFactors(table, {}, farOut);
  const FactorFit fromZero = FitFactors(table, {});
  ASSERT_EQ(fromFar.status, FitStatus::kConverged);
  for (int j = 0; j < kFactorCount; ++j)
    EXPECT_NEAR(fromFar.coefficients[j], fromZero.coefficients[j],
                1e-7 * fromZero.standardErrors[j]);
}

// Horse 1 is rated highest on the first factor and always wins; the other
// factors vary without telling anything.
std::vector<HandRace> SeparatedRaces() {
  std::vector<HandRace> races;
  for (int k = 0; k < 30; ++k) {
    std::vector<HorseRatings> horses;
    for (int i = 0; i < 3; ++i) {
      HorseRatings r;
      for (int j = 1; j < kFactorCount; ++j)
        r[j] = static_cast<float>(1 + (k * (j + 3) + i * (2 * j + 1)) % 7);
      r[0] = i == 0 ? 9.0f : static_cast<float>(2 + (k + i) % 3);
      horses.push_back(r);
    }
    races.push_back({horses, {1}});
  }
  return races;
}

TEST(ConditionalLogitTest, SeparatedWinnersDoNotConverge) {
  const FactorFit fit = FitFactors(TableOf(RacesOf(SeparatedRaces())), {});
  EXPECT_EQ(fit.status, FitStatus::kSeparated);
  EXPECT_EQ(fit.separating, FactorSet(0b00000001));  // stretch drive picks every winner
  EXPECT_TRUE(std::isfinite(fit.logLikelihood));
  for (const double b : fit.coefficients) EXPECT_TRUE(std::isfinite(b));
}

// Four horses a race whose factors vary from race to race; `copy` sets a
// horse's other ratings from its own.
template <class Copy>
std::vector<HandRace> RacesWith(Copy copy) {
  std::vector<HandRace> races;
  for (int k = 0; k < 20; ++k) {
    std::vector<HorseRatings> horses;
    for (int i = 0; i < 4; ++i) {
      HorseRatings r;
      for (int j = 0; j < kFactorCount; ++j)
        r[j] = static_cast<float>(1 + (k * 5 + i * (j + 2)) % 11);
      copy(r, k, i);
      horses.push_back(r);
    }
    races.push_back({horses, {1 + k % 4}});
  }
  return races;
}

// Stretch drive and last 3 races share out 10 per horse and 20 per race in
// every race, so their shares add up to 1/2 for every horse: they move
// together without either copying the other.
TEST(ConditionalLogitTest, FactorsThatMoveTogetherAreNamed) {
  const float kFirst[] = {3, 7, 4, 6};
  const FactorFit fit = FitFactors(TableOf(RacesOf(RacesWith([&](HorseRatings& r, int k, int i) {
                                     r[0] = kFirst[(k + i) % 4];
                                     r[1] = 10 - r[0];
                                   }))),
                                   {});
  EXPECT_EQ(fit.status, FitStatus::kCollinear);
  EXPECT_GT(fit.conditionNumber, kMaxConditionNumber);
  EXPECT_EQ(fit.movingTogether, FactorSet(0b00000011));
  EXPECT_EQ(fit.sameAs[1], kNoFactor);
}

// A factor that copies another, or rates in proportion to it (the same
// shares), is left out; the rest is fitted to the bit as if the copy were
// the same for every horse.
TEST(ConditionalLogitTest, AFactorCopyingAnotherIsLeftOutAndTheRestFitted) {
  const struct {
    const char* what;
    int copied, copy;
    float times;
  } cases[] = {
      {"last 3 races copies stretch drive", 0, 1, 1},
      {"age is twice class", 2, 7, 2},
  };
  for (const auto& c : cases) {
    const FactorFit fit = FitFactors(TableOf(RacesOf(RacesWith([&](HorseRatings& r, int, int) {
                                       r[c.copy] = c.times * r[c.copied];
                                     }))),
                                     {});
    const FactorFit level = FitFactors(
        TableOf(RacesOf(RacesWith([&](HorseRatings& r, int, int) { r[c.copy] = 5; }))), {});
    EXPECT_EQ(fit.status, FitStatus::kConverged) << c.what;
    EXPECT_FALSE(fit.fitted[c.copy]) << c.what;
    EXPECT_EQ(fit.fitted.count(), 7u) << c.what;
    EXPECT_EQ(fit.sameAs[c.copy], c.copied) << c.what;
    EXPECT_EQ(fit.sameAs[c.copied], kNoFactor) << c.what;
    EXPECT_EQ(fit.coefficients, level.coefficients) << c.what;
    EXPECT_EQ(fit.standardErrors, level.standardErrors) << c.what;
    EXPECT_EQ(fit.logLikelihood, level.logLikelihood) << c.what;
  }
}

TEST(ConditionalLogitTest, HeldOutFoldIsScoredWithTheWinnersChance) {
  const FactorTable table = TableOf(RacesOf(TwoRaces()));
  std::vector<RaceOutcome> outcomes(table.Races());
  const Coefficients b{2, 0, 0, 0, 0, 0, 0, 0};
  ScoreRaces(table, {2, 1, true}, b, outcomes);  // race B only
  const double e = std::exp(2 * 0.25), top = std::exp(2 * 0.5);
  EXPECT_NEAR(outcomes[1].logLikelihood, std::log(e / (top + 2 * e)), 1e-6);
  EXPECT_EQ(outcomes[1].topPickWin, 0);
  EXPECT_EQ(outcomes[0].logLikelihood, 0);  // race A is not in the fold

  ScoreRaces(table, {}, {}, outcomes);  // every horse alike: the top pick is shared
  EXPECT_DOUBLE_EQ(outcomes[0].topPickWin, 1.0 / 2);
  EXPECT_DOUBLE_EQ(outcomes[1].topPickWin, 1.0 / 3);
}

}  // namespace
}  // namespace korvant::study
