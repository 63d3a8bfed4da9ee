// `korvant list` over a real store in a temporary folder.
#include "commands/list_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "commands/command_status.h"
#include "race/printout.h"
#include "support/store_fixture.h"

namespace korvant::commands {
namespace {

using namespace std::chrono;
using store::RaceState;
using store::SavedRace;

std::vector<std::string> Lines(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

class ListCommandTest : public ::testing::Test {
 protected:
  // Saves a race at the given time; its ID.
  store::RaceId Save(SavedRace race, system_clock::time_point when) {
    clock.now = when;
    auto races = store::testing::OpenStore(path, store::RaceStore::Mode::kCreate, clock.Clock());
    races->Insert(race);
    return race.id;
  }
  int List(bool all, ListFormat format) {
    out.str("");
    err.str("");
    ListRequest request{path, all, format, listedAt};
    return testing::StatusOfRun(err, [&] { return ListRaces(request, out, err); });
  }

  store::testing::TempFolder folder;
  store::testing::ManualClock clock;
  std::string path = folder.File("races.sqlite3");
  system_clock::time_point listedAt = sys_days{year{2026} / 12 / 24};
  std::ostringstream out, err;
};

SavedRace RankedRace() {
  SavedRace race = store::testing::FullRace();
  race.state = RaceState::kRanked;
  race.ranking = store::testing::SampleRanking();
  race.ranking->order = {2, 1, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 13};
  return race;
}

SavedRace ShortRace() {
  SavedRace race;
  race.card.RaceDate = "  /  /  ";
  race.card.TrackName = "Santa Anita Park Downs";
  race.card.TrackName.resize(20);
  race.card.RaceNumber = "3";
  race.card.HorseCount = 0;
  return race;
}

TEST_F(ListCommandTest, MissingStoreHasNoRacesAndIsNotCreated) {
  EXPECT_EQ(List(false, ListFormat::kText), 0);
  EXPECT_EQ(out.str(), "No saved races yet.\n");
  EXPECT_EQ(List(true, ListFormat::kTsv), 0);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "");
  EXPECT_FALSE(std::filesystem::exists(path));
}

TEST_F(ListCommandTest, TableAndTsvShowEachRaceNewestFirst) {
  const auto ranked = Save(RankedRace(), sys_days{year{2026} / 12 / 23} + hours{18} + minutes{5});
  const auto typing = Save(ShortRace(), sys_days{year{2025} / 3 / 9} + hours{7});
  ASSERT_EQ(List(false, ListFormat::kText), 0);
  const std::string rankedId = std::to_string(ranked), typingId = std::to_string(typing);
  EXPECT_EQ(Lines(out.str()),
            (std::vector<std::string>{
                "  ID Saved (UTC) Date     Track            No Hs State  Best horse          2nd",
                "   " + rankedId +
                    " 12-23 18:05 06/14/91 Santa Anita Park 07 13 ranked 100% Pure"
                    "         100.0",
                "   " + typingId + " 2025-03-09    /  /   Santa Anita Park 3   0 typing",
            }));
  ASSERT_EQ(List(false, ListFormat::kTsv), 0);
  EXPECT_EQ(
      Lines(out.str()),
      (std::vector<std::string>{
          rankedId + "\t2026-12-23 18:05:00\t06/14/91\tSanta Anita Park\t07\t13\tranked\t"
                     "100% Pure\t100.0",
          typingId + "\t2025-03-09 07:00:00\t  /  /  \tSanta Anita Park Dow\t3\t0\ttyping\t\t",
      }));
  EXPECT_EQ(err.str(), "");
}

// A spreadsheet opening the TSV takes no text for a formula, blanks before it or not.
TEST_F(ListCommandTest, TsvGuardsTextsAsACardDoes) {
  SavedRace race = RankedRace();
  race.card.TrackName = "=HYPERLINK(\"x\")";
  race.card.RaceNumber = "-1";
  race.card.HorseNames[2] = " @Sum";
  const auto id = Save(race, clock.now);
  ASSERT_EQ(List(false, ListFormat::kTsv), 0) << err.str();
  std::vector<std::string> cells;
  std::istringstream line(Lines(out.str()).at(0));
  for (std::string cell; std::getline(line, cell, '\t');) cells.push_back(cell);
  ASSERT_EQ(cells.size(), 9u);
  EXPECT_EQ(cells[0], std::to_string(id));
  EXPECT_EQ(cells[3], "'=HYPERLINK(\"x\")");
  EXPECT_EQ(cells[4], "'-1");
  EXPECT_EQ(cells[7], "' @Sum");
}

TEST_F(ListCommandTest, LastTwentyUnlessAll) {
  std::vector<store::RaceId> ids;
  const auto start = clock.now;
  for (int k = 0; k < 25; ++k)
    ids.push_back(Save(store::testing::FullRace(), start + minutes(25 - k)));
  // Saved earlier and earlier: the first ID is the newest.
  auto listedIds = [&] {
    std::vector<store::RaceId> listed;
    for (const std::string& line : Lines(out.str())) listed.push_back(std::stoll(line));
    return listed;
  };
  ASSERT_EQ(List(false, ListFormat::kTsv), 0);
  EXPECT_EQ(listedIds(), std::vector<store::RaceId>(ids.begin(), ids.begin() + 20));
  ASSERT_EQ(List(true, ListFormat::kTsv), 0);
  EXPECT_EQ(listedIds(), ids);
  ASSERT_EQ(List(false, ListFormat::kText), 0);
  EXPECT_EQ(Lines(out.str()).size(), 21u);  // the heading and twenty races
}

// The runner-up's score as the results screen shows it: rounded to two
// decimals, then by the picture's decimal text half up, never printf's
// rounding of the binary value.
TEST_F(ListCommandTest, RunnerUpScoreIsShownAsTheResultsScreenShowsIt) {
  const struct {
    float score;
    const char* shown;
  } cases[] = {{45.649f, "45.7"}, {96.149f, "96.2"}, {0.25f, "0.3"}, {-99.5f, "-99.5"}};
  for (const auto& c : cases) {
    SavedRace race = RankedRace();
    race.ranking->scores[0] = c.score;  // row 1, ranked second
    Save(race, clock.now);
    ASSERT_EQ(List(false, ListFormat::kTsv), 0);
    const std::string line = Lines(out.str())[0];
    EXPECT_EQ(line.substr(line.rfind('\t') + 1), c.shown) << c.score;
    EXPECT_EQ(line.substr(line.rfind('\t') + 1), race::ShownScore(c.score)) << c.score;
  }
}

TEST_F(ListCommandTest, WidestValuesFitSeventyNineColumns) {
  SavedRace race = RankedRace();
  race.card.TrackName = std::string(20, 'W');
  race.card.HorseNames[2] = std::string(17, 'M');
  race.card.RaceNumber = "99";
  race.card.HorseCount = -9;
  race.ranking->scores[0] = -99.5f;
  Save(race, clock.now);
  ASSERT_EQ(List(false, ListFormat::kText), 0);
  for (const std::string& line : Lines(out.str())) EXPECT_LE(line.size(), 79u) << line;
}

TEST_F(ListCommandTest, DamagedRaceIsListedAsDamagedAndReported) {
  const auto id = Save(store::testing::FullRace(), clock.now);
  const auto sound = Save(store::testing::FullRace(), clock.now);
  store::testing::RunSql(
      path, "UPDATE races SET track = char(27) || '[2J' WHERE id = " + std::to_string(id));
  EXPECT_EQ(List(false, ListFormat::kTsv), 1);
  EXPECT_EQ(Lines(out.str())[1], std::to_string(id) + "\t\t\t\t\t\tdamaged\t\t");
  EXPECT_EQ(Lines(out.str())[0].substr(0, std::to_string(sound).size() + 1),
            std::to_string(sound) + "\t");
  EXPECT_EQ(Lines(err.str()).size(), 1u);
  EXPECT_NE(err.str().find("damaged"), std::string::npos);
  EXPECT_EQ(out.str().find('\x1b'), std::string::npos);
}

TEST_F(ListCommandTest, StoreThatIsNotOneIsReportedOnce) {
  store::testing::WriteFile(path, "not a store\n");
  EXPECT_EQ(List(false, ListFormat::kText), 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(Lines(err.str()).size(), 1u);
  EXPECT_EQ(store::testing::FileBytes(path), "not a store\n");
}

}  // namespace
}  // namespace korvant::commands
