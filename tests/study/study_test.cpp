// The whole study: fitted weights beside the fixed ones, messages in words,
// and cross-validation by race.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <numeric>

#include "study/study_report.h"
#include "study_fixtures.h"
#include "synthetic_races.h"

namespace korvant::study {
namespace {

SyntheticModel FixedModel(double scale) {
  SyntheticModel model;
  const Coefficients fixed = DividedWeights(race::kFixedWeights);
  for (int j = 0; j < kFactorCount; ++j) model.coefficients[j] = scale * fixed[j];
  return model;
}

const SyntheticModel kOtherModel{{2, 24, 0, 0, 12, 0, 8, 0}};

TEST(StudyTest, FittedWeightsOnTheSum71Scale) {
  const StudyReport report = RunStudy(SyntheticRaces(kOtherModel, 1000, 11));
  ASSERT_TRUE(report.fitted.weightsSum71);
  double sum = 0;
  for (int j = 0; j < kFactorCount; ++j) {
    const double scaled = *(*report.fitted.weightsSum71)[j];
    sum += scaled;
    EXPECT_NEAR(scaled, *report.fitted.weights[j] * 71 / *report.fitted.sum, 1e-9) << j;
  }
  EXPECT_NEAR(sum, 71, 1e-9);
  EXPECT_GT(*report.fitted.sum, 2 * *report.fitted.sumStandardError);
}

TEST(StudyTest, WeightsSummingToAboutNothingAreNotRescaled) {
  const SyntheticModel cancelling{{20, -20, 0, 0, 0, 0, 0, 0}};
  const StudyReport report = RunStudy(SyntheticRaces(cancelling, 1500, 5));
  ASSERT_TRUE(report.fitted.sum);
  EXPECT_LE(*report.fitted.sum, 2 * *report.fitted.sumStandardError);
  EXPECT_FALSE(report.fitted.weightsSum71);
  EXPECT_TRUE(HasMessage(report, "not rescaled to 71"));
}

TEST(StudyTest, ConstantFactorIsDroppedWithAMessage) {
  SyntheticModel model = kOtherModel;
  StudyRaces races = SyntheticRaces(model, 400, 3);
  for (std::size_t h = 0; h < races.ratings.size() / kFactorCount; ++h)
    races.ratings[h * kFactorCount + 2] = 6;  // class: 6 for every horse
  const StudyReport report = RunStudy(std::move(races));
  EXPECT_FALSE(report.fitted.weights[2]);
  EXPECT_FALSE(report.fitted.standardErrors[2]);
  EXPECT_TRUE(report.fitted.weights[1]);
  EXPECT_TRUE(HasMessage(report, "class is the same for every horse in every race"));
  if (report.fitted.weightsSum71) {
    EXPECT_FALSE((*report.fitted.weightsSum71)[2]);
  }
}

// Horse 1 is rated highest on stretch drive and always wins.
TEST(StudyTest, SeparatedWinnersAreReportedInWordsNeverAsNaN) {
  StudyRaces races = SyntheticRaces(kOtherModel, 200, 9);
  for (const StudyRace& race : races.races) {
    for (int i = 0; i < race.horses; ++i)
      races.ratings[(race.firstHorse + i) * kFactorCount] = i == race.placed[0] ? 20.0f : 1.0f;
  }
  const StudyReport report = RunStudy(std::move(races));
  EXPECT_TRUE(HasMessage(report,
                         "the data separate the winners (stretch_drive rates every winner at least "
                         "as high as the other horses of its race)"));
  // The message counts the iterations the figures show.
  EXPECT_TRUE(HasMessage(
      report, "did not settle in " + std::to_string(report.fitted.iterations) + " iteration"))
      << report.fitted.iterations;
  for (int j = 0; j < kFactorCount; ++j) EXPECT_FALSE(report.fitted.weights[j]) << j;
  EXPECT_FALSE(report.crossValidation.fitted.logLikelihood);
  EXPECT_FALSE(report.crossValidation.difference);
  for (const auto& value :
       {report.fixed.scale, report.fixed.logLikelihood, report.crossValidation.fixed.logLikelihood})
    EXPECT_TRUE(Finite(value));
}

// Age rated as class in every race: age is left out, said so, and the rest
// is fitted as without it.
TEST(StudyTest, AFactorCopyingAnotherIsLeftOutByName) {
  StudyRaces races = SyntheticRaces(kOtherModel, 400, 6);
  for (std::size_t h = 0; h < races.ratings.size() / kFactorCount; ++h)
    races.ratings[h * kFactorCount + 7] = races.ratings[h * kFactorCount + 2];
  const StudyReport report = RunStudy(std::move(races));
  EXPECT_TRUE(HasMessage(report,
                         "the factors class and age are the same in every race: age is left out "
                         "of the fit, class's weight stands for both"));
  EXPECT_FALSE(HasMessage(report, "move together"));
  for (int j = 0; j < kFactorCount; ++j) EXPECT_EQ(report.fitted.weights[j].has_value(), j != 7);
  EXPECT_EQ(report.fitted.sameAs[7], 2);
  EXPECT_FALSE(report.fitted.sameAs[2]);
  EXPECT_TRUE(report.crossValidation.fitted.logLikelihood);
}

// Two races of two horses tell two horses apart: eight weights cannot be
// fitted, and that is what is said, not a condition number of 0.
TEST(StudyTest, TooFewRacesForTheWeightsAreSaidSo) {
  const std::vector<HandRace> races{
      {{HorseRatings{9, 2, 7, 4, 5, 6, 3, 8}, HorseRatings{1, 8, 3, 6, 5, 4, 7, 2}}, {1}},
      {{HorseRatings{2, 9, 4, 7, 6, 3, 8, 5}, HorseRatings{8, 1, 6, 3, 4, 7, 2, 5}}, {2}},
  };
  const StudyReport report = RunStudy(RacesOf(races));
  EXPECT_TRUE(HasMessage(report, "too few races for 8 weights"));
  EXPECT_FALSE(HasMessage(report, "condition number 0"));
  EXPECT_FALSE(HasMessage(report, "move together"));
}

// The warning has a place of its own, so that the reports can say it first.
TEST(StudyTest, FewRacesAreSaidToBeTooFewToTrust) {
  const StudyReport few = RunStudy(SyntheticRaces(kOtherModel, 99, 1));
  ASSERT_TRUE(few.fewRaces);
  EXPECT_NE(few.fewRaces->find("only 99 races with a winner"), std::string::npos);
  EXPECT_NE(few.fewRaces->find("too few to trust"), std::string::npos);
  EXPECT_FALSE(HasMessage(few, "too few to trust"));  // said once
  EXPECT_FALSE(RunStudy(SyntheticRaces(kOtherModel, 100, 1)).fewRaces);
  const StudyReport one = RunStudy(SyntheticRaces(kOtherModel, 1, 1));
  ASSERT_TRUE(one.fewRaces);
  EXPECT_EQ(one.fewRaces->rfind("only 1 race with a winner:", 0), 0u);
}

// Races of 2, 3 and 4 running horses (a one-runner race left out): picking a
// runner at random scores ln(1/2) + ln(1/3) + ln(1/4); every contender's
// pseudo R^2 is against that.
TEST(StudyTest, ChanceBaselineOverTheStudiedRaces) {
  const StudyReport report =
      RunStudy(RacesOf({
                   {{Rated(5, 1), Rated(1, 2)}, {1}},
                   {{Rated(9, 9)}, {1}},
                   {{Rated(1, 3), Rated(2, 1), Rated(3, 2)}, {2}},
                   {{Rated(2, 2), Rated(4, 1), Rated(1, 4), Rated(3, 3)}, {1, -4}},
               }),
               {race::FactorWeights{0, 1, 2, 3, 4, 5, 6, 7, 8}});
  const double chance = -std::log(2.0 * 3 * 4);
  ASSERT_EQ(report.races, 3);
  EXPECT_NEAR(*report.baseline.chanceLogLikelihood, chance, 1e-12);
  for (const ScaledWeights* scaled : {&report.fixed, &*report.user}) {
    ASSERT_TRUE(scaled->logLikelihood);
    EXPECT_NEAR(*scaled->pseudoR2, 1 - *scaled->logLikelihood / chance, 1e-12);
  }
  EXPECT_FALSE(RunStudy({}).baseline.chanceLogLikelihood);
}

// The given weights against the fixed ones, race by race on the same folds:
// the difference is the held-out totals' difference, and weights of the
// fixed weights' direction differ by nothing at all.
TEST(StudyTest, UserMinusFixedOnTheSameFolds) {
  race::FactorWeights classOnly{0, 0, 0, 1, 0, 0, 0, 0, 0};
  const StudyReport other = RunStudy(SyntheticRaces(kOtherModel, 600, 8), {classOnly});
  const CrossValidation& cv = other.crossValidation;
  ASSERT_TRUE(cv.userMinusFixed && cv.userMinusFixed->difference);
  EXPECT_EQ(cv.userMinusFixed->races, 600);
  EXPECT_NEAR(*cv.userMinusFixed->difference, *cv.user->logLikelihood - *cv.fixed.logLikelihood,
              1e-6);
  EXPECT_LT(*cv.userMinusFixed->difference, -2 * *cv.userMinusFixed->standardError);
  EXPECT_NE(VerdictSentence(*other.verdicts.userVsFixed).find(" trails "), std::string::npos);

  race::FactorWeights doubled = race::kFixedWeights;
  for (float& w : doubled) w *= 2;
  const StudyReport same = RunStudy(SyntheticRaces(kOtherModel, 600, 8), {doubled});
  EXPECT_NEAR(*same.crossValidation.userMinusFixed->difference, 0, 1e-9);
  EXPECT_NE(VerdictSentence(*same.verdicts.userVsFixed).find("cannot be told apart on 600 races"),
            std::string::npos);
  EXPECT_FALSE(RunStudy(SyntheticRaces(kOtherModel, 600, 8)).crossValidation.userMinusFixed);
}

// Races drawn from the fixed weights: the fitted weights show no real edge on
// held-out races (their seven extra parameters rather cost a little). Drawn
// from other weights: they win clearly.
TEST(StudyTest, CrossValidatedDifferenceTellsARealEdgeFromNoise) {
  const StudyReport same = RunStudy(SyntheticRaces(FixedModel(25), 1500, 21));
  const CrossValidation& cv = same.crossValidation;
  ASSERT_TRUE(cv.difference);
  EXPECT_LT(*cv.difference, 2 * *cv.differenceStandardError);
  EXPECT_NEAR(*cv.difference, *cv.fitted.logLikelihood - *cv.fixed.logLikelihood, 1e-6);
  EXPECT_LT(*cv.fitted.logLikelihood, *same.fitted.logLikelihood);  // held out does worse

  const StudyReport other = RunStudy(SyntheticRaces(kOtherModel, 1500, 21));
  EXPECT_GT(*other.crossValidation.difference, 4 * *other.crossValidation.differenceStandardError);
  EXPECT_GT(*other.crossValidation.fitted.winRate, *other.crossValidation.fixed.winRate);
}

TEST(StudyTest, FoldsFollowTheRaceIdsWhateverOrderTheRacesCameIn) {
  StudyRaces inOrder = SyntheticRaces(kOtherModel, 500, 4);
  StudyRaces reversed = inOrder;
  std::reverse(reversed.races.begin(), reversed.races.end());
  const StudyReport a = RunStudy(std::move(inOrder));
  const StudyReport b = RunStudy(std::move(reversed));
  EXPECT_EQ(*a.crossValidation.fitted.logLikelihood, *b.crossValidation.fitted.logLikelihood);
  EXPECT_EQ(*a.crossValidation.fixed.winRate, *b.crossValidation.fixed.winRate);
  EXPECT_EQ(*a.fitted.weights[3], *b.fitted.weights[3]);
}

// The user's weights are a third contender; given as the fixed weights times
// 3, they must do exactly what the fixed ones do.
TEST(StudyTest, UsersWeightsAreTreatedAsTheFixedOnes) {
  race::FactorWeights tripled = race::kFixedWeights;
  for (float& w : tripled) w *= 3;
  const StudyReport report = RunStudy(SyntheticRaces(kOtherModel, 600, 8), {tripled});
  ASSERT_TRUE(report.user && report.crossValidation.user);
  EXPECT_NEAR(*report.user->scale, *report.fixed.scale, 1e-9);
  EXPECT_NEAR(*report.crossValidation.user->logLikelihood,
              *report.crossValidation.fixed.logLikelihood, 1e-9);

  race::FactorWeights classOnly{0, 0, 0, 1, 0, 0, 0, 0, 0};
  const StudyReport other = RunStudy(SyntheticRaces(kOtherModel, 600, 8), {classOnly});
  EXPECT_NE(*other.user->logLikelihood, *other.fixed.logLikelihood);
}

}  // namespace
}  // namespace korvant::study
