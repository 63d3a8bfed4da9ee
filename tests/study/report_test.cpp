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

// The third number, at the place of class in the factor order, is 0; ConstantClassStudy levels
// that same column.
const SyntheticModel kModel{{2, 24, 0, 0, 12, 0, 8, 0}};

// Takes the keys of one level only. Comparing whole sets makes a test fail on an added key as well
// as on a lacking one, and a section that is null yields an empty set, so it cannot pass for a
// filled one.
std::set<std::string> Keys(const json& object) {
  std::set<std::string> keys;
  for (const auto& item : object.items()) keys.insert(item.key());
  return keys;
}

// A study in which one factor cannot tell horses apart, so the reports have a dropped factor to
// show. The ratings are levelled after the races are drawn, which leaves the winners as they were.
// Without weights the study has no user section.
StudyReport ConstantClassStudy(std::optional<race::FactorWeights> weights = {}) {
  StudyRaces races = SyntheticRaces(kModel, 300, 2);
  // Ratings lie flat, one row of kFactorCount values per horse across all races. With eight
  // factors, horse 5 has its class at 5 * 8 + 2 = 42.
  for (std::size_t h = 0; h < races.ratings.size() / kFactorCount; ++h)
    races.ratings[h * kFactorCount + 2] = 4;  // class: the same for every horse
  return RunStudy(std::move(races), {weights});
}

using KeySet = std::set<std::string>;

TEST(ReportJsonTest, OneObjectWithTheDocumentedKeys) {
  const json report = json::parse(StudyJson(ConstantClassStudy()));
  EXPECT_EQ(Keys(report),
            (KeySet{"races", "starters", "left_out", "ties_at_top", "messages", "verdicts",
                    "top_pick", "by_rank", "factors", "baseline", "fitted", "fixed", "public",
                    "combined", "cross_validation", "calibration", "overlay_bets", "kelly_bets"}));
  // Each name goes into the failure message, since the comparison below runs in a loop. These
  // sections must be objects here even where some of their members are null.
  const std::vector<std::pair<std::string, KeySet>> objects{
      {"left_out", {"one_runner", "negative_factor_total", "edited_after_result"}},
      {"verdicts", {"fitted_vs_fixed", "user_vs_fixed", "combined_vs_public", "overlay_roi_vs_0"}},
      {"top_pick",
       {"win_rate", "win_rate_low", "win_rate_high", "chance_rate", "first_2_rate", "first_3_rate",
        "roi", "roi_low", "roi_high", "first_2_chance_rate", "first_3_chance_rate", "first_2_races",
        "first_3_races", "payoff_races"}},
      {"baseline", {"chance_log_likelihood"}},
      {"fitted",
       {"weights", "same_as", "standard_errors", "weights_sum_71", "log_likelihood", "pseudo_r2",
        "iterations"}},
      {"fixed", {"scale", "scale_se", "log_likelihood", "pseudo_r2"}},
      {"cross_validation",
       {"folds", "fixed", "fitted", "difference", "difference_se", "public", "combined",
        "combined_minus_public"}},
      {"calibration", {"bands", "combined_races", "chi_square", "degrees_of_freedom", "p_value"}},
  };
  for (const auto& [name, keys] : objects) EXPECT_EQ(Keys(report[name]), keys) << name;
  EXPECT_EQ(Keys(report["verdicts"]["fitted_vs_fixed"]),
            (KeySet{"races", "difference", "difference_se", "sentence"}));
  EXPECT_EQ(Keys(report["cross_validation"]["fitted"]), (KeySet{"log_likelihood", "win_rate"}));
  EXPECT_EQ(report["cross_validation"]["folds"], 10);
  ASSERT_EQ(report["by_rank"].size(), 3u);
  // Ranks count from 1 while the array counts from 0, so the figures of rank 1 stand at index 0.
  for (int rank = 1; rank <= 3; ++rank) {
    const json& figures = report["by_rank"][rank - 1];
    EXPECT_EQ(Keys(figures), (KeySet{"rank", "races", "win_rate", "roi", "payoff_races"}));
    EXPECT_EQ(figures["rank"], rank);
  }
  ASSERT_EQ(report["calibration"]["bands"].size(), 8u);
  EXPECT_EQ(Keys(report["calibration"]["bands"][0]),
            (KeySet{"from", "to", "horses", "expected_wins", "wins", "wins_low", "wins_high"}));
  // Figures against the public's odds are null while the races have none.
  for (const char* absent : {"public", "combined", "overlay_bets", "kelly_bets"})
    EXPECT_TRUE(report[absent].is_null()) << absent;
  for (const char* absent : {"public", "combined", "combined_minus_public"})
    EXPECT_TRUE(report["cross_validation"][absent].is_null()) << absent;
  // The verdict keeps its key and is null without the user's weights, unlike the top-level "user"
  // section, which is then absent altogether.
  EXPECT_TRUE(report["verdicts"]["user_vs_fixed"].is_null());
}

