// `korvant line` over a real store in a temporary folder: the model's
// chances are the study's own fit applied to the race, and the line refuses
// what it cannot price.
#include "commands/line_command.h"

#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/exit_status.h"
#include "commands/priced_races.h"
#include "commands/study_command.h"
#include "line/kelly_stakes.h"
#include "support/result_fixture.h"

namespace korvant::commands {
namespace {

using nlohmann::json;

// Race k of a store: six horses whose ratings vary from race to race, won by
// the fixed ranking's first horse in half of the races and by others in the
// rest, so that both the scale and the weights can be fitted.
store::SavedRace VariedRace(int k) {
  store::SavedRace race;
  race.card.RaceDate = "06/14/91";
  race.card.TrackName = "Belmont";
  // Race numbers only cycle from 1 to 12 (k = 7 gives "8", k = 12 gives "1"), so they repeat
  // within a store and differ from the numbers by which the tests below ask for a race.
  race.card.RaceNumber = std::to_string(k % 12 + 1);
  race.card.HorseCount = 6;
  // Rows and factors count from 1. The remainder modulo 11 plus 1 keeps each rating between 1 and
  // 11: for k = 7, h = 1, f = 1 the sum is 40, the remainder 7 and the rating 8. No factor can
  // therefore total zero over the field, which ByHand needs for its division.
  for (int h = 1; h <= 6; ++h) {
    race.card.HorseNames[h] = "Horse " + std::to_string(h);
    for (int f = 1; f <= 8; ++f)
      race.card.Ratings[h][f] =
          static_cast<float>((k * 3 + h * 5 + f * f * 7 + h * f * k) % 11 + 1);
  }
  const race::Handicap ranked = race::RankHorses(race.card);
  // An even k gives the win to the top-ranked horse; an odd k walks through ranks 2 to 6. For k =
  // 7, k / 2 is 3, so the index is 1 + 3 + 1 = 5 and the fifth-ranked horse wins.
  const int first = ranked.Ranking[k % 2 == 0 ? 1 : 1 + (k / 2) % 5 + 1];
  // The second place goes to the top-ranked horse unless it has won, and then to the next one, so
  // the two places never name the same row.
  const int second = first == ranked.Ranking[1] ? ranked.Ranking[2] : ranked.Ranking[1];
  race.run = race::RunInOrder({first, second});
  return race;
}

class LineCommandTest : public ::testing::Test {
 protected:
  // Counts from 1, so that in a new store the race with ID k is VariedRace(k). The tests rely on
  // this when they ask for race "7" and rebuild its card instead of reading it back.
  void Save(int races) {
    auto store = store::testing::OpenStore(path);
    for (int k = 1; k <= races; ++k) {
      store::SavedRace race = VariedRace(k);
      store->Insert(race);
    }
  }

  // Takes the request by value and fills in the store's path, so a caller can change one field and
  // run the same request again. The result is the exit status; what was printed stays in out and
  // err until the next call.
  int Line(LineRequest request) {
    // Both streams are emptied first, because the tests compare the whole text of one run and
    // would otherwise see the earlier runs as well.
    out.str("");
    err.str("");
    request.storePath = path;
    return cli::StatusOf(LineRace(request, out, err));
  }
  json LineJson(LineRequest request) {
    request.format = LineFormat::kJson;
    // An EXPECT, since gtest's ASSERT macros return without a value and cannot stand in a function
    // that returns one. If the run fails with nothing printed, the parse below throws and ends the
    // test.
    EXPECT_EQ(Line(request), 0) << err.str();
    return json::parse(out.str());
  }
  json StudyJson() {
    StudyRequest request;
    request.storePath = path;
    request.format = StudyFormat::kJson;
    // The study writes to a stream of its own, so the text of the last line stays in out. Its
    // errors do go to the shared err, which is not cleared here.
    std::ostringstream report;
    EXPECT_EQ(cli::StatusOf(StudySavedRaces(request, report, err)), 0) << err.str();
    return json::parse(report.str());
  }

