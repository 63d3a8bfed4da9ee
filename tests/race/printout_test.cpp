/*
 * Checks the printed pages line by line and column by column. A card is ranked with RankHorses,
 * and the card and its result then go together to ResultLines and InputDataLines, whose lines are
 * picked out by index. The text of a ranking line and the rounding behind it are checked
 * separately.
 */
#include "race/printout.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "race/handicap.h"
#include "race/race_fixtures.h"

namespace korvant::race {
namespace {

const std::string kFrame = "     " + std::string(74, '*');

struct ShownCase {
  float score;
  std::string text;
};

class RankingTextCase : public ::testing::TestWithParam<ShownCase> {};

// The score is rounded to two decimals first and then by the picture.
TEST_P(RankingTextCase, RoundsTheScoreTwice) {
  EXPECT_EQ(RankingText(GetParam().score, "X"), GetParam().text + "        X");
}

// 45.649 shows the two steps: it becomes 45.65 and then 45.7, where rounding once to one decimal
// would give 45.6. 0.044 becomes 0.04 and then 0.0.
INSTANTIATE_TEST_SUITE_P(Table, RankingTextCase,
                         ::testing::Values(ShownCase{45.649f, " 45.7"}, ShownCase{45.64f, " 45.6"},
                                           ShownCase{12.45f, " 12.5"}, ShownCase{0, "  0.0"},
                                           ShownCase{100, "100.0"}, ShownCase{95.52728f, " 95.5"},
                                           ShownCase{69.40388f, " 69.4"},
                                           ShownCase{0.044f, "  0.0"}, ShownCase{0.05f, "  0.1"}));

// The comparison is exact, so the result must be the very float that the two-decimal literal
// stands for, not merely one close to it.
TEST(DisplayValue, IsTheScoreRoundedToTwoDecimalsInSinglePrecision) {
  EXPECT_EQ(DisplayValue(45.649f), 45.65f);
  EXPECT_EQ(DisplayValue(12.45f), 12.45f);
  EXPECT_EQ(DisplayValue(100), 100.0f);
  EXPECT_EQ(DisplayValue(-3.456f), -3.46f);
}

class PrintoutLines : public ::testing::Test {
 protected:
  // The ranking is made from the card that the member initialiser below has already built, anew
  // for each test.
  void SetUp() override { result = RankHorses(card); }
  RaceCard card = fixtures::SantaAnitaRace();
  Handicap result;
};

TEST_F(PrintoutLines, RankingLinesAreInRankOrderAndInputLinesInTypedOrder) {
  const std::vector<std::string> results = ResultLines(card, result);
  // Eight lines stand before the ranking, then one per horse, then two after it, so index 8 is the
  // first ranked horse. An assertion stops the test here before a short list is indexed.
  ASSERT_EQ(results.size(), 8u + 3 + 2);
  EXPECT_EQ(results[8].substr(38), "Golden Harbor Kid");
  EXPECT_EQ(results[9].substr(38), "Misty River Queen");
  EXPECT_EQ(results[10].substr(38), "Thunder Road Lady");
  const std::vector<std::string> input = InputDataLines(card, result);
  // Three heading lines, one line per horse and one closing line; index 3 is therefore the first
  // horse typed.
  ASSERT_EQ(input.size(), 3u + 3 + 1);
  EXPECT_EQ(input[3].substr(62), "Thunder Road Lady");
  EXPECT_EQ(input[5].substr(62), "Misty River Queen");
  // Each horse's own typed ratings, not the normalised ones.
  EXPECT_EQ(input[3].substr(7, 2), "12");
  // Factor 5 of the first row, the negative rating in the fixture.
  EXPECT_EQ(input[3].substr(37, 2), "-3");
}

// The names start after 38 and 62 characters, so 17 more end the lines at 55 and 79. The latter is
// also the width of the frame.
TEST_F(PrintoutLines, SeventeenCharacterNamesEndAtColumns55And79) {
  EXPECT_EQ(ResultLines(card, result)[8].size(), 55u);
  EXPECT_EQ(InputDataLines(card, result)[3].size(), 79u);
}

TEST(Printout, NoHorsesShownLeavesTheTitleBlockFramesAndHeadings) {
  // The card does hold a rated row; the count typed over it, zero or negative, is what keeps that
  // horse off both lists. What remains is 8 + 2 and 3 + 1 lines.
  for (float typed : {0.0f, -1.0f, -4.0f}) {
    RaceCard card = fixtures::CardWithRatings({{1, 1, 1, 1, 1, 1, 1, 1}});
    card.HorseCount = typed;
    card.TrackName = "Aqueduct";
    const Handicap result = RankHorses(card);
    const std::vector<std::string> results = ResultLines(card, result);
    ASSERT_EQ(results.size(), 10u) << "typed " << typed;
    EXPECT_EQ(results[0], kFrame);
    EXPECT_EQ(results[4], std::string(24, ' ') + "Race Track:     Aqueduct");
    EXPECT_EQ(results[8], "");
    EXPECT_EQ(results[9], "");
    const std::vector<std::string> input = InputDataLines(card, result);
    ASSERT_EQ(input.size(), 4u);
    EXPECT_EQ(input[0], "     Strch   Last           Money  Last   Exprt");
    EXPECT_EQ(input[1], "     Drive  3 Races  Class   Won   Raced  Selec  Jockey  Age");
    EXPECT_EQ(input[2], "");
    EXPECT_EQ(input[3], "");
  }
}

TEST(Printout, ClosingLinesAreTheFrameAndAnEmptyLine) {
  EXPECT_EQ(ClosingLines(), (std::vector<std::string>{kFrame, ""}));
  EXPECT_EQ(kFrame.size(), 79u);
}

}  // namespace
}  // namespace korvant::race
