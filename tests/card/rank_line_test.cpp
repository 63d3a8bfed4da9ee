// rank --line: the line's columns after the ranking's, for every race of a
// card, and what it needs of the store.
#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "card/card_reading.h"
#include "cli/exit_status.h"
#include "commands/rank_command.h"
#include "support/temp_folder.h"

namespace korvant::commands {
namespace {

using card::testing::kHeader;
using nlohmann::json;
using test_support::TempFolder;

// Three horses in race 07 and two in race 08. The names hold no commas or quotes, which CsvRows
// relies on.
const std::string kRaces =
    "06/14/91,Santa Anita Park,07,Thunder Road Lady,12,4,6,3,-3,2,5,8\n"
    "06/14/91,Santa Anita Park,07,Golden Harbor Kid,8,9,7,6,5,9,8,4\n"
    "06/14/91,Santa Anita Park,07,Misty River Queen,6,7,8,9,6,5,7,6\n"
    "06/14/91,Santa Anita Park,08,Quick Shoe,9,3,4,7,2,8,6,5\n"
    "06/14/91,Santa Anita Park,08,Slow Shoe,5,5,5,5,5,5,5,5\n";

struct Ranked {
  int status;
  std::string out, err;
};

// A null scale leaves the command to fit one from the races in the store; with a scale given, the
// first test gets by with an empty store path.
Ranked RankLine(const std::string& card, RankFormat format, std::optional<double> scale,
                const std::string& store, bool fitted = false) {
  RankRequest request;
  request.format = format;
  request.files = {card};
  request.fittedWeights = fitted;
  // Setting this member is what asks for the line's columns after the ranking.
  request.line = RankLineRequest{scale, 0.25, std::nullopt};
  request.storePath = store;
  std::ostringstream out, err;
  const int status = cli::StatusOf(RankCards(request, out, err));
  return {status, out.str(), err.str()};
}

// Splits at every comma and knows no quoting. Lines must end in CR LF and hold some text, since
// the last character is removed and the new last one is then looked at.
std::vector<std::vector<std::string>> CsvRows(const std::string& text) {
  std::vector<std::vector<std::string>> rows;
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    line.pop_back();  // the CR
    std::vector<std::string> cells;
    std::stringstream split(line);
    for (std::string cell; std::getline(split, cell, ',');) cells.push_back(cell);
    // getline yields no cell after a final comma: "a,b," gives two cells, and this adds the empty
    // third so that column numbers stay right.
    if (line.back() == ',') cells.emplace_back();
    rows.push_back(cells);
  }
  return rows;
}

TEST(RankLine, CsvAndJsonCarryTheSameLineAfterTheRanking) {
  TempFolder folder;
  const std::string card = folder.Write("card.csv", kHeader + kRaces);
  const Ranked csv = RankLine(card, RankFormat::kCsv, 3, "");
  const Ranked js = RankLine(card, RankFormat::kJson, 3, "");
  ASSERT_EQ(csv.status, 0) << csv.err;
  ASSERT_EQ(js.status, 0) << js.err;
  const auto rows = CsvRows(csv.out);
  // The header and one row for each of the 3 + 2 horses.
  ASSERT_EQ(rows.size(), 1u + 5u);
  EXPECT_EQ(rows[0], (std::vector<std::string>{"date", "track", "race", "rank", "score", "horse",
                                               "row", "probability", "combined_probability",
                                               "fair_odds", "odds", "public_probability",
                                               "expected_return", "stake", "overlay"}));
  const json races = json::parse(js.out);
  ASSERT_EQ(races.size(), 2u);
  // Runs on through both races, starting past the header: CSV rows and JSON rankings are expected
  // in the same order.
  std::size_t r = 1;
  for (const json& race : races) {
    EXPECT_EQ(race["scale"], 3);
    double sum = 0;
    for (const json& position : race["ranking"]) {
      // The ranking holds row numbers from 1, the array counts from 0.
      const json& horse = race["horses"][position.get<int>() - 1];
      const json& line = horse["line"];
      const std::vector<std::string>& cells = rows[r++];
      ASSERT_EQ(cells.size(), 15u);
      EXPECT_EQ(std::stoi(cells[6]), horse["row"]);
      // The CSV's decimal reads back as the JSON's number, bit for bit.
      EXPECT_EQ(std::strtod(cells[7].c_str(), nullptr), line["probability"].get<double>());
      EXPECT_EQ(std::strtod(cells[9].c_str(), nullptr), line["fair_odds"].get<double>());
      // The card gives no odds, so the combined probability, odds, public probability and expected
      // return are blank. The joined text is empty only if all four cells are.
      EXPECT_EQ(cells[8] + cells[10] + cells[11] + cells[12], "");
      EXPECT_TRUE(line["odds"].is_null());
      EXPECT_EQ(line["overlay"], false);
      sum += line["probability"].get<double>();
    }
    // The chances within one race add up to 1; the tolerance allows for rounding in the sum.
    EXPECT_NEAR(sum, 1, 1e-12);
  }
}

TEST(RankLine, WithoutAScaleTheStoreIsReadAndNeverMade) {
  TempFolder folder;
  const std::string card = folder.Write("card.csv", kHeader + kRaces);
  const std::string store = folder.File("races.sqlite3");
  // Both cases stop for want of results, 30 - 0 = 30, but only the first offers --scale as a way
  // out: a scale would not supply the fitted weights.
  const struct {
    bool fitted;
    const char* said;
  } cases[] = {
      {false,
       "korvant: no line: model chances need 30 races with a result to fit on, and the "
       "store has 0: 30 more results needed (or give the scale with --scale S)\n"},
      {true,
       "korvant: no line: fitted weights need 30 races with a result to fit on, and the "
       "store has 0: 30 more results needed\n"},
  };
  for (const auto& c : cases) {
    const Ranked ranked = RankLine(card, RankFormat::kCsv, std::nullopt, store, c.fitted);
    EXPECT_EQ(ranked.status, 1);
    EXPECT_EQ(ranked.err, c.said);
    EXPECT_EQ(ranked.out, "");  // nothing ranked
    // Looking for results in a store that does not exist counts as finding 0 and must not create
    // the file.
    EXPECT_FALSE(std::filesystem::exists(store));
  }
  // No line is asked for here. Fitted weights need the store by themselves, and the message then
  // names --weights fitted in place of the line.
  RankRequest fitted;
  fitted.files = {card};
  fitted.fittedWeights = true;
  fitted.storePath = store;
  std::ostringstream out, err;
  EXPECT_EQ(cli::StatusOf(RankCards(fitted, out, err)), 1);
  EXPECT_EQ(err.str(),
            "korvant: --weights fitted: fitted weights need 30 races with a result to fit on, and "
            "the store has 0: 30 more results needed\n");
}

}  // namespace
}  // namespace korvant::commands
