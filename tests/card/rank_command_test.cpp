/*
 * Runs RankCards on CSV cards written into a temporary folder and checks the status, the output
 * and the error text it leaves behind. The helper Rank builds the request and collects the three
 * results, so a test mostly writes a card, calls it and compares. Text output is held against
 * golden files, CSV against exact rows, and JSON is parsed and, for one race, set beside the
 * result of calling the reader and the ranking directly. The later tests work on small races whose
 * scores can be computed by hand, and on files that cannot be read in full.
 */
#include "commands/rank_command.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "card/card_reading.h"
#include "cli/exit_status.h"
#include "commands/fd_output.h"
#include "race/handicap.h"
#include "race/printout.h"
#include "support/temp_folder.h"

namespace korvant::commands {
namespace {

using card::testing::kHeader;
using test_support::FileBytes;
using test_support::TempFolder;

// The race of the README: its hard copy is the golden file of the results.
const std::string kGoldenRace =
    "06/14/91,Santa Anita Park,07,Thunder Road Lady,12,4,6,3,-3,2,5,8\n"
    "06/14/91,Santa Anita Park,07,Golden Harbor Kid,8,9,7,6,5,9,8,4\n"
    "06/14/91,Santa Anita Park,07,Misty River Queen,6,7,8,9,6,5,7,6\n";
// Shoe, Quick leaves its third rating empty, and the tests expect status 0 for this card, so a
// blank rating must not count as a failure.
const std::string kSecondRace =
    "06/14/91,Santa Anita Park,08,=Sum,5,5,5,5,5,5,5,5\n"
    "06/14/91,Santa Anita Park,08,\"Shoe, Quick\",9,3,,7,2,8,6,5\n";

struct Ranked {
  int status;
  std::string out, err;
};

// The request is filled by position, so its members must keep the order format, input data, files,
// weights. Reordering them means changing this line as well.
Ranked Rank(RankFormat format, const std::vector<std::string>& files, bool inputData = false,
            const race::FactorWeights& weights = race::kFixedWeights) {
  std::ostringstream out, err;
  // RankCards has to finish before the streams are turned into strings, hence the status is kept
  // in a variable first.
  const int status = cli::StatusOf(RankCards({format, inputData, files, weights}, out, err));
  return {status, out.str(), err.str()};
}

// The golden files may hold CR LF line ends while the text format writes plain LF, so CRs are
// dropped from the golden side before comparing.
std::string WithoutCr(std::string text) {
  std::erase(text, '\r');
  return text;
}

TEST(RankCommand, TextIsTheHardCopyWithLfLineEnds) {
  TempFolder folder;
  const std::string card = folder.Write("golden.csv", kHeader + kGoldenRace);
  const struct {
    bool inputData;
    const char* golden;
  } cases[] = {{false, "results_only.txt"}, {true, "results_and_input_data.txt"}};
  for (const auto& c : cases) {
    // The same card is given twice: the output must be the golden text twice over, which shows
    // that a repeated file is ranked again and that nothing is put between two printouts.
    const Ranked ranked = Rank(RankFormat::kText, {card, card}, c.inputData);
    const std::string once = WithoutCr(FileBytes(std::string(KORVANT_GOLDEN_DIR "/") + c.golden));
    // Stops here, with the golden file's name, when there is no text to compare with.
    ASSERT_FALSE(once.empty()) << c.golden;
    EXPECT_EQ(ranked.out, once + once) << c.golden;
    EXPECT_EQ(ranked.status, 0) << ranked.err;
  }
}

TEST(RankCommand, CsvHasOneRowPerPositionAsTheScreenShowsIt) {
  TempFolder folder;
  const std::string card = folder.Write("two.csv", kHeader + kGoldenRace + kSecondRace);
  const Ranked ranked = Rank(RankFormat::kCsv, {card});
  EXPECT_EQ(ranked.status, 0) << ranked.err;
  // Rows come in ranking order, but the last column keeps the horse's place in the card: Golden
  // Harbor Kid is listed second and wins, so it has rank 1 and row 2.
  const std::string expected =
      "date,track,race,rank,score,horse,row\r\n"
      "06/14/91,Santa Anita Park,07,1,100.0,Golden Harbor Kid,2\r\n"
      "06/14/91,Santa Anita Park,07,2,99.0,Misty River Queen,3\r\n"
      "06/14/91,Santa Anita Park,07,3,47.6,Thunder Road Lady,1\r\n";
  // Compares the beginning only, because the rows of the second race follow in the same output.
  ASSERT_EQ(ranked.out.substr(0, expected.size()), expected);
  // The second race: a formula guarded, a comma quoted.
  EXPECT_NE(ranked.out.find(",'=Sum,1\r\n"), std::string::npos) << ranked.out;
  // Rows are counted anew in each race: this is the fifth horse of the file but row 2 of race 08.
  EXPECT_NE(ranked.out.find(",\"Shoe, Quick\",2\r\n"), std::string::npos) << ranked.out;
}

TEST(RankCommand, JsonHoldsTheShownAndTheStoredScores) {
  TempFolder folder;
  const std::string card = folder.Write("two.csv", kHeader + kGoldenRace + kSecondRace);
  const Ranked ranked = Rank(RankFormat::kJson, {card});
  const auto json = nlohmann::json::parse(ranked.out);
  // An assert and not an expect, since indexing a const JSON array past its end is undefined.
  ASSERT_EQ(json.size(), 2u);
  const auto& race = json[0];
  EXPECT_EQ(race["track"], "Santa Anita Park");
  EXPECT_EQ(race["line"], 2);
  // The ranking lists row numbers, best first: row 2 wins, then row 3, then row 1, as in the CSV.
  EXPECT_EQ(race["ranking"], nlohmann::json({2, 3, 1}));
  // Reads and ranks the first race without the command, to get the stored scores that the JSON is
  // checked against.
  const auto typed = card::testing::ReadText(kHeader + kGoldenRace).races.at(0).card;
  const race::Handicap result = race::RankHorses(typed);
  // Rows count from 1 in Scores and Ratings, while the JSON array counts from 0, hence the row - 1
  // below.
  for (int row = 1; row <= 3; ++row) {
    const auto& horse = race["horses"][row - 1];
    EXPECT_EQ(horse["row"], row);
    EXPECT_EQ(horse["shown"], race::ShownScore(result.Scores[row]));
    // The decimal reads back to exactly the stored single-precision score.
    EXPECT_EQ(static_cast<float>(horse["score"].get<double>()), result.Scores[row]);
    // ... and is the short decimal of a float, not the long one of a double.
    const std::string written = horse["score"].dump();
    // Nine significant digits are enough to bring back any single-precision number, where a double
    // can need 17. Counting digits alone leaves out the sign and the point.
    EXPECT_LE(std::count_if(written.begin(), written.end(), ::isdigit), 9) << written;
    EXPECT_EQ(horse["ratings"][0], typed.Ratings[row][1]);
  }
  // Horses stay in card order and carry their rank, so the winner is found at index 1, not 0.
  EXPECT_EQ(race["horses"][1]["rank"], 1);
  // The name is plain here: the apostrophe that guards a formula belongs to the CSV.
  EXPECT_EQ(json[1]["horses"][0]["name"], "=Sum");
}

TEST(RankCommand, JsonCarriesTheIdOnlyWhenTheCardHasOne) {
  TempFolder folder;
  // Takes the first line of the golden race with its line end, because the single "12," in front
  // gives an id to that one line only.
  const std::string withId = folder.Write(
      "id.csv", "id," + kHeader + "12," + kGoldenRace.substr(0, kGoldenRace.find('\n') + 1));
  const std::string without = folder.Write("plain.csv", kHeader + kGoldenRace);
  const auto json = nlohmann::json::parse(Rank(RankFormat::kJson, {withId, without}).out);
  ASSERT_EQ(json.size(), 2u);
  EXPECT_EQ(json[0]["id"], 12);
  EXPECT_EQ(json[0]["file"], withId);
  EXPECT_FALSE(json[1].contains("id"));
}

// A file name is shown the same safe way in the JSON and in messages: bytes
// that are not UTF-8 and control characters as \xNN, the rest as it is.
TEST(RankCommand, AFileNameOfAnyBytesIsShownSafely) {
  TempFolder folder;
  // C3 A9 is valid UTF-8 for one accented letter and must stay as it is; FF cannot occur in UTF-8
  // and must be escaped.
  const std::string good = folder.Write("caf\xC3\xA9 \xFF.csv", kHeader + kGoldenRace);
  const std::string bad = folder.Write("\x1B[2J\n.csv", "no header\n");
  // The doubled backslash makes this the four visible characters \xFF, not the byte.
  const std::string shown = folder.File("caf\xC3\xA9 \\xFF.csv");
  const Ranked json = Rank(RankFormat::kJson, {good, bad});
  EXPECT_EQ(json.status, 1);
  const auto parsed = nlohmann::json::parse(json.out);
  ASSERT_EQ(parsed.size(), 1u);
  EXPECT_EQ(parsed[0]["file"], shown);
  // The message begins with the file name and a colon, so the text before the first colon is the
  // name as shown.
  EXPECT_EQ(json.err.substr(0, json.err.find(':')), folder.File("\\x1B[2J\\x0A.csv"));
  // One line end in all: the one inside the file name must not break the message in two.
  EXPECT_EQ(std::count(json.err.begin(), json.err.end(), '\n'), 1) << json.err;
}

// The picture writes a score too wide for it after a "%"; a CSV or JSON
// reader is given the score's own text.
TEST(RankCommand, AScoreTooWideForThePictureIsWrittenWithoutItsMark) {
  TempFolder folder;
  const std::string card = folder.Write("wide.csv", kHeader +
                                                        "06/14/91,T,07,X,1,0,0,0,0,0,0,0\n"
                                                        "06/14/91,T,07,Y,0,0,0,0,0,0,0,1\n"
                                                        "06/14/91,T,07,Z,0,0,0,0,0,0,0,1\n");
  // Index 0 is not a factor. X holds all of the first factor: -5 x 1 = -5. Y and Z halve the last:
  // 6 x 1/2 = 3, the best score. X is shown as -5/3 of 100, which is -166.7.
  const race::FactorWeights weights{0, -5, 0, 0, 0, 0, 0, 0, 6};
  const Ranked csv = Rank(RankFormat::kCsv, {card}, false, weights);
  EXPECT_NE(csv.out.find(",3,-166.7,X,1\r\n"), std::string::npos) << csv.out;
  const auto json = nlohmann::json::parse(Rank(RankFormat::kJson, {card}, false, weights).out);
  EXPECT_EQ(json[0]["horses"][0]["shown"], "-166.7");
  // The hard copy keeps the picture's own form.
  EXPECT_NE(Rank(RankFormat::kText, {card}, false, weights).out.find("%-166.7"), std::string::npos);
}

// The output must still parse when the one file given cannot be opened; the failure shows in the
// status.
TEST(RankCommand, JsonOfNoRaceIsAnEmptyArray) {
  TempFolder folder;
  const Ranked ranked = Rank(RankFormat::kJson, {folder.File("missing.csv")});
  EXPECT_EQ(nlohmann::json::parse(ranked.out), nlohmann::json::array());
  EXPECT_EQ(ranked.status, 1);
}

// A tiny race worked out by hand: A is ahead of B on the first factor only
// (3 against 1), level on the others (1 and 1); C, far ahead on every factor,
// is scratched. A's shares are 3/4 and 1/2, B's 1/4 and 1/2.
const std::string kScratchRace =
    "date,track,race,horse,stretch_drive,last_3_races,class,money_won,last_raced,"
    "expert_selection,jockey,age,scratched\n"
    "06/14/91,Aqueduct,3,A,3,1,1,1,1,1,1,1,\n"
    "06/14/91,Aqueduct,3,B,1,1,1,1,1,1,1,1,\n"
    "06/14/91,Aqueduct,3,C,9,9,9,9,9,9,9,9,y\n";

TEST(RankCommand, LeavesTheScratchedHorseOutAndRanksWithTheWeightsGiven) {
  TempFolder folder;
  const std::string card = folder.Write("scratch.csv", kScratchRace);
  // Scores are shown relative to the winner's 100, so doubling the weights cancels out and leaves
  // 86.8.
  const struct {
    const char* what;
    race::FactorWeights weights;
    const char* second;  // B's score as shown; A has 100.0
  } cases[] = {
      // (10 x 1/4 + 61 x 1/2) / (10 x 3/4 + 61 x 1/2) = 33/38
      {"fixed", race::kFixedWeights, "86.8"},
      {"fixed doubled", {0, 20, 20, 20, 18, 18, 16, 16, 14}, "86.8"},
      // (1/4 + 7/2) / (3/4 + 7/2) = 15/17
      {"all alike", {0, 1, 1, 1, 1, 1, 1, 1, 1}, "88.2"},
      // 1/4 against 3/4
      {"first factor only", {0, 2, 0, 0, 0, 0, 0, 0, 0}, "33.3"},
  };
  for (const auto& c : cases) {
    const Ranked ranked = Rank(RankFormat::kCsv, {card}, false, c.weights);
    EXPECT_EQ(ranked.status, 0) << c.what << ranked.err;
    // The whole output is compared, so a row for C would fail the test.
    EXPECT_EQ(ranked.out, std::string("date,track,race,rank,score,horse,row\r\n"
                                      "06/14/91,Aqueduct,3,1,100.0,A,1\r\n"
                                      "06/14/91,Aqueduct,3,2,") +
                              c.second + ",B,2\r\n")
        << c.what;
  }
  // Without the mark C runs, and wins.
  std::string running = kScratchRace;
  // The last ",y" is the mark on C's line; leaving the comma keeps the cell, now empty.
  running.replace(running.rfind(",y"), 2, ",");
  const Ranked all = Rank(RankFormat::kCsv, {folder.Write("running.csv", running)});
  EXPECT_NE(all.out.find(",1,100.0,C,3\r\n"), std::string::npos) << all.out;
}

TEST(RankCommand, TextAndJsonShowNoRankForTheScratchedHorse) {
  TempFolder folder;
  const std::string card = folder.Write("scratch.csv", kScratchRace);
  const Ranked text = Rank(RankFormat::kText, {card});
  EXPECT_NE(text.out.find("100.0        A\n"), std::string::npos) << text.out;
  EXPECT_NE(text.out.find("86.8        B\n"), std::string::npos) << text.out;
  EXPECT_EQ(text.out.find("  C\n"), std::string::npos) << text.out;
  const auto json = nlohmann::json::parse(Rank(RankFormat::kJson, {card}).out);
  ASSERT_EQ(json.size(), 1u);
  EXPECT_EQ(json[0]["ranking"], nlohmann::json({1, 2}));
  EXPECT_EQ(json[0]["scratched"], nlohmann::json({3}));
  // C keeps its place among the horses, so row numbers still match the card; it is missing from
  // the ranking and its rank is null.
  EXPECT_EQ(json[0]["horses"][2]["name"], "C");
  EXPECT_TRUE(json[0]["horses"][2]["rank"].is_null());
  // A race with no horse scratched has no such key, as before.
  const auto plain = nlohmann::json::parse(
      Rank(RankFormat::kJson, {folder.Write("g.csv", kHeader + kGoldenRace)}).out);
  EXPECT_FALSE(plain[0].contains("scratched"));
}

TEST(RankCommand, RanksWhatItCanAndFailsForTheRest) {
  TempFolder folder;
  const std::string good = folder.Write("good.csv", kHeader + kGoldenRace);
  const std::string bad =
      folder.Write("bad.csv", kHeader + kSecondRace + card::testing::Row("09", "X", "100"));
  const struct {
    std::vector<std::string> files;
    int status;
    std::string err;
    long positions;  // rows written after the header
  } cases[] = {
      {{good}, 0, "", 3},
      {{good, bad}, 1, bad + ":4: stretch_drive: \"100\" is not a rating", 5},
      {{folder.File("none.csv"), good},
       1,
       "korvant: " + folder.File("none.csv") + ": No such file or directory",
       3},
      {{folder.path().string(), good},
       1,
       "korvant: " + folder.path().string() + ": Is a directory",
       3},
  };
  for (const auto& c : cases) {
    const Ranked ranked = Rank(RankFormat::kCsv, c.files);
    EXPECT_EQ(ranked.status, c.status) << ranked.err;
    EXPECT_EQ(ranked.err.substr(0, c.err.size()), c.err);
    // An empty expected text matches any beginning, so this line is what proves that a good card
    // leaves no message.
    EXPECT_EQ(c.err.empty(), ranked.err.empty()) << ranked.err;
    const auto rows = std::count(ranked.out.begin(), ranked.out.end(), '\n');
    // The 1 is the header, written once even when two files are ranked.
    EXPECT_EQ(rows, 1 + c.positions);
  }
}

}  // namespace
}  // namespace korvant::commands
