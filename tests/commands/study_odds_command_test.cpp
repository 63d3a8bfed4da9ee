// `korvant study` over a real store whose races carry their final odds: the
// odds and entries kept by the store reach the figures against the public.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <random>
#include <sstream>

#include "cli/exit_status.h"
#include "commands/study_command.h"
#include "rules/odds.h"
#include "support/result_fixture.h"
#include "text/printed.h"

namespace korvant::commands {
namespace {

using nlohmann::json;

// Six horses of random ratings; the winner drawn from chances in proportion
// to exp(sum of the ratings / 10); odds of the public's view of those
// chances through noise at a takeout of 17 %, to two places. In every third
// race rows 1 and 2 run coupled as entry "1" at one price.
store::SavedRace RandomRace(int k, std::mt19937& random) {
  store::SavedRace race = testing::FourHorses();
  race.card.HorseCount = 6;
  race.card.RaceNumber = std::to_string(k % 9 + 1);
  std::uniform_int_distribution<int> rating(1, 12);
  std::normal_distribution<double> noise(0, 0.4);
  std::vector<double> strength, seen;
  for (int row = 1; row <= 6; ++row) {
    race.card.HorseNames[row] = "Horse " + std::to_string(row);
    double sum = 0;
    for (int f = 1; f <= race::kFactorCount; ++f)
      sum += race.card.Ratings[row][f] = static_cast<float>(rating(random));
    strength.push_back(std::exp(sum / 10));
    seen.push_back(strength.back() * std::exp(noise(random)));
  }
  const bool coupled = k % 3 == 0;
  if (coupled) seen[0] = seen[1] = (seen[0] + seen[1]) / 2;
  std::discrete_distribution<int> winner(strength.begin(), strength.end());
  const int won = winner(random) + 1;
  race.run = race::RunInOrder({won});
  double total = 0;
  for (const double s : seen) total += s;
  for (int row = 1; row <= 6; ++row) {
    const double share = coupled && row <= 2 ? 2 * seen[row - 1] : seen[row - 1];
    const double odds = std::clamp(0.83 * total / share - 1, 0.05, 999.0);
    const std::string text = text::Printed("%.2f", odds);
    race.run.SetOdds(
        row, race::RecordedOdds{text, rules::ReadOdds(text, rules::OddsSource::kCard).value});
    if (coupled && row <= 2) race.run.SetEntry(row, "1");
  }
  return race;
}

TEST(StudyOddsCommand, TheStoresOddsReachTheFiguresAgainstThePublic) {
  store::testing::TempFolder folder;
  const std::string path = folder.File("races.sqlite3");
  {
    auto races = store::testing::OpenStore(path);
    std::mt19937 random(20261225);
    for (int k = 0; k < 150; ++k) {
      store::SavedRace race = RandomRace(k, random);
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
