// The study's text and JSON reports.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <set>
#include <sstream>

#include "study/report_json.h"
#include "study/report_text.h"
#include "study_fixtures.h"
#include "synthetic_races.h"

namespace korvant::study {
namespace {

using nlohmann::json;

const SyntheticModel kModel{{2, 24, 0, 0, 12, 0, 8, 0}};

std::set<std::string> Keys(const json& object) {
  std::set<std::string> keys;
  for (const auto& item : object.items()) keys.insert(item.key());
  return keys;
}

StudyReport ConstantClassStudy(std::optional<race::FactorWeights> weights = {}) {
  StudyRaces races = SyntheticRaces(kModel, 300, 2);
  for (std::size_t h = 0; h < races.ratings.size() / kFactorCount; ++h)
    races.ratings[h * kFactorCount + 2] = 4;  // class: the same for every horse
  return RunStudy(std::move(races), {weights});
}

TEST(ReportJsonTest, OneObjectWithTheDocumentedKeys) {
  const json report = json::parse(StudyJson(ConstantClassStudy()));
  EXPECT_EQ(Keys(report),
            (std::set<std::string>{"races", "starters", "left_out", "ties_at_top", "messages",
                                   "top_pick", "factors", "fitted", "fixed", "cross_validation"}));
  EXPECT_EQ(Keys(report["left_out"]),
            (std::set<std::string>{"one_runner", "negative_factor_total", "edited_after_result"}));
  EXPECT_EQ(Keys(report["top_pick"]),
            (std::set<std::string>{"win_rate", "win_rate_low", "win_rate_high", "chance_rate",
                                   "first_2_rate", "first_3_rate", "roi", "first_2_chance_rate",
                                   "first_3_chance_rate", "first_2_races", "first_3_races",
                                   "payoff_races"}));
  EXPECT_EQ(Keys(report["fitted"]),
            (std::set<std::string>{"weights", "same_as", "standard_errors", "weights_sum_71",
                                   "log_likelihood", "iterations"}));
  EXPECT_EQ(Keys(report["fixed"]), (std::set<std::string>{"scale", "scale_se", "log_likelihood"}));
  EXPECT_EQ(Keys(report["cross_validation"]),
            (std::set<std::string>{"folds", "fixed", "fitted", "difference", "difference_se"}));
  EXPECT_EQ(Keys(report["cross_validation"]["fitted"]),
            (std::set<std::string>{"log_likelihood", "win_rate"}));
  EXPECT_EQ(report["cross_validation"]["folds"], 10);
}

TEST(ReportJsonTest, FactorsInTheCardsColumnOrderWithNullWhereDropped) {
  const StudyReport study = ConstantClassStudy();
  const json report = json::parse(StudyJson(study));
  const std::vector<std::string> names{"stretch_drive", "last_3_races",     "class",  "money_won",
                                       "last_raced",    "expert_selection", "jockey", "age"};
  ASSERT_EQ(report["factors"].size(), 8u);
  for (int j = 0; j < kFactorCount; ++j) {
    const json& factor = report["factors"][j];
    EXPECT_EQ(factor["name"], names[j]);
    EXPECT_EQ(Keys(factor), (std::set<std::string>{"name", "win_rate", "impact_value", "top_rated",
                                                   "top_rated_winners"}));
    EXPECT_EQ(factor["top_rated"], study.factors[j].topRated);
  }
  EXPECT_TRUE(report["factors"][2]["impact_value"].is_null());
  EXPECT_TRUE(report["fitted"]["weights"][2].is_null());
  EXPECT_TRUE(report["fitted"]["standard_errors"][2].is_null());
  EXPECT_DOUBLE_EQ(report["fitted"]["weights"][1].get<double>(), *study.fitted.weights[1]);
  EXPECT_DOUBLE_EQ(report["top_pick"]["win_rate"].get<double>(), *study.topPick.win.rate);
}

// same_as names the factor a left-out copy follows, null elsewhere.
TEST(ReportJsonTest, ACopiedFactorNamesTheFactorItFollows) {
  StudyReport study = ConstantClassStudy();
  EXPECT_EQ(json::parse(StudyJson(study))["fitted"]["same_as"], json(std::vector<json>(8)));
  study.fitted.sameAs[7] = 3;
  const json sameAs = json::parse(StudyJson(study))["fitted"]["same_as"];
  ASSERT_EQ(sameAs.size(), 8u);
  EXPECT_EQ(sameAs[7], "money_won");
  for (int j = 0; j < 7; ++j) EXPECT_TRUE(sameAs[j].is_null()) << j;
}

TEST(ReportJsonTest, UsersWeightsOnlyWhenGiven) {
  EXPECT_FALSE(json::parse(StudyJson(ConstantClassStudy())).contains("user"));
  const json report =
      json::parse(StudyJson(ConstantClassStudy(race::FactorWeights{0, 1, 2, 3, 4, 5, 6, 7, 8})));
  EXPECT_EQ(report["user"]["weights"], (json{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(report["cross_validation"]["user"]["log_likelihood"].is_number());
}

TEST(ReportJsonTest, NoRaceGivesNullsNeverNaN) {
  const std::string text = StudyJson(RunStudy({}));
  EXPECT_EQ(text.find("NaN"), std::string::npos);
  const json report = json::parse(text);
  EXPECT_EQ(report["races"], 0);
  EXPECT_TRUE(report["top_pick"]["win_rate"].is_null());
  EXPECT_TRUE(report["fitted"]["log_likelihood"].is_null());
  EXPECT_EQ(report["messages"], (json{"no race has a result yet"}));
}

struct BarCase {
  double value;
  int width;
  BarGlyphs glyphs;
  const char* bar;
};

TEST(ReportTextTest, BarsInEighthsOfABlockOrWholeHashes) {
  const std::vector<BarCase> cases{
      {3.5, 10, BarGlyphs::kBlocks, "\u2588\u2588\u2588\u258c"},
      {0.125, 10, BarGlyphs::kBlocks, "\u258f"},
      {2.0, 10, BarGlyphs::kBlocks, "\u2588\u2588"},
      {-2.0, 10, BarGlyphs::kBlocks, "\u2591\u2591"},
      {25, 3, BarGlyphs::kBlocks, "\u2588\u2588\u2588"},  // cut to the width
      {3.5, 10, BarGlyphs::kAscii, "####"},
      {3.4, 10, BarGlyphs::kAscii, "###"},
      {-2.0, 10, BarGlyphs::kAscii, "--"},
      {25, 3, BarGlyphs::kAscii, "###"},
      {0, 10, BarGlyphs::kAscii, ""},
  };
  for (const BarCase& c : cases)
    EXPECT_EQ(Bar(c.value, c.width, c.glyphs), c.bar) << c.value << " in " << c.width;
}

int Columns(const std::string& line) {  // code points: every glyph here is one column
  int columns = 0;
  for (const unsigned char c : line) columns += (c & 0xC0) != 0x80;
  return columns;
}

TEST(ReportTextTest, WithinEightyColumnsAndPlainAsciiWithoutBlocks) {
  const StudyReport report = ConstantClassStudy(race::FactorWeights{0, 1, 2, 3, 4, 5, 6, 7, 8});
  for (const BarGlyphs glyphs : {BarGlyphs::kBlocks, BarGlyphs::kAscii}) {
    std::istringstream lines(StudyText(report, glyphs));
    std::string line;
    while (std::getline(lines, line)) EXPECT_LE(Columns(line), 80) << line;
  }
  for (const unsigned char c : StudyText(report, BarGlyphs::kAscii)) ASSERT_LT(c, 0x80);
}

TEST(ReportTextTest, ShowsEveryFactorAndTheMessages) {
  const StudyReport report = ConstantClassStudy();
  const std::string text = StudyText(report, BarGlyphs::kAscii);
  for (const char* name : kFactorNames) EXPECT_NE(text.find(name), std::string::npos) << name;
  EXPECT_NE(text.find("class is the same for every horse"), std::string::npos);
  EXPECT_NE(text.find("fitted - fixed: "), std::string::npos);
}

}  // namespace
}  // namespace korvant::study
