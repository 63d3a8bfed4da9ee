// `korvant scratch` over a real store in a temporary folder: the marks, and
// the saved ranking that `list` shows.
#include "commands/scratch_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/exit_status.h"
#include "support/result_fixture.h"

namespace korvant::commands {
namespace {

// Each test saves one race into a store of its own, scratches horses through ScratchHorses and
// reads the outcome back from the file. The helpers speak of race 1, the ID the first race saved
// gets, so Save has to come before them. Every look opens the store anew, so the expectations are
// about what was saved and not about a copy in memory.
class ScratchCommandTest : public ::testing::Test {
 protected:
  store::RaceId Save(store::SavedRace race) {
    store::testing::OpenStore(path)->Insert(race);
    return race.id;
  }
  int Scratch(const std::vector<std::string>& horses, bool undo = false) {
    // The streams are shared by all calls of a test; emptied here, they hold the messages of the
    // latest call alone.
    out.str("");
    err.str("");
    return cli::StatusOf(ScratchHorses({path, "1", horses, undo}, out, err));
  }
  store::SavedRace Saved() { return *store::testing::OpenStore(path)->Load(1); }
  // The best horse as the store's summaries give it, read apart from the ranking in the loaded
  // race. Each summary overwrites the one before, which is enough with a single race; with none
  // the name stays empty.
  std::string BestHorseListed() {
    std::string best;
    store::testing::OpenStore(path)->ForEachSummary(
        0, [&](const store::RaceSummary& summary) { best = summary.bestHorse; });
    return best;
  }
  std::vector<int> RowsScratched() {
    std::vector<int> rows;
    const race::RowSet marks = Saved().run.ScratchedRows();
    // Starts at index 0, which is no horse's row, so a mark set there by mistake would show in the
    // list.
    for (int row = 0; row < race::kRows; ++row)
      if (marks[static_cast<std::size_t>(row)]) rows.push_back(row);
    return rows;
  }

