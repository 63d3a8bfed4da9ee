// A verdict in words: beats, trails, or cannot be told apart.
#include <gtest/gtest.h>

#include "study_fixtures.h"

namespace korvant::study {
namespace {

// The races field picks "race" or "races" in the sentence, and decimals sets the digits of both
// figures.
struct VerdictCase {
  double difference, standardError;
  int races, decimals;
  const char* sentence;
};

// The difference must exceed two standard errors in size: 12.50 passes 2 x 3.00, while 5.21 stays
// within 2 x 3.26 = 6.52. A decided sentence drops the sign, since the verb carries it; an
// undecided one keeps it, plus included.
TEST(VerdictTest, BeatsOrTrailsOnlyPastTwiceTheStandardError) {
  const std::vector<VerdictCase> cases{
      {185.5, 19.19, 900, 2,
       "The fitted model beats the fixed model by 185.50 +- 19.19 in held-out log-likelihood."},
      {-12.5, 3.0, 900, 2,
       "The fitted model trails the fixed model by 12.50 +- 3.00 in held-out log-likelihood."},
      {-5.21, 3.26, 900, 2,
       "The fitted model and the fixed model cannot be told apart on 900 races (-5.21 +- 3.26 "
       "in held-out log-likelihood)."},
      {6.0, 3.0, 40, 2,  // exactly twice: not past it
       "The fitted model and the fixed model cannot be told apart on 40 races (+6.00 +- 3.00 in "
       "held-out log-likelihood)."},
      {0.0, 0.0, 1, 3,
       "The fitted model and the fixed model cannot be told apart on 1 race (+0.000 +- 0.000 in "
       "held-out log-likelihood)."},
  };
  for (const VerdictCase& c : cases) {
    // The names go in lower case; the expected sentences capitalise whichever opens them.
    const Verdict verdict{
        "the fitted model", "the fixed model", "in held-out log-likelihood", c.races, c.difference,
        c.standardError,    c.decimals};
    EXPECT_EQ(VerdictSentence(verdict), c.sentence) << c.difference << " +- " << c.standardError;
  }
}

// The study words its own verdicts from the cross-validation, the user's
// weights only when given.
TEST(VerdictTest, TheStudySaysFittedAndUserAgainstFixed) {
  StudyRaces races;
  for (int k = 0; k < 30; ++k) {
    // The ratings cycle through 1 to 4 and 1 to 3, so their combination repeats after 12 races.
    HandRace race{{Rated(float(1 + k % 4), 3), Rated(2, float(1 + k % 3)), Rated(3, 2)},
                  {1 + k % 3}};
    AddRace(races, ResultOf(race, k + 1));
  }
  const StudyReport without = RunStudy(races);
  // ASSERT stops the test here, because the next lines dereference the optional.
  ASSERT_TRUE(without.verdicts.fittedVsFixed);
  EXPECT_FALSE(without.verdicts.userVsFixed);
  const Verdict& fitted = *without.verdicts.fittedVsFixed;
  EXPECT_EQ(fitted.races, 30);
  // Exact equality holds because the verdict must carry the cross-validation's own figures,
  // neither rounded nor computed by another route.
  EXPECT_EQ(fitted.difference, *without.crossValidation.difference);
  EXPECT_EQ(fitted.standardError, *without.crossValidation.differenceStandardError);

  // Weights are indexed from 1, so the leading 0 is a filler and the 30 lands on factor 8.
  const StudyReport with = RunStudy(races, {race::FactorWeights{0, 1, 1, 1, 1, 1, 1, 1, 30}});
  ASSERT_TRUE(with.verdicts.userVsFixed);
  EXPECT_EQ(with.verdicts.userVsFixed->difference,
            *with.crossValidation.userMinusFixed->difference);
  EXPECT_EQ(with.verdicts.userVsFixed->races, 30);
}

}  // namespace
}  // namespace korvant::study
