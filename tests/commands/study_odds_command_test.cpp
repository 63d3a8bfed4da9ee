// `korvant study` over a real store whose races carry their final odds: the
// odds and entries kept by the store reach the figures against the public.
#include <gtest/gtest.h>

#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/exit_status.h"
#include "commands/study_command.h"
#include "priced_races.h"

namespace korvant::commands {
namespace {

using nlohmann::json;

TEST(StudyOddsCommand, TheStoresOddsReachTheFiguresAgainstThePublic) {
  store::testing::TempFolder folder;
  const std::string path = folder.File("races.sqlite3");
  {
    auto races = store::testing::OpenStore(path);
    std::mt19937 random(20261225);
    for (int k = 0; k < 150; ++k) {
      store::SavedRace race = testing::PricedRace(k, random);
      races->Insert(race);
    }
  }
  std::ostringstream out, err;
  StudyRequest request;
  request.storePath = path;
  request.format = StudyFormat::kJson;
  ASSERT_EQ(cli::StatusOf(StudySavedRaces(request, out, err)), 0) << err.str();
  const json report = json::parse(out.str());
  EXPECT_EQ(report["public"]["races"], 150);
  EXPECT_LT(report["public"]["log_likelihood"].get<double>(), 0);
  EXPECT_TRUE(report["combined"]["alpha"].is_number()) << report["messages"];
  EXPECT_TRUE(report["combined"]["beta_se"].is_number());
  EXPECT_EQ(report["cross_validation"]["combined_minus_public"]["races"], 150);
  EXPECT_EQ(report["calibration"]["combined_races"], 150);
  EXPECT_TRUE(report["verdicts"]["combined_vs_public"]["sentence"].is_string());
  EXPECT_GT(report["overlay_bets"]["bets"].get<int>(), 0);

  // The text report says it too.
  std::ostringstream text;
  request.format = StudyFormat::kText;
  ASSERT_EQ(cli::StatusOf(StudySavedRaces(request, text, err)), 0) << err.str();
  EXPECT_NE(text.str().find("The combined model "), std::string::npos) << text.str();
}

}  // namespace
}  // namespace korvant::commands
