// `korvant study` over a real store in a temporary folder: which saved races
// reach the study and how the report comes out. The figures themselves are
// the study's own tests' business.
#include "commands/study_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/exit_status.h"
#include "commands/finish_command.h"
#include "support/result_fixture.h"

namespace korvant::commands {
namespace {

using nlohmann::json;

store::SavedRace RaceRun(const char* track, std::string_view date, std::vector<int> finish,
                         std::optional<double> payoff = {}) {
  store::SavedRace race = testing::FourHorses();
  race.card.TrackName = track;
  race.card.RaceDate = std::string(date);
  race.run = race::RunInOrder(finish, payoff);
  return race;
}

// Results only in races of one running horse: nothing to study, as when no
// race has a result.
TEST(StudyCommand, OnlyOneRunnerRacesAreNothingToStudy) {
  store::testing::TempFolder folder;
  const std::string path = folder.File("races.sqlite3");
  store::SavedRace alone = RaceRun("Belmont", "06/14/91", {1});
  for (int row = 2; row <= 4; ++row) alone.run.SetScratched(row, true);
  store::testing::OpenStore(path)->Insert(alone);
  std::ostringstream out, err;
  StudyRequest request;
  request.storePath = path;
  EXPECT_EQ(cli::StatusOf(StudySavedRaces(request, out, err)), 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(),
            "korvant: no race with a result can be studied: 1 with one running horse, 0 with a "
            "factor total below 0, 0 edited after their result\n");
}

class StudyCommandTest : public ::testing::Test {
 protected:
  // 1: Belmont, won by the top pick (Blue Shoe), Blue scratched, paid $6.00;
  // 2: Del Mar in 1992, won by Black Magic; 3: no result; 4: Belmont, its
  // card changed after the result; 5: Belmont without a date, won by row 3.
  void SetUp() override {
    auto races = store::testing::OpenStore(path);
    store::SavedRace first = RaceRun("Belmont", "06/14/91", {1, 2}, 6.0);
    first.run.SetScratched(4, true);
    store::SavedRace second = RaceRun("Del Mar", "07/01/92", {2});
    store::SavedRace untold = testing::FourHorses();
    store::SavedRace edited = RaceRun("Belmont", "06/15/91", {2, 1});
    store::SavedRace undated = RaceRun("BELMONT", race::kEmptyDate, {3});
    for (store::SavedRace* race : {&first, &second, &untold, &edited, &undated})
      races->Insert(*race);
    edited.card.Ratings[2][1] = 40;  // typed with hindsight
    ASSERT_EQ(races->Update(edited), store::SaveOutcome::kSaved);
    ASSERT_TRUE(edited.editedAfterResult);
  }

  int Study(StudyRequest request) {
    out.str("");
    err.str("");
    request.storePath = path;
    return cli::StatusOf(StudySavedRaces(request, out, err));
  }
  json Report(study::RaceFilter filter = {}) {
    StudyRequest request;
    request.filter = std::move(filter);
    request.format = StudyFormat::kJson;
    EXPECT_EQ(Study(request), 0) << err.str();
    return json::parse(out.str());
  }