  // Declared before path, whose initializer calls folder.File: members are initialized in the
  // order of declaration.
  store::testing::TempFolder folder;
  std::string path = folder.File("races.sqlite3");
  std::ostringstream out, err;
};

// A horse that was never scratched runs already: --undo says so and changes
// nothing of it (no save at all when no horse named was scratched).
TEST_F(ScratchCommandTest, UndoOfAHorseNeverScratchedSaysSoAndChangesNothing) {
  Save(testing::RankedFourHorses());
  ASSERT_EQ(Scratch({"3"}), 0) << err.str();
  const int revision = Saved().revision;
  EXPECT_EQ(Scratch({"1"}, true), 0) << err.str();
  EXPECT_EQ(out.str(), "Race 1: Blue Shoe was not scratched; nothing changed\n");
  EXPECT_EQ(Saved().revision, revision);
  EXPECT_EQ(RowsScratched(), (std::vector<int>{3}));

  // Only row 3 is scratched by now, so one call mixes a horse that runs again with two that never
  // stopped, and the message names them apart.
  EXPECT_EQ(Scratch({"1", "3", "2"}, true), 0) << err.str();
  EXPECT_EQ(out.str(),
            "Race 1: running again: Quiet Quaker; Blue Shoe, Black Magic were not scratched; best "
            "horse now Blue Shoe\n");
  EXPECT_TRUE(RowsScratched().empty());
}

TEST_F(ScratchCommandTest, ScratchedHorsesLeaveTheSavedRankingAndComeBack) {
  Save(testing::RankedFourHorses());
  ASSERT_EQ(BestHorseListed(), "Blue Shoe");

  // "blue s" fits Blue Shoe alone, whatever the case of the letters, and a row number can stand
  // beside a name.
  EXPECT_EQ(Scratch({"blue s", "3"}), 0) << err.str();
  EXPECT_EQ(out.str(), "Race 1: scratched: Blue Shoe, Quiet Quaker; best horse now Black Magic\n");
  EXPECT_EQ(RowsScratched(), (std::vector<int>{1, 3}));
  EXPECT_EQ(Saved().ranking->order, (std::vector<int>{2, 4}));
  // The order loses the scratched rows, but the scores still cover all four horses.
  EXPECT_EQ(Saved().ranking->scores.size(), 4u);
  EXPECT_EQ(BestHorseListed(), "Black Magic");

  EXPECT_EQ(Scratch({"1"}, true), 0) << err.str();
  EXPECT_EQ(out.str(), "Race 1: running again: Blue Shoe; best horse now Blue Shoe\n");
  EXPECT_EQ(RowsScratched(), (std::vector<int>{3}));
  EXPECT_EQ(Saved().ranking->order, (std::vector<int>{1, 2, 4}));
  EXPECT_EQ(BestHorseListed(), "Blue Shoe");
  EXPECT_FALSE(Saved().editedAfterResult);
}

// Age alone ranks the horses 4, 3, 2, 1, the reverse of the fixture's usual order. With row 4 out,
// row 3 must lead; ranking again with the usual weights would put Blue Shoe first.
TEST_F(ScratchCommandTest, RanksAgainWithTheWeightsTheRaceWasRankedWith) {
  race::FactorWeights ageOnly{};
  // Factors count from 1 here but from 0 in the saved weights, so factor 8 is the last of the
  // eight values expected below.
  ageOnly[8] = 1;
  Save(testing::RankedFourHorses(ageOnly));
  ASSERT_EQ(Saved().ranking->order, (std::vector<int>{4, 3, 2, 1}));
  EXPECT_EQ(Scratch({"4"}), 0) << err.str();
  EXPECT_EQ(Saved().ranking->order, (std::vector<int>{3, 2, 1}));
  EXPECT_EQ(Saved().ranking->weights, (std::vector<float>{0, 0, 0, 0, 0, 0, 0, 1}));
  EXPECT_EQ(BestHorseListed(), "Quiet Quaker");
}

// A race saved without a ranking is given none by a scratch, and the message then has no best
// horse to name.
TEST_F(ScratchCommandTest, RaceStillTypedGetsNoRanking) {
  Save(testing::FourHorses());
  EXPECT_EQ(Scratch({"2"}), 0) << err.str();
  EXPECT_EQ(out.str(), "Race 1: scratched: Black Magic\n");
  EXPECT_FALSE(Saved().ranking);
  EXPECT_EQ(RowsScratched(), std::vector<int>{2});
}

TEST_F(ScratchCommandTest, RefusesAPlacedHorseOrAWrongNameAndChangesNothing) {
  store::SavedRace race = testing::RankedFourHorses();
  // Rows 2 and 3 have places, so "quiet", row 3, is refused below, and row 4 named before it must
  // stay unmarked too.
  race.run = race::RunInOrder({2, 3}, 8.4);
  Save(race);
  const struct {
    std::vector<std::string> horses;
    const char* err;
  } refusals[] = {
      {{"4", "quiet"},
       "korvant: race 1: Quiet Quaker has a place in the result; record the result again without "
       "it first\n"},
      {{"b"}, "korvant: race 1: 'b' could be Blue Shoe, Black Magic or Blue\n"},
      {{"4", "4"}, "korvant: race 1: Blue is named twice\n"},
      {{"Quaker"}, "korvant: race 1: no horse's name begins with 'Quaker'\n"},
  };
  for (const auto& refusal : refusals) {
    EXPECT_EQ(Scratch(refusal.horses), 1);
    EXPECT_EQ(err.str(), refusal.err);
    EXPECT_EQ(out.str(), "");
    EXPECT_TRUE(RowsScratched().empty());
    EXPECT_EQ(Saved().ranking->order, race.ranking->order);
    // The revision of the first save: a refusal does not write the race back even unchanged.
    EXPECT_EQ(Saved().revision, 1);
  }
}

TEST_F(ScratchCommandTest, UndoOfAHorseThatRunsIsNoChangeAndScratchingTwiceIsOne) {
  Save(testing::RankedFourHorses());
  EXPECT_EQ(Scratch({"2"}, true), 0) << err.str();
  EXPECT_TRUE(RowsScratched().empty());
  EXPECT_EQ(Scratch({"2"}), 0);
  // The same horse as "2", named by the beginning of its name; the second scratch succeeds and
  // leaves a single mark.
  EXPECT_EQ(Scratch({"black"}), 0);
  EXPECT_EQ(RowsScratched(), std::vector<int>{2});
  EXPECT_EQ(Saved().ranking->order, (std::vector<int>{1, 3, 4}));
}

TEST_F(ScratchCommandTest, UnknownRaceIsRefused) {
  Save(testing::FourHorses());
  // Called directly because the Scratch helper always names race 1.
  EXPECT_EQ(cli::StatusOf(ScratchHorses({path, "2", {"1"}, false}, out, err)), 1);
  EXPECT_EQ(err.str(), "korvant: no saved race 2\n");
  EXPECT_TRUE(RowsScratched().empty());
}

}  // namespace
}  // namespace korvant::commands
