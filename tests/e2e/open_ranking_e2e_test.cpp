// `korvant open` of a race imported with a scratched horse: the form keeps
// the horse, the results screen leaves it out, with the fixed weights or with
// those of --weights.

#include <fstream>
#include <string>

#include "e2e/korvant_session.h"

namespace korvant::e2e {
namespace {

// The race of the golden printout, Golden Harbor Kid scratched.
constexpr const char* kScratchedCard =
    "date,track,race,horse,stretch_drive,last_3_races,class,money_won,last_raced,"
    "expert_selection,jockey,age,scratched\n"
    "06/14/91,Santa Anita Park,07,Thunder Road Lady,12,4,6,3,-3,2,5,8,\n"
    "06/14/91,Santa Anita Park,07,Golden Harbor Kid,8,9,7,6,5,9,8,4,y\n"
    "06/14/91,Santa Anita Park,07,Misty River Queen,6,7,8,9,6,5,7,6,\n";

TmuxOptions WithStore(const ScratchFolder& folder, const std::string& extra) {
  TmuxOptions options = Korvant(folder.path(), extra);
  options.env.emplace_back("KORVANT_STORE", (folder.path() / "races.sqlite3").string());
  return options;
}

void ImportScratchedRace(const ScratchFolder& folder) {
  std::ofstream(folder.path() / "card.csv") << kScratchedCard;
  TmuxSession import(WithStore(folder, "import card.csv"));
  ASSERT_TRUE(import.WaitFor("Imported 1 race, ID 1"));
  ASSERT_TRUE(import.WaitForExit(0));
}

struct OpenCase {
  const char* name;
  const char* args;
  const char* first;  // rows 6 and 7 of the results, from column 26
  const char* second;
};

class OpenE2e : public ::testing::TestWithParam<OpenCase> {};

TEST_P(OpenE2e, TheResultsLeaveTheScratchedHorseOut) {
  const OpenCase& c = GetParam();
  ScratchFolder folder;
  ASSERT_NO_FATAL_FAILURE(ImportScratchedRace(folder));
  TmuxSession tmux(WithStore(folder, c.args));
  ASSERT_TRUE(tmux.WaitFor("Race entry"));
  ASSERT_TRUE(tmux.WaitFor("Golden Harbor Kid"));  // still on the form
  tmux.SendKeys({"NPage"});
  ASSERT_TRUE(tmux.WaitFor("Results"));
  ASSERT_TRUE(tmux.WaitFor(kPressAnyKey));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("(y/n)?"));
  EXPECT_TRUE(tmux.WaitForCells(6, 26, c.first));
  EXPECT_TRUE(tmux.WaitForCells(7, 26, c.second));
  EXPECT_TRUE(tmux.WaitForCells(8, 1, std::string(80, ' ')));
  EXPECT_EQ(tmux.Screen().find("Golden Harbor Kid"), std::string::npos);
  tmux.SendText("n");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForExit(0));
  EXPECT_TRUE(tmux.WaitFor("Race saved as 1 (korvant open 1)"));
}

INSTANTIATE_TEST_SUITE_P(
    Weights, OpenE2e,
    ::testing::Values(OpenCase{"Fixed", "open 1", "100.0        Misty River Queen",
                               " 32.6        Thunder Road Lady"},
                      // The age alone: 8 of 14 against 6 of 14.
                      OpenCase{"AgeOnly", "open --weights 0,0,0,0,0,0,0,1 1",
                               "100.0        Thunder Road Lady", " 75.0        Misty River Queen"}),
    [](const ::testing::TestParamInfo<OpenCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvant::e2e
