// The study against the public: the bets of held-out chances worked by hand,
// and whole studies of races drawn from a known truth.
#include <gtest/gtest.h>

#include <cmath>

#include "study/public_bets.h"
#include "study/public_blend.h"
#include "study_fixtures.h"
#include "synthetic_races.h"

namespace korvant::study {
namespace {

OverlayBets Overlays(const std::vector<std::vector<HeldOutBet>>& races,
                     std::optional<double>& standardError) {
  OverlayBook book;
  for (const auto& race : races) book.Add(race);
  return book.Finish(standardError);
}

// Race 1 bets on its first interest alone (q (o+1) = 1.25; 0.9 and exactly 1
// are no overlays) and loses; race 2 bets on both (1.2 each) and the winner
// pays $2 a dollar; race 3 has no overlay and is not bet on. Staked 6,
// collected 4: a return of -1/3. By race, (staked, collected) = (2, 0) and
// (4, 4) leave -4/3 and 4/3 beside 2/3 of each stake, so the standard error
// is sqrt(2 / 1 * 32/9) / 6 = 4/9.
TEST(OverlayBetsTest, FlatBetsOnOverlaysWorkedByHand) {
  std::optional<double> standardError;
  const OverlayBets bets = Overlays(
      {
          {{0.5, 1.5, 0}, {0.3, 2, 3}, {0.2, 4, 0}},
          {{0.6, 1, 2}, {0.4, 2, 0}},
          {{0.5, 0.8, 1.8}, {0.5, 0.9, 0}},
      },
      standardError);
  EXPECT_EQ(bets.bets, 3);
  EXPECT_EQ(bets.races, 2);
  ASSERT_TRUE(bets.roi && standardError && bets.roiLow && bets.roiHigh);
  EXPECT_NEAR(*bets.roi, -1.0 / 3, 1e-15);
  EXPECT_NEAR(*standardError, 4.0 / 9, 1e-15);
  EXPECT_NEAR(*bets.roiLow, -1.0 / 3 - kZ95 * 4 / 9, 1e-15);
  EXPECT_NEAR(*bets.roiHigh, -1.0 / 3 + kZ95 * 4 / 9, 1e-15);

  // One race bet on has a return and no interval; none bet on has neither.
  std::optional<double> one, none;
  EXPECT_TRUE(Overlays({{{0.6, 1, 2}}}, one).roi);
  EXPECT_FALSE(one);
  EXPECT_FALSE(Overlays({{{0.4, 1, 2}}}, none).roi);
  EXPECT_FALSE(none);
}

// Three races at a quarter of full Kelly, each with a takeout the line
// trusts but the last.
// Race 1: q (o+1) of 1.2 (0.6 at 1-1), 0.75 (0.25 at 2-1), 0.6 (0.15 at
// 3-1); the first is taken, R = 0.4 / 0.5 = 0.8, and 0.75 stops the taking:
// 0.6 - 0.8 / 2 = 0.2 of full Kelly, 0.05 here. It wins at $2 a dollar:
// the bankroll ends at 1.05.
// Race 2: 1.25 (0.5 at 3-2), 0.88 (0.4 at 6-5), 0.5 (0.1 at 4-1). The first
// is taken, R = 0.5 / 0.6; 0.88 beats it, so the second is taken too though
// it is no overlay, R = 0.1 / (0.6 - 1/2.2) = 0.6875; 0.5 stops. Stakes
// 0.5 - 0.6875 * 0.4 = 0.225 and 0.4 - 0.6875 / 2.2 = 0.0875, a quarter of
// them here. The second wins, no payoff recorded, 2.2 a dollar:
// 1 - 0.05625 + 0.021875 * 1.2 = 0.97.
// Race 3: two at 1-10 imply a takeout of 45 %: nothing is staked, though
// 0.95 (1 + 0.1) = 1.045 would take the first.
TEST(KellyBetsTest, QuarterKellyWorkedByHand) {
  KellyBook book(0.25);
  const std::vector<std::vector<HeldOutBet>> races{
      {{0.6, 1, 2}, {0.25, 2, 0}, {0.15, 3, 0}},
      {{0.5, 1.5, 0}, {0.4, 1.2, 2.2}, {0.1, 4, 0}},
      {{0.95, 0.1, 1.1}, {0.05, 0.1, 0}},
  };
  for (const auto& race : races) book.Add(race);
  const KellyBets bets = book.Finish();
  EXPECT_EQ(bets.races, 3);
  const std::vector<double> growth{std::log(1.05), std::log(0.97), 0};
  const double mean = (growth[0] + growth[1] + growth[2]) / 3;
  double squares = 0;
  for (const double g : growth) squares += (g - mean) * (g - mean);
  const double se = std::sqrt(squares / 2 / 3);
  ASSERT_TRUE(bets.meanLogGrowth && bets.meanLogGrowthLow && bets.meanLogGrowthHigh && bets.roi);
  EXPECT_NEAR(*bets.meanLogGrowth, mean, 1e-14);
  EXPECT_NEAR(*bets.meanLogGrowthLow, mean - kZ95 * se, 1e-14);
  EXPECT_NEAR(*bets.meanLogGrowthHigh, mean + kZ95 * se, 1e-14);
  const double staked = 0.05 + 0.05625 + 0.021875, collected = 0.05 * 2 + 0.021875 * 2.2;
  EXPECT_NEAR(*bets.roi, collected / staked - 1, 1e-14);
}

// Races drawn from a known truth and studied whole.
StudyReport StudyOf(const PublicModel& model, std::size_t races, std::uint64_t seed) {
  return RunStudy(SyntheticPricedRaces(model, races, seed));
}

bool Says(const std::optional<Verdict>& verdict, const std::string& words) {
  return verdict && VerdictSentence(*verdict).find(words) != std::string::npos;
}

// The public's odds a noisy view of the model's chances: the model carries
// what the odds lack, and combined with them it beats them held out.
TEST(StudyAgainstPublicTest, CombinedBeatsAPublicThatSeesTheModelThroughNoise) {
  PublicModel noisyPublic;
  noisyPublic.coupled = 0.1;
  const StudyReport report = StudyOf(noisyPublic, 2000, 20261225);
  ASSERT_TRUE(report.publicOdds);
  EXPECT_EQ(report.publicOdds->races, 2000);
  ASSERT_TRUE(report.combined && report.combined->alpha && report.combined->beta);
  EXPECT_GT(*report.combined->pseudoR2, *report.publicOdds->pseudoR2);
  const CrossValidation& cv = report.crossValidation;
  ASSERT_TRUE(cv.publicOdds && cv.combined && cv.combinedMinusPublic);
  EXPECT_EQ(cv.combinedMinusPublic->races, 2000);
  EXPECT_NEAR(*cv.combinedMinusPublic->difference,
              *cv.combined->logLikelihood - *cv.publicOdds->logLikelihood, 1e-6);
  EXPECT_TRUE(Says(report.verdicts.combinedVsPublic, "The combined model beats the public's odds"))
      << VerdictSentence(*report.verdicts.combinedVsPublic);
  EXPECT_EQ(report.calibration.combinedRaces, 2000);
  // The combined chances of a true model hold their bands.
  for (const CalibrationBand& band : report.calibration.bands) {
    if (band.horses == 0) continue;
    EXPECT_GE(band.wins, *band.winsLow) << band.from;
    EXPECT_LE(band.wins, *band.winsHigh) << band.from;
  }
  ASSERT_TRUE(report.overlayBets);
  EXPECT_GT(report.overlayBets->bets, 0);
  EXPECT_TRUE(report.verdicts.overlayVsZero);
  ASSERT_TRUE(report.kellyBets);
  EXPECT_EQ(report.kellyBets->races, 2000);
  EXPECT_TRUE(report.kellyBets->meanLogGrowth && report.kellyBets->roi);
}

// The public sees all the ratings hold and more, without noise: the model
// adds nothing to the odds, and the two cannot be told apart held out.
TEST(StudyAgainstPublicTest, CombinedCannotBeToldFromAPublicThatKnowsMore) {
  PublicModel knowingPublic;
  knowingPublic.hidden = 0.8;
  knowingPublic.noise = 0;
  const StudyReport report = StudyOf(knowingPublic, 2000, 20261225);
  ASSERT_TRUE(report.verdicts.combinedVsPublic);
  EXPECT_TRUE(Says(report.verdicts.combinedVsPublic,
                   "The combined model and the public's odds cannot be told apart on 2000 races"))
      << VerdictSentence(*report.verdicts.combinedVsPublic);
}

// Under 100 races with odds there is no combined model: the public's figures
// stand alone, the bets go by the fixed weights' held-out chances.
TEST(StudyAgainstPublicTest, FewRacesWithOddsHaveNoCombinedModel) {
  StudyRaces races = SyntheticPricedRaces(PublicModel{}, kFewestBlendRaces - 1, 9);
  // Races without odds count in the study and in the folds, not in the public's figures.
  const StudyRaces unpriced = SyntheticRaces(SyntheticModel{{6, 6, 6, 6, 6, 6, 6, 6}}, 60, 10);
  for (const StudyRace& race : unpriced.races) {
    RaceResult result;
    result.id = race.id + 1000;
    result.card.HorseCount = race.horses;
    for (int i = 0; i < race.horses; ++i)
      for (int j = 0; j < kFactorCount; ++j)
        result.card.Ratings[i + 1][j + 1] = unpriced.Ratings(race)[i * kFactorCount + j];
    result.run = race::RunInOrder({race.placed[0] + 1});
    AddRace(races, result);
  }
  const StudyReport report = RunStudy(std::move(races));
  EXPECT_EQ(report.races, kFewestBlendRaces - 1 + 60);
  ASSERT_TRUE(report.publicOdds);
  EXPECT_EQ(report.publicOdds->races, kFewestBlendRaces - 1);
  EXPECT_FALSE(report.combined);
  EXPECT_TRUE(HasMessage(report, "once 100 studied races have odds for every horse; 99 have"));
  const CrossValidation& cv = report.crossValidation;
  ASSERT_TRUE(cv.publicOdds);
  EXPECT_NEAR(*cv.publicOdds->logLikelihood, *report.publicOdds->logLikelihood, 1e-9);
  EXPECT_FALSE(cv.combined);
  EXPECT_FALSE(cv.combinedMinusPublic);
  EXPECT_EQ(report.calibration.combinedRaces, 0);
  ASSERT_TRUE(report.overlayBets);
  EXPECT_GT(report.overlayBets->bets, 0);
}

TEST(StudyAgainstPublicTest, RacesWithoutOddsHaveNoPublicFigures) {
  const StudyReport report =
      RunStudy(SyntheticRaces(SyntheticModel{{6, 6, 6, 6, 6, 6, 6, 6}}, 50, 3));
  EXPECT_FALSE(report.publicOdds);
  EXPECT_FALSE(report.combined);
  EXPECT_FALSE(report.overlayBets);
  EXPECT_FALSE(report.crossValidation.publicOdds);
}

}  // namespace
}  // namespace korvant::study