// Every section of the report once each has a value: blend-free figures come
// from a study, the others are set by hand here.
TEST(ReportJsonTest, EverySectionWithAValueHasItsKeys) {
  // Weights are indexed from 1, as the ratings on a card are, so the leading 0 fills the unused
  // place and the eight factors get 1 to 8.
  StudyReport study = ConstantClassStudy(race::FactorWeights{0, 1, 2, 3, 4, 5, 6, 7, 8});
  // The figures agree with one another: pseudo R2 is 1 - 230/250 = 0.08 here and 1 - 220/250 =
  // 0.12 for the combined fit, and the held-out difference below is -225 - (-231) = 6.
  study.publicOdds = PublicFigures{120, -250, -230, 0.08};
  study.combined = CombinedFit{0.9, 0.1, 1.1, 0.05, -220, 0.12};
  study.crossValidation.publicOdds = HeldOut{-231, 0.3};
  study.crossValidation.combined = HeldOut{-225, 0.32};
  study.crossValidation.combinedMinusPublic = Difference{120, 6, 2};
  study.overlayBets = OverlayBets{40, 30, 0.1, -0.2, 0.4};
  study.kellyBets = KellyBets{30, 0.01, -0.02, 0.04, 0.05};
  // A difference of 6 is three standard errors of 2 away from 0, so the sentence says "beats". The
  // overlay return of 0.1 is a third of its error 0.3, so that one "cannot be told apart". The
  // trailing 3 asks for three decimals, +0.100, where the first verdict shows two, 6.00.
  study.verdicts.combinedVsPublic = Verdict{"the combined model", "the public", "", 120, 6, 2};
  study.verdicts.overlayVsZero = Verdict{"the overlay bets' return", "0", "", 30, 0.1, 0.3, 3};
  const json report = json::parse(StudyJson(study));
  EXPECT_EQ(Keys(report["user"]),
            (KeySet{"scale", "scale_se", "log_likelihood", "pseudo_r2", "weights"}));
  EXPECT_EQ(Keys(report["public"]),
            (KeySet{"races", "chance_log_likelihood", "log_likelihood", "pseudo_r2"}));
  EXPECT_EQ(Keys(report["combined"]),
            (KeySet{"alpha", "alpha_se", "beta", "beta_se", "log_likelihood", "pseudo_r2"}));
  const json& cv = report["cross_validation"];
  EXPECT_EQ(Keys(cv["user_minus_fixed"]), (KeySet{"races", "difference", "difference_se"}));
  EXPECT_EQ(Keys(cv["combined_minus_public"]), (KeySet{"races", "difference", "difference_se"}));
  // -225 is the held-out figure; the combined model's fit on all races was set to -220, so a
  // mix-up of the two would show.
  EXPECT_EQ(cv["combined"]["log_likelihood"], -225);
  EXPECT_EQ(Keys(report["overlay_bets"]), (KeySet{"bets", "races", "roi", "roi_low", "roi_high"}));
  EXPECT_EQ(Keys(report["kelly_bets"]), (KeySet{"races", "mean_log_growth", "mean_log_growth_low",
                                                "mean_log_growth_high", "roi"}));
  EXPECT_EQ(report["verdicts"]["combined_vs_public"]["sentence"],
            "The combined model beats the public by 6.00 +- 2.00.");
  EXPECT_EQ(report["verdicts"]["overlay_roi_vs_0"]["sentence"],
            "The overlay bets' return and 0 cannot be told apart on 30 races (+0.100 +- 0.300).");
  EXPECT_FALSE(report["verdicts"]["user_vs_fixed"].is_null());
}