  // Must stay above path, whose initializer calls it: members are initialized in the order of
  // their declaration.
  store::testing::TempFolder folder;
  std::string path = folder.File("races.sqlite3");
  std::ostringstream out, err;
};

// exp(s u_i) / sum, from the race's ratings: u_i the fixed weights' score
// of the horse's shares of the field, weights divided by their sum 71.
std::vector<double> ByHand(const race::RaceCard& card, const std::vector<int>& rows,
                           const std::array<double, 8>& weights, double scale) {
  // The totals run over the given rows only, so a horse's share is relative to the field that the
  // line priced. Weights are indexed from 0 and card ratings from 1, hence the f + 1.
  std::array<double, 8> totals{};
  for (const int row : rows)
    for (int f = 0; f < 8; ++f) totals[f] += card.Ratings[row][f + 1];
  std::vector<double> chances;
  double sum = 0;
  for (const int row : rows) {
    // With one factor of weight 1, ratings 8 and 2 and a scale of 2, the shares are 0.8 and 0.2,
    // the exponentials 4.953 and 1.492, and the chances after the division 0.769 and 0.231.
    double u = 0;
    for (int f = 0; f < 8; ++f) u += weights[f] * card.Ratings[row][f + 1] / totals[f];
    chances.push_back(std::exp(scale * u));
    sum += chances.back();
  }
  for (double& p : chances) p /= sum;
  return chances;
}

// Keeps the order of the line's horses, which is the ranking and not the card's order. ByHand
// answers in the order of these rows, so want[k] belongs to horses[k].
std::vector<int> Rows(const json& line) {
  std::vector<int> rows;
  for (const json& horse : line["horses"]) rows.push_back(horse["row"]);
  return rows;
}

TEST_F(LineCommandTest, ChancesComeFromTheStudysScaleOfTheFixedWeights) {
  // Forty results are above the 30 that a fit needs, so no scale has to be given.
  Save(40);
  LineRequest request;
  request.race = "7";
  const json line = LineJson(request);
  const json study = StudyJson();
  const double scale = study["fixed"]["scale"];
  EXPECT_DOUBLE_EQ(line["scale"].get<double>(), scale);
  std::array<double, 8> divided{};
  // The study's scale belongs to weights that sum to 1. With the undivided weights each score
  // would be 71 times as large and the same scale would give quite different chances.
  for (int f = 1; f <= 8; ++f) divided[f - 1] = race::kFixedWeights[f] / 71.0;
  const std::vector<int> rows = Rows(line);
  const std::vector<double> want = ByHand(VariedRace(7).card, rows, divided, scale);
  // Stops the test here if a horse is missing, before the loop indexes both lists by the same k.
  ASSERT_EQ(rows.size(), 6u);
  double sum = 0;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    const json& horse = line["horses"][k];
    EXPECT_NEAR(horse["probability"].get<double>(), want[k], 1e-6) << k;
    // Fair odds are the price at which a bet breaks even: a chance of 0.25 gives 1 / 0.25 - 1 = 3,
    // that is 3 to 1.
    EXPECT_NEAR(horse["fair_odds"].get<double>(), 1 / horse["probability"].get<double>() - 1, 1e-9);
    EXPECT_TRUE(horse["combined_probability"].is_null());
    EXPECT_TRUE(horse["odds"].is_null());
    // These races are saved without odds, so there is no price to bet at and the stake is a plain
    // 0, whereas the figures that need a price are null.
    EXPECT_EQ(horse["stake"], 0);
    sum += horse["probability"].get<double>();
    if (k > 0) {
      EXPECT_GE(line["horses"][k - 1]["score"], horse["score"]);  // the ranking order
    }
  }
  EXPECT_NEAR(sum, 1, 1e-12);
  EXPECT_TRUE(line["alpha"].is_null());
  // Looked for at index 1 because another warning comes first for a race without odds. In the
  // priced test below this one stands alone.
  EXPECT_EQ(line["warnings"][1], "not combined with the public, so the stakes are likely too high");
}

TEST_F(LineCommandTest, FittedWeightsGiveTheChancesDirectly) {
  Save(40);
  LineRequest request;
  request.race = "8";
  request.model.fittedWeights = true;
  const json line = LineJson(request);
  const json study = StudyJson();
  std::array<double, 8> fitted{};
  for (int f = 0; f < 8; ++f) fitted[f] = study["fitted"]["weights"][f].get<double>();
  // The scale passed is 1: fitted weights already carry their own size, so they are neither
  // divided by their sum nor multiplied by a scale, and the line reports its scale as null.
  const std::vector<double> want = ByHand(VariedRace(8).card, Rows(line), fitted, 1);
  EXPECT_TRUE(line["scale"].is_null());
  EXPECT_EQ(line["fitted_weights"], true);
  for (std::size_t k = 0; k < want.size(); ++k)
    EXPECT_NEAR(line["horses"][k]["probability"].get<double>(), want[k], 1e-6) << k;
  // The race is ranked with them: the chances fall down the ranking.
  for (std::size_t k = 1; k < want.size(); ++k)
    EXPECT_GE(line["horses"][k - 1]["probability"], line["horses"][k]["probability"]);
}

TEST_F(LineCommandTest, WithoutEnoughResultsTheLineSaysWhatIsMissing) {
  struct Case {
    const char* what;
    int races;
    bool fitted;
    std::optional<double> scale;
    const char* said;  // empty: the line is written
  } cases[] = {
      {"29 races",
       29,
       false,
       {},
       "korvant: race 1: no line: model chances need 30 races with a "
       "result to fit on, and the store has 29: 1 more result needed "
       "(or give the scale with --scale S)\n"},
      {"fitted, 12 races",
       12,
       true,
       {},
       "korvant: race 1: no line: fitted weights need 30 races "
       "with a result to fit on, and the store has 12: 18 more "
       "results needed\n"},
      {"a scale by hand", 3, false, 2.5, ""},
  };
  for (const Case& c : cases) {
    // Each case needs a store with exactly its own number of races. Left in place, the first
    // case's 29 would join the second's 12 and make 41, enough for a fit.
    std::filesystem::remove(path);
    Save(c.races);
    LineRequest request;
    request.race = "1";
    request.model.fittedWeights = c.fitted;
    // A scale given by hand replaces the fit, which is why the last case succeeds with 3 races.
    request.model.scale = c.scale;
    EXPECT_EQ(Line(request), *c.said ? 1 : 0) << c.what;
    EXPECT_EQ(err.str(), c.said) << c.what;
    // Output and message exclude each other: a refused line prints nothing to out, not even a
    // heading.
    EXPECT_EQ(out.str().empty(), *c.said != '\0') << c.what;
  }
}

// Every horse scores alike in every race: no scale can be fitted.
TEST_F(LineCommandTest, AScaleThatCannotBeFittedIsSaid) {
  auto store = store::testing::OpenStore(path);
  // Thirty races are just enough to pass the check on the number of results, so the refusal has to
  // come from the fit itself.
  for (int k = 0; k < 30; ++k) {
    store::SavedRace race = testing::FourHorses();
    for (int h = 1; h <= 4; ++h)
      for (int f = 1; f <= 8; ++f) race.card.Ratings[h][f] = 5;
    // The wins go round rows 1 to 4. With equal ratings each horse has a quarter of every factor,
    // so any scale gives chances of 1/4 and the results cannot favour one scale over another.
    race.run = race::RunInOrder({k % 4 + 1});
    store->Insert(race);
  }
  LineRequest request;
  request.race = "last";
  EXPECT_EQ(Line(request), 1);
  EXPECT_NE(err.str().find("score every horse of every race alike"), std::string::npos)
      << err.str();
}

TEST_F(LineCommandTest, CsvHasTheColumnsAndExactNumbers) {
  Save(3);
  LineRequest request;
  request.race = "2";
  request.model.scale = 4;
  // The JSON is parsed into a value of its own before the CSV run, which clears out. Both runs
  // price the same race at the same scale, so their figures can be compared exactly.
  const json line = LineJson(request);
  request.format = LineFormat::kCsv;
  ASSERT_EQ(Line(request), 0) << err.str();
  std::istringstream csv(out.str());
  std::string header, cells;
  std::getline(csv, header);
  EXPECT_EQ(header,
            "row,horse,score,probability,combined_probability,fair_odds,odds,public_probability,"
            "expected_return,stake,overlay\r");
  for (const json& horse : line["horses"]) {
    ASSERT_TRUE(std::getline(csv, cells));
    std::vector<std::string> cell;
    // getline removes only the line feed, so the carriage return that ends each CSV row is cut off
    // here; it would otherwise stick to the last cell.
    std::stringstream split(cells.substr(0, cells.size() - 1));
    // Splitting at each comma is enough here because the horses are called "Horse 1" to "Horse 6",
    // with no comma or quote in a name.
    for (std::string each; std::getline(split, each, ',');) cell.push_back(each);
    cell.resize(11);
    EXPECT_EQ(std::stoi(cell[0]), horse["row"]);
    EXPECT_EQ(cell[1], horse["horse"]);
    EXPECT_EQ(cell[2], horse["shown"]);
    // Read back, each figure is the JSON's to the last bit.
    EXPECT_EQ(std::strtod(cell[3].c_str(), nullptr), horse["probability"].get<double>());
    EXPECT_EQ(std::strtod(cell[5].c_str(), nullptr), horse["fair_odds"].get<double>());
    // The joined text is empty only if all four cells are: the combined chance, the odds, the
    // public's chance and the expected return, which JSON gives as null.
    EXPECT_EQ(cell[4] + cell[6] + cell[7] + cell[8], "");
    EXPECT_EQ(cell[9], "0");
    EXPECT_EQ(cell[10], "0");
  }
  EXPECT_FALSE(std::getline(csv, cells));
}

TEST_F(LineCommandTest, TextFitsTheScreen) {
  Save(3);
  LineRequest request;
  request.race = "2";
  request.model.scale = 4;
  request.exotics = true;
  request.bankroll = 1000;
  ASSERT_EQ(Line(request), 0) << err.str();
  std::istringstream text(out.str());
  int lines = 0;
  for (std::string line; std::getline(text, line); ++lines) EXPECT_LE(line.size(), 80u) << line;
  EXPECT_GT(lines, 6 + 20);  // the horses, ten exactas and ten trifectas
  EXPECT_NE(out.str().find("Harville's formulas overrate favourites"), std::string::npos);
}

TEST_F(LineCommandTest, AnUnknownRaceIsSaid) {
  LineRequest request;
  request.race = "last";
  // With the scale given, the missing race is the only reason left to refuse, and the message
  // cannot be about results to fit on.
  request.model.scale = 1;
  EXPECT_EQ(Line(request), 1);
  EXPECT_EQ(err.str(), "korvant: no saved race, so no last one\n");
  EXPECT_FALSE(std::filesystem::exists(path));  // and no store was made
}

}  // namespace
}  // namespace korvant::commands