  store::testing::TempFolder folder;
  std::string path = folder.File("races.sqlite3");
  std::ostringstream out, err;
};

TEST_F(StudyCommandTest, TakesTheRacesWithAResultAndCountsTheEditedOne) {
  const json report = Report();
  EXPECT_EQ(report["races"], 3);
  EXPECT_EQ(report["starters"], 3 + 4 + 4);  // the scratched horse did not start
  EXPECT_EQ(report["left_out"]["edited_after_result"], 1);
  EXPECT_DOUBLE_EQ(report["top_pick"]["win_rate"].get<double>(), 1.0 / 3);
  EXPECT_DOUBLE_EQ(report["top_pick"]["roi"].get<double>(), (6.0 - 2.0) / 2.0);
  EXPECT_EQ(report["top_pick"]["payoff_races"], 1);
  EXPECT_EQ(report["factors"].size(), 8u);
  EXPECT_FALSE(report.contains("user"));
  EXPECT_EQ(err.str(), "");
}

// The race changed after its result is left out with the way back named;
// recording its result again, with the same order, brings it back.
TEST_F(StudyCommandTest, ResultRecordedAgainBringsTheEditedRaceBack) {
  const std::string why =
      "1 race was changed after the result and is left out (race 4): record each result again to "
      "study it (korvant finish ID HORSE...)";
  const json before = Report();
  // The small-sample warning comes first, then the reasons for leaving races out.
  ASSERT_GE(before["messages"].size(), 2u) << before["messages"];
  EXPECT_NE(before["messages"][0].get<std::string>().find("too few to trust"), std::string::npos);
  EXPECT_EQ(before["messages"][1], why);
  ASSERT_EQ(Study({}), 0) << err.str();
  EXPECT_NE(out.str().find("- 1 race was changed after the result"), std::string::npos);

  FinishRequest finish;
  finish.storePath = path;
  finish.race = "4";
  finish.horses = {"2", "1"};
  std::ostringstream said;
  ASSERT_EQ(cli::StatusOf(FinishRace(finish, said, err)), 0) << err.str();
  EXPECT_FALSE(store::testing::OpenStore(path)->Load(4)->editedAfterResult);
  const json report = Report();
  EXPECT_EQ(report["races"], 4);
  EXPECT_EQ(report["left_out"]["edited_after_result"], 0);
  for (const json& message : report["messages"])
    EXPECT_EQ(message.get<std::string>().find("changed after the result"), std::string::npos);

  // A later change to the card marks it again.
  auto races = store::testing::OpenStore(path);
  store::SavedRace again = *races->Load(4);
  again.card.Ratings[1][1] = 41;
  ASSERT_EQ(races->Update(again), store::SaveOutcome::kSaved);
  EXPECT_TRUE(races->Load(4)->editedAfterResult);
}

TEST_F(StudyCommandTest, TrackAndDatesChooseTheRaces) {
  const struct {
    const char* what;
    study::RaceFilter filter;
    int races, editedLeftOut;
  } cases[] = {
      {"belmont, any case", {"belmont", {}, {}}, 2, 1},
      {"del mar", {"DEL MAR", {}, {}}, 1, 0},
      {"from 1992: the undated race goes", {{}, 19920101, {}}, 1, 0},
      {"to a day in 1991", {{}, {}, 19910614}, 1, 0},
      {"to 1991", {{}, {}, 19911231}, 1, 1},
  };
  for (const auto& c : cases) {
    const json report = Report(c.filter);
    EXPECT_EQ(report["races"], c.races) << c.what;
    EXPECT_EQ(report["left_out"]["edited_after_result"], c.editedLeftOut) << c.what;
  }
}

TEST_F(StudyCommandTest, UserWeightsAreAThirdContender) {
  StudyRequest request;
  request.format = StudyFormat::kJson;
  request.weights = race::FactorWeights{0, 1, 1, 1, 1, 1, 1, 1, 30};
  ASSERT_EQ(Study(request), 0) << err.str();
  const json report = json::parse(out.str());
  ASSERT_TRUE(report.contains("user"));
  EXPECT_EQ(report["user"]["weights"][7], 30.0);
  EXPECT_TRUE(report["cross_validation"].contains("user"));
}

TEST_F(StudyCommandTest, TextReportInAsciiWithoutAUtf8Locale) {
  ASSERT_EQ(Study({}), 0) << err.str();
  const std::string text = out.str();
  // The small-sample warning stands before everything else.
  EXPECT_EQ(text.rfind("- Warning: only 3 races with a winner: the figures are too few to trust\n"
                       "\nStudy of 3 races with a winner, 11 starters\n",
                       0),
            0u)
      << text;
  EXPECT_NE(text.find("1 edited after the result"), std::string::npos) << text;
  EXPECT_TRUE(std::all_of(text.begin(), text.end(),
                          [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
}

TEST_F(StudyCommandTest, NothingWithinTheLimitsIsSaidSo) {
  StudyRequest request;
  request.filter = {"Belmont", 19920101, {}};
  EXPECT_EQ(Study(request), 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "korvant: no race with a result is within --track, --from and --to\n");
}

TEST(StudyCommand, NoResultYetIsAFailure) {
  store::testing::TempFolder folder;
  const std::string path = folder.File("races.sqlite3");
  std::ostringstream out, err;
  StudyRequest request;
  request.storePath = path;
  EXPECT_EQ(cli::StatusOf(StudySavedRaces(request, out, err)), 1);
  EXPECT_FALSE(std::filesystem::exists(path));  // no store, and none made

  // Races without results, and a result whose winner did not run.
  auto races = store::testing::OpenStore(path);
  store::SavedRace untold = testing::FourHorses();
  races->Insert(untold);
  store::SavedRace scratchedWinner = RaceRun("Belmont", "06/14/91", {2});
  scratchedWinner.run.SetScratched(2, true);
  races->Insert(scratchedWinner);
  EXPECT_EQ(cli::StatusOf(StudySavedRaces(request, out, err)), 1);
  EXPECT_EQ(out.str(), "");
  EXPECT_EQ(err.str(), "korvant: no race has a result yet\nkorvant: no race has a result yet\n");
}

}  // namespace
}  // namespace korvant::commands