TEST(ReportJsonTest, FactorsInTheCardsColumnOrderWithNullWhereDropped) {
  const StudyReport study = ConstantClassStudy();
  const json report = json::parse(StudyJson(study));
  // The position in this list is the factor's index in the study, so names[j] and study.factors[j]
  // must speak of the same factor. Index 2 is class, the levelled one.
  const std::vector<std::string> names{"stretch_drive", "last_3_races",     "class",  "money_won",
                                       "last_raced",    "expert_selection", "jockey", "age"};
  ASSERT_EQ(report["factors"].size(), 8u);
  for (int j = 0; j < kFactorCount; ++j) {
    const json& factor = report["factors"][j];
    EXPECT_EQ(factor["name"], names[j]);
    EXPECT_EQ(Keys(factor), (KeySet{"name", "win_rate", "impact_value", "impact_value_low",
                                    "impact_value_high", "top_rated", "top_rated_winners"}));
    EXPECT_EQ(factor["top_rated"], study.factors[j].topRated);
  }
  EXPECT_TRUE(report["factors"][2]["impact_value"].is_null());
  EXPECT_TRUE(report["fitted"]["weights"][2].is_null());
  EXPECT_TRUE(report["fitted"]["standard_errors"][2].is_null());
  // The parsed number must match the study's to within a few units in the last place, so the JSON
  // may not round its figures for display.
  EXPECT_DOUBLE_EQ(report["fitted"]["weights"][1].get<double>(), *study.fitted.weights[1]);
  EXPECT_DOUBLE_EQ(report["top_pick"]["win_rate"].get<double>(), *study.topPick.win.rate);
}

// same_as names the factor a left-out copy follows, null elsewhere.
TEST(ReportJsonTest, ACopiedFactorNamesTheFactorItFollows) {
  StudyReport study = ConstantClassStudy();
  // A default json value is null, so this expects an array of eight nulls. Class is dropped in
  // this study for being constant, not for copying another factor, and therefore names none.
  EXPECT_EQ(json::parse(StudyJson(study))["fitted"]["same_as"], json(std::vector<json>(8)));
  // Set by hand: factor 7, age, follows factor 3. The study holds an index, and the report must
  // turn it into the name, "money_won".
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
  // The braces build a JSON array of eight numbers; the unused weight at index 0 must not appear
  // in it.
  EXPECT_EQ(report["user"]["weights"], (json{1, 2, 3, 4, 5, 6, 7, 8}));
  EXPECT_TRUE(report["cross_validation"]["user"]["log_likelihood"].is_number());
}

TEST(ReportJsonTest, NoRaceGivesNullsNeverNaN) {
  const std::string text = StudyJson(RunStudy({}));
  // Searched in the raw text before parsing, because NaN is not valid JSON and the parser would
  // throw before this check could report it.
  EXPECT_EQ(text.find("NaN"), std::string::npos);
  const json report = json::parse(text);
  EXPECT_EQ(report["races"], 0);
  EXPECT_TRUE(report["top_pick"]["win_rate"].is_null());
  EXPECT_TRUE(report["fitted"]["log_likelihood"].is_null());
  // A single string in braces makes an array of one element, so this also demands that there be no
  // second message.
  EXPECT_EQ(report["messages"], (json{"no race has a result yet"}));
}

// The value is in character cells, after any scaling: 3.5 means three and a half columns. The
// width is the most columns the bar may fill.
struct BarCase {
  double value;
  int width;
  BarGlyphs glyphs;
  const char* bar;
};

// Blocks keep the fraction: 3.5 is three full blocks and a half one, and 0.125 is the thinnest,
// one eighth. Hashes round to the nearest whole, 3.5 to four and 3.4 to three. A negative value is
// drawn by its size in another glyph, so -2 cannot be taken for 2.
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
  // In UTF-8 the bytes after the first of a character have 10 as their top bits and are skipped. A
  // full block takes three bytes and so counts once.
  for (const unsigned char c : line) columns += (c & 0xC0) != 0x80;
  return columns;
}

