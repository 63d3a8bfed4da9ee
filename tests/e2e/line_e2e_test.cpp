// `korvant line` on a saved race with final odds and an entry, imported from
// a card into a store of the test's own, in each of its formats.

#include <algorithm>
#include <fstream>
#include <string>

#include "e2e/korvant_session.h"

namespace korvant::e2e {
namespace {

// Rows 3 and 4 run coupled at 2-1; the odds imply a takeout of 10.8 %.
constexpr const char* kPricedCard =
    "date,track,race,horse,stretch_drive,last_3_races,class,money_won,last_raced,"
    "expert_selection,jockey,age,odds,entry\n"
    "06/14/91,Santa Anita Park,07,Thunder Road Lady,12,4,6,3,-3,2,5,8,6-5,\n"
    "06/14/91,Santa Anita Park,07,Golden Harbor Kid,8,9,7,6,5,9,8,4,2-1,\n"
    "06/14/91,Santa Anita Park,07,Misty River Queen,6,7,8,9,6,5,7,6,2-1,1\n"
    "06/14/91,Santa Anita Park,07,Quiet Quaker,5,6,7,8,4,4,6,5,2-1,1\n";

TmuxOptions WithStore(const ScratchFolder& folder, const std::string& extra) {
  TmuxOptions options = Korvant(folder.path(), extra);
  options.env.emplace_back("KORVANT_STORE", (folder.path() / "races.sqlite3").string());
  return options;
}

void ImportPricedRace(const ScratchFolder& folder) {
  std::ofstream(folder.path() / "card.csv") << kPricedCard;
  TmuxSession import(WithStore(folder, "import card.csv"));
  ASSERT_TRUE(import.WaitFor("Imported 1 race, ID 1"));
  ASSERT_TRUE(import.WaitForExit(0));
}

// The screen's rows run together, so that a line wrapped at the pane's edge
// reads whole again.
std::function<bool(const std::string&)> Holds(std::vector<std::string> texts) {
  return [texts](const std::string& screen) {
    std::string joined = screen;
    std::erase(joined, '\n');
    return std::all_of(texts.begin(), texts.end(), [&](const std::string& text) {
      return joined.find(text) != std::string::npos;
    });
  };
}

struct LineCase {
  const char* name;
  const char* args;
  std::vector<std::string> shown;
};

class LineE2e : public ::testing::TestWithParam<LineCase> {};

TEST_P(LineE2e, ShowsThePricedRace) {
  const LineCase& c = GetParam();
  ScratchFolder folder;
  ASSERT_NO_FATAL_FAILURE(ImportPricedRace(folder));
  TmuxSession tmux(WithStore(folder, std::string("line last --scale 4 ") + c.args));
  EXPECT_TRUE(tmux.WaitFor(Holds(c.shown), c.name));
  EXPECT_TRUE(tmux.WaitForExit(0));
}

INSTANTIATE_TEST_SUITE_P(
    Formats, LineE2e,
    ::testing::Values(
        // The entry's two horses share its chance and odds; its stake stands
        // at the first of them, and Golden Harbor Kid is staked as a hedge.
        LineCase{"Text",
                 "",
                 {"Race 1: 06/14/91 Santa Anita Park, race 07",
                  "Row Horse             Score Model  Fair Price  Odds Publc Retrn   Stake",
                  "  2 Golden Harbor Kid 100.0  30.3  2.30   5-2   2-1  29.7  -9.0    3.4%",
                  "  3 Misty River Queen  97.4  52.9  0.89   4-5   2-1  29.7 +58.8    9.0% *",
                  "  4 Quiet Quaker       79.3  52.9  0.89   4-5   2-1  29.7 +58.8       0 *",
                  "  1 Thunder Road Lady  51.3  16.8  4.97   5-1   6-5  40.5 -63.1       0",
                  "Note: not combined with the public, so the stakes are likely too high",
                  "Note: rows 3 and 4 run as one entry; their figures are the entry's"}},
        LineCase{
            "Csv",
            "--format csv --bankroll 500",
            {"row,horse,score,probability,combined_probability,fair_odds,odds,"
             "public_probability,expected_return,stake,overlay",
             "2,Golden Harbor Kid,100.0,0.30326797312311", ",2,0.2972972972972973,",
             ",-0.09019608063066342,16,0", ",0.5876125677483157,45,1", ",0.5876125677483157,0,1"}},
        LineCase{"Json",
                 "--format json --kelly 1",
                 {"\"horse\": \"Thunder Road Lady\",", "\"odds\": 1.2,",
                  "\"public_probability\": 0.40540540540540543,", "\"overlay\": false"}}),
    [](const ::testing::TestParamInfo<LineCase>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvant::e2e
