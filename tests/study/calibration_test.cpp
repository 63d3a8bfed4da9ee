// The bands of held-out chances, their test, and the calibration of a true
// model.
#include <gtest/gtest.h>

#include <cmath>

#include "study/chi_square.h"
#include "study_fixtures.h"
#include "synthetic_races.h"

namespace korvant::study {
namespace {

struct TailCase {
  double x;
  int degrees;
  double tail;
};

// The closed forms: 1 degree erfc(sqrt(x/2)); 2 degrees exp(-x/2); 4
// degrees exp(-x/2) (1 + x/2); and the table's 5% point on 10.
TEST(ChiSquareTest, UpperTailMatchesClosedForms) {
  const std::vector<TailCase> cases{
      {3.841458820694124, 1, 0.05},
      {0.5, 1, std::erfc(std::sqrt(0.25))},
      {40, 1, std::erfc(std::sqrt(20.0))},
      {1, 2, std::exp(-0.5)},
      {30, 2, std::exp(-15.0)},
      {3, 4, std::exp(-1.5) * 2.5},
      {18.307038053275146, 10, 0.05},
      {0, 3, 1},
  };
  for (const TailCase& c : cases)
    EXPECT_NEAR(ChiSquareTail(c.x, c.degrees) / c.tail, 1, 1e-10) << c.x << " on " << c.degrees;
}

// Three races by hand: chances of 0 go in the first band, 1 in the last
// (closed) one; a dead heat's two winners win half each.
TEST(CalibrationTest, BandsCountedByHand) {
  StudyRaces races;
  AddRace(races, ResultOf({{Rated(9, 1), Rated(1, 1)}, {1}}, 1));
  AddRace(races, ResultOf({{Rated(9, 1), Rated(1, 1), Rated(1, 1)}, {1}}, 2));
  AddRace(races, ResultOf({{Rated(9, 1), Rated(1, 1)}, {1, -2}}, 3));
  const FactorTable table = TableOf(std::move(races));
  const std::vector<double> chances{0.6, 0.4, 1.0, 0.0, 0.0, 0.5, 0.5};
  const Calibration calibration = Calibrate(table, chances);
  ASSERT_EQ(calibration.bands.size(), 8u);
  struct Band {
    std::size_t band;
    int horses;
    double expected, wins, variance;
  };
  const std::vector<Band> expected{
      {0, 2, 0, 0, 0},
      {6, 3, 1.4, 1.0, 0.24 + 0.25 + 0.25},  // 0.4, 0.5, 0.5 in [0.40, 0.60)
      {7, 2, 1.6, 2.0, 0.24},                // 0.6 and 1.0 in [0.60, 1]
  };
  int horses = 0;
  for (const Band& b : expected) {
    const CalibrationBand& band = calibration.bands[b.band];
    EXPECT_EQ(band.horses, b.horses) << b.band;
    EXPECT_NEAR(band.expectedWins, b.expected, 1e-12) << b.band;
    EXPECT_NEAR(band.wins, b.wins, 1e-12) << b.band;
    EXPECT_NEAR(*band.winsHigh, b.expected + 3.290527 * std::sqrt(b.variance), 1e-5) << b.band;
    horses += band.horses;
  }
  EXPECT_EQ(horses, 7);
  EXPECT_DOUBLE_EQ(calibration.bands[6].from, 0.40);
  EXPECT_DOUBLE_EQ(calibration.bands[6].to, 0.60);
  // Two bands with a spread; their deviations sum to 0: one degree of freedom.
  const double chiSquare = 0.16 / 0.74 + 0.16 / 0.24;
  EXPECT_EQ(calibration.degreesOfFreedom, 1);
  EXPECT_NEAR(*calibration.chiSquare, chiSquare, 1e-12);
  EXPECT_NEAR(*calibration.pValue, std::erfc(std::sqrt(chiSquare / 2)), 1e-9);
}

SyntheticModel FixedModel(double scale) {
  SyntheticModel model;
  const Coefficients fixed = DividedWeights(race::kFixedWeights);
  for (int j = 0; j < kFactorCount; ++j) model.coefficients[j] = scale * fixed[j];
  return model;
}

bool Holds(const Calibration& calibration) {
  for (const CalibrationBand& band : calibration.bands)
    if (band.horses > 0 && (band.wins < *band.winsLow || band.wins > *band.winsHigh)) return false;
  return true;
}

// Races drawn from the fixed weights themselves: their held-out chances are
// the true ones, and every band holds, seed after seed. Drawn from other
// weights, the fixed weights' chances are off, and the test says so.
TEST(CalibrationTest, TheTrueModelHoldsItsBands) {
  for (const std::uint64_t seed : {31u, 32u, 33u}) {
    const StudyReport report = RunStudy(SyntheticRaces(FixedModel(30), 3000, seed));
    const Calibration& calibration = report.calibration;
    ASSERT_EQ(calibration.bands.size(), 8u);
    int horses = 0;
    for (const CalibrationBand& band : calibration.bands) horses += band.horses;
    EXPECT_EQ(horses, report.starters);
    EXPECT_TRUE(Holds(calibration)) << seed;
    EXPECT_GT(*calibration.pValue, 0.001) << seed;
  }
  const SyntheticModel other{{2, 24, 0, 0, 12, 0, 8, 0}};
  const Calibration off = RunStudy(SyntheticRaces(other, 3000, 31)).calibration;
  EXPECT_LT(*off.pValue, 0.001);
}

}  // namespace
}  // namespace korvant::study