// With odds too, every section there is: the figures against the public, the
// combined calibration and the held-out bets.
TEST(ReportTextTest, WithinEightyColumnsAndPlainAsciiWithoutBlocks) {
  const race::FactorWeights given{0, 1, 2, 3, 4, 5, 6, 7, 8};
  const StudyReport priced =
      RunStudy(SyntheticPricedRaces({40, 0.5, 0.7, 0.4, 0.17, 0.05}, 2000, 3), {given});
  // Without overlay bets their section would be missing, and the width check below would pass
  // without having seen it.
  ASSERT_TRUE(priced.overlayBets);
  for (const StudyReport& report : {ConstantClassStudy(given), priced}) {
    for (const BarGlyphs glyphs : {BarGlyphs::kBlocks, BarGlyphs::kAscii}) {
      std::istringstream lines(StudyText(report, glyphs));
      std::string line;
      while (std::getline(lines, line)) EXPECT_LE(Columns(line), 80) << line;
    }
    // The byte must be unsigned: where char is signed, bytes from 0x80 up would be negative and
    // slip under the limit. ASSERT stops at the first bad byte instead of reporting hundreds.
    for (const unsigned char c : StudyText(report, BarGlyphs::kAscii)) ASSERT_LT(c, 0x80);
  }
}

TEST(ReportTextTest, ShowsEveryFactorAndTheMessages) {
  const StudyReport report = ConstantClassStudy();
  const std::string text = StudyText(report, BarGlyphs::kAscii);
  for (const char* name : kFactorNames) EXPECT_NE(text.find(name), std::string::npos) << name;
  // The levelled factor must be explained in words, not just left without a weight.
  EXPECT_NE(text.find("class is the same for every horse"), std::string::npos);
  EXPECT_NE(text.find("fitted - fixed: "), std::string::npos);
}

// Words only, whatever the wrapping.
std::string Collapsed(const std::string& text) {
  // Reading by words drops line breaks and indents, so "a\n  b" becomes "a b". The tests need this
  // because the text report wraps its sentences while VerdictSentence returns them unbroken.
  std::istringstream words(text);
  std::string word, out;
  while (words >> word) out += (out.empty() ? "" : " ") + word;
  return out;
}

// The small-sample warning, then the counts, then the verdicts, before any figure.
TEST(ReportTextTest, WarningThenVerdictsBeforeTheFigures) {
  const StudyReport few =
      RunStudy(SyntheticRaces(kModel, 60, 5), {race::FactorWeights{0, 1, 2, 3, 4, 5, 6, 7, 8}});
  const std::string text = StudyText(few, BarGlyphs::kAscii);
  // Searching backwards from position 0 can match only at the very start, so this demands that the
  // warning open the report.
  EXPECT_EQ(text.rfind("- Warning: only 60 races with a winner", 0), 0u) << text;
  // The leading line break ties the match to the heading and not to the word inside a sentence.
  const std::size_t verdicts = text.find("\nVerdicts");
  ASSERT_NE(verdicts, std::string::npos) << text;
  EXPECT_LT(text.find("\nStudy of 60 races"), verdicts);
  EXPECT_LT(verdicts, text.find("Top pick of the fixed ranking"));
  const std::string words = Collapsed(text);
  for (const auto* verdict : {&few.verdicts.fittedVsFixed, &few.verdicts.userVsFixed}) {
    // Checked before the double dereference below: the pointer leads to an optional, which must
    // hold a verdict.
    ASSERT_TRUE(*verdict);
    EXPECT_NE(words.find(VerdictSentence(**verdict)), std::string::npos) << text;
  }
  // The first and the last find agree when the phrase occurs once, so the warning may not be
  // repeated further down.
  EXPECT_EQ(Collapsed(text).find("too few to trust"), Collapsed(text).rfind("too few to trust"));
  // With 300 races no warning comes first, and the report opens with the counts.
  EXPECT_EQ(StudyText(ConstantClassStudy(), BarGlyphs::kAscii).rfind("Study of 300 races", 0), 0u);
}

}  // namespace
}  // namespace korvant::study
