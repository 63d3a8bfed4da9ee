// `korvant line` on a store whose races with a result carry their odds: the
// line combines its chances with the public's by the study's fit.
#include <gtest/gtest.h>

#include <cmath>
#include <nlohmann/json.hpp>
#include <sstream>

#include "cli/exit_status.h"
#include "commands/line_command.h"
#include "commands/study_command.h"
#include "priced_races.h"

namespace korvant::commands {
namespace {

using nlohmann::json;

class LineBlendTest : public ::testing::Test {
 protected:
  void Save(int races) {
    auto store = store::testing::OpenStore(path);
    std::mt19937 random(20261225);
    for (int k = 0; k < races; ++k) {
      store::SavedRace race = testing::PricedRace(k, random);
      store->Insert(race);
    }
  }
  json Run(bool study) {
    std::ostringstream out, err;
    Outcome outcome;
    if (study) {
      StudyRequest request;
      request.storePath = path;
      request.format = StudyFormat::kJson;
      outcome = StudySavedRaces(request, out, err);
    } else {
      LineRequest request;
      request.storePath = path;
      request.race = "last";
      request.format = LineFormat::kJson;
      outcome = LineRace(request, out, err);
    }
    EXPECT_EQ(cli::StatusOf(outcome), 0) << err.str();
    return json::parse(out.str());
  }

  store::testing::TempFolder folder;
  std::string path = folder.File("races.sqlite3");
};

// Every race is priced, so the line's scale is the study's and so are alpha
// and beta; each interest's c is exp(alpha ln p + beta ln pi) over the race.
TEST_F(LineBlendTest, TheLineCombinesByTheStudysAlphaAndBeta) {
  Save(150);  // the last race, 149, runs no entry
  const json line = Run(false);
  const json study = Run(true);
  ASSERT_TRUE(line["alpha"].is_number()) << line;
  const json& combined = study["combined"];
  EXPECT_NEAR(line["alpha"].get<double>(), combined["alpha"].get<double>(),
              1e-6 * combined["alpha_se"].get<double>());
  EXPECT_NEAR(line["beta"].get<double>(), combined["beta"].get<double>(),
              1e-6 * combined["beta_se"].get<double>());
  const double a = line["alpha"], b = line["beta"];
  double sum = 0;
  for (const json& horse : line["horses"])
    sum += std::exp(a * std::log(horse["probability"].get<double>()) +
                    b * std::log(horse["public_probability"].get<double>()));
  for (const json& horse : line["horses"]) {
    const double c = std::exp(a * std::log(horse["probability"].get<double>()) +
                              b * std::log(horse["public_probability"].get<double>())) /
                     sum;
    EXPECT_NEAR(horse["combined_probability"].get<double>(), c, 1e-12) << horse;
  }
  for (const json& warning : line["warnings"])
    EXPECT_EQ(warning.get<std::string>().find("not combined"), std::string::npos) << warning;
}

// Under 100 priced races the line stays with the model's chances.
TEST_F(LineBlendTest, FewPricedRacesLeaveTheLineUncombined) {
  Save(99);
  const json line = Run(false);
  EXPECT_TRUE(line["alpha"].is_null());
  EXPECT_TRUE(line["horses"][0]["combined_probability"].is_null());
}

}  // namespace
}  // namespace korvant::commands