namespace korvant::commands {
namespace {

// FourHorses with final odds recorded (rows 1 to 4), rows 3 and 4 perhaps
// coupled as one entry.
class PricedLineTest : public LineCommandTest {
 protected:
  // The entry at index 0 is for row 1. Each pair holds the odds as written and as a number; a null
  // text leaves that row without odds, and its number is then ignored.
  void SaveWithOdds(const std::vector<std::pair<const char*, double>>& odds, bool coupled) {
    store::SavedRace race = testing::FourHorses();
    for (int row = 1; row <= static_cast<int>(odds.size()); ++row)
      if (odds[row - 1].first)
        race.run.SetOdds(row, race::RecordedOdds{odds[row - 1].first, odds[row - 1].second});
    if (coupled) {
      // Two rows with the same entry label are coupled. Row 4 may be left without odds of its own,
      // as the entry test below does.
      race.run.SetEntry(3, "1");
      race.run.SetEntry(4, "1");
    }
    store::testing::OpenStore(path)->Insert(race);
  }
  json Priced(std::optional<double> bankroll = {}) {
    LineRequest request;
    request.race = "last";
    // The store holds a single race here, far too few for a fit, so the scale is fixed. The Kelly
    // fraction of 0.5 must match the one that the stakes test passes to KellyAllocation.
    request.model.scale = 6;
    request.kelly = 0.5;
    request.bankroll = bankroll;
    return LineJson(request);
  }
};

TEST_F(PricedLineTest, FiguresFollowTheOddsAndTheStakesAreKellys) {
  // 1/(o + 1) sums to 1.167: a takeout of 14 %.
  SaveWithOdds({{"even", 1}, {"2-1", 2}, {"5-1", 5}, {"5", 5}}, false);
  const json line = Priced();
  double sum = 0;
  // The public's chance is a horse's 1 / (o + 1) over this sum, which takes the takeout out again:
  // even money has 0.5 / 1.167 = 0.429.
  for (const json& horse : line["horses"]) sum += 1 / (horse["odds"].get<double>() + 1);
  std::vector<line::WinBet> bets;
  for (const json& horse : line["horses"]) {
    const double q = horse["probability"], o = horse["odds"];
    EXPECT_NEAR(horse["public_probability"].get<double>(), 1 / (o + 1) / sum, 1e-15);
    EXPECT_NEAR(horse["expected_return"].get<double>(), q * (o + 1) - 1, 1e-15);
    EXPECT_EQ(horse["overlay"], q * (o + 1) > 1);
    bets.push_back({q, o});
  }
  // The allocation's own tests work its cases by hand; here the line hands
  // it the race's chances and odds.
  const std::vector<double> want = line::KellyAllocation(bets, 0.5).fractions;
  double staked = 0;
  for (std::size_t k = 0; k < want.size(); ++k) {
    EXPECT_NEAR(line["horses"][k]["stake"].get<double>(), want[k], 1e-12) << k;
    staked += want[k];
  }
  // Guards against an empty success: if the allocation staked nothing, the comparisons above would
  // only match zeros with zeros.
  EXPECT_GT(staked, 0);
  EXPECT_EQ(line["warnings"].size(), 1u);  // only: not combined with the public
  const json dollars = Priced(1000);
  for (std::size_t k = 0; k < want.size(); ++k) {
    // With a bankroll, stakes become whole dollars, rounded down, and anything under 2 dollars is
    // dropped: a fraction of 0.0157 of 1000 is 15, while 0.0019 comes to 1 and so to 0.
    const double whole = std::floor(want[k] * 1000);
    EXPECT_EQ(dollars["horses"][k]["stake"].get<double>(), whole < 2 ? 0 : whole) << k;
  }
}

TEST_F(PricedLineTest, AnEntryIsOneInterestAtOnePrice) {
  SaveWithOdds({{"even", 1}, {"2-1", 2}, {"3-1", 3}, {nullptr, 0}}, true);
  const json line = Priced();
  // Rows 3 and 4 rank last: the entry's chance is theirs together, what rows
  // 1 and 2 leave, at 3-1.
  ASSERT_EQ(line["horses"][2]["row"], 3);
  // The checks below address the entry by position, so the test stops if rows 3 and 4 are not
  // ranked last.
  ASSERT_EQ(line["horses"][3]["row"], 4);
  const double entry = 1 - line["horses"][0]["probability"].get<double>() -
                       line["horses"][1]["probability"].get<double>();
  EXPECT_GT(entry, 0.01);
  for (const int k : {2, 3}) {
    EXPECT_NEAR(line["horses"][k]["probability"].get<double>(), entry, 1e-15);
    EXPECT_EQ(line["horses"][k]["odds"], 3);
    // The entry's price enters the sum once: 0.25 / 1.083 = 0.231. Counted for each of its two
    // horses it would be 0.25 / 1.333 = 0.188.
    EXPECT_NEAR(line["horses"][k]["public_probability"].get<double>(),
                0.25 / (0.5 + 1.0 / 3 + 0.25), 1e-15);
  }
  EXPECT_EQ(line["horses"][3]["stake"], 0);  // the entry's stake stands at its first horse
}

TEST_F(PricedLineTest, NothingIsStakedOnPricesThatCannotBeTrusted) {
  struct Case {
    const char* what;
    std::vector<std::pair<const char*, double>> odds;
    const char* warning;
  } cases[] = {
      {"a takeout of 45 %",
       {{"1-2", 0.5}, {"even", 1}, {"2", 2}, {"2-1", 2}},
       "the odds imply a takeout of 45.5 %, outside 5 % to 40 %: a price may be mistyped, so "
       "nothing is staked"},
      {"a takeout below 0",
       {{"9-5", 1.8}, {"12", 12}, {"15", 15}, {"20", 20}},
       "the odds imply a takeout of -83.8 %, outside 5 % to 40 %: a price may be mistyped, so "
       "nothing is staked"},
      {"one horse without odds",
       {{"even", 1}, {"2-1", 2}, {nullptr, 0}, {"5", 5}},
       "Quiet Quaker has no odds recorded, so nothing is staked"},
  };
  // In the first case 1 / (o + 1) sums to 1.833 and the takeout is 1 - 1 / 1.833 = 45.5 %. In the
  // second the sum is only 0.544, so the same formula turns negative.
  for (const Case& c : cases) {
    std::filesystem::remove(path);
    SaveWithOdds(c.odds, false);
    const json line = Priced();
    EXPECT_EQ(line["warnings"][0], std::string(c.warning)) << c.what;
    // One bad or missing price stops the stakes of the whole race, also for the horses whose own
    // odds are in order.
    for (const json& horse : line["horses"]) EXPECT_EQ(horse["stake"], 0) << c.what;
  }
}

}  // namespace
}  // namespace korvant::commands

namespace korvant::commands {
namespace {

// rank and open rank with the fitted weights as the study reports them.
TEST_F(LineCommandTest, FittedWeightsRankAsTheStudyFitsThem) {
  // Nothing has been saved yet, so a store that does not exist counts as one with 0 results and
  // all 30 are still needed. The answer is either a message or the weights.
  auto few = RankingWeights(std::nullopt, true, path);
  ASSERT_TRUE(std::holds_alternative<std::string>(few));
  EXPECT_NE(std::get<std::string>(few).find("30 more results needed"), std::string::npos);
  Save(40);
  const json study = StudyJson();
  const auto fitted = RankingWeights(std::nullopt, true, path);
  ASSERT_TRUE(std::holds_alternative<race::FactorWeights>(fitted)) << std::get<std::string>(fitted);
  // The weights count from 1 and the study's JSON from 0. The study's doubles are narrowed to
  // float before the comparison, because the ranking holds floats and an exact match is wanted.
  for (int f = 1; f <= 8; ++f)
    EXPECT_EQ(std::get<race::FactorWeights>(fitted)[f],
              static_cast<float>(study["fitted"]["weights"][f - 1].get<double>()))
        << f;
  const race::FactorWeights given{0, 1, 2, 3, 4, 5, 6, 7, 8};
  // Weights given by hand come back unchanged when no fit is asked for.
  EXPECT_EQ(std::get<race::FactorWeights>(RankingWeights(given, false, path)), given);
}

}  // namespace
}  // namespace korvant::commands

namespace korvant::commands {
namespace {

// Combined with the public, the text gains a column and still fits.
TEST_F(LineCommandTest, CombinedTextFitsTheScreen) {
  {
    // The inner block ends the store's lifetime before the line opens the same path.
    auto store = store::testing::OpenStore(path);
    std::mt19937 random(7);
    // 150 priced races are above the 100 from which the line combines with the public. No scale is
    // given, so everything is fitted from the store.
    for (int k = 1; k <= 150; ++k) {
      store::SavedRace race = testing::PricedRace(k, random);
      store->Insert(race);
    }
  }
  LineRequest request;
  request.race = "last";
  request.exotics = true;
  ASSERT_EQ(Line(request), 0) << err.str();
  EXPECT_NE(out.str().find(" Comb. "), std::string::npos) << out.str();
  EXPECT_EQ(out.str().find("not combined"), std::string::npos) << out.str();
  std::istringstream text(out.str());
  for (std::string line; std::getline(text, line);) EXPECT_LE(line.size(), 80u) << line;
}

}  // namespace
}  // namespace korvant::commands
