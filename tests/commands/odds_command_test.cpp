// `korvant odds` over a real store in a temporary folder.
#include "commands/odds_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/exit_status.h"
#include "commands/command_status.h"
#include "support/result_fixture.h"

namespace korvant::commands {
namespace {

using Odds = std::optional<race::RecordedOdds>;

struct OddsCase {
  std::vector<std::string> prices;
  int status;
  const char* out;
  const char* err;
  std::array<Odds, 5> odds;  // rows 1 to 4 afterwards (index 0 unused)
  friend void PrintTo(const OddsCase& c, std::ostream* out) {
    *out << "odds 1";
    for (const std::string& price : c.prices) *out << " '" << price << "'";
  }
};

const race::RecordedOdds kEarlier{"9-2", 4.5};  // Quiet Quaker's, recorded before

const OddsCase kPrices[] = {
    {{"1=5-2", "black=7/3"},
     0,
     "Race 1: Blue Shoe 5-2, Black Magic 7/3, Quiet Quaker 9-2; no odds yet for Blue\n",
     "",
     {Odds{}, race::RecordedOdds{"5-2", 2.5}, race::RecordedOdds{"7/3", 7.0 / 3}, kEarlier,
      Odds{}}},
    // Kept as typed; the horse named again is priced again.
    {{"quiet=EVEN", "4=1.5"},
     0,
     "Race 1: Quiet Quaker EVEN, Blue 1.5; no odds yet for Blue Shoe, Black Magic\n",
     "",
     {Odds{}, Odds{}, Odds{}, race::RecordedOdds{"EVEN", 1}, race::RecordedOdds{"1.5", 1.5}}},
    // Refusals change nothing.
    {{"1=5-2", "2=5:2"},
     1,
     "",
     "korvant: race 1: '5:2' is not odds to 1 as the tote shows them (5-2, 5/2, 2.5 or even), "
     "from 0.05 to 999, a decimal with at most 2 places\n",
     {Odds{}, Odds{}, Odds{}, kEarlier, Odds{}}},
    {{"1=2.333"},
     1,
     "",
     "korvant: race 1: '2.333' is not odds to 1 as the tote shows them (5-2, 5/2, 2.5 or even), "
     "from 0.05 to 999, a decimal with at most 2 places\n",
     {Odds{}, Odds{}, Odds{}, kEarlier, Odds{}}},
    {{"1=1000"},
     1,
     "",
     "korvant: race 1: '1000' is not odds to 1 as the tote shows them (5-2, 5/2, 2.5 or even), "
     "from 0.05 to 999, a decimal with at most 2 places\n",
     {Odds{}, Odds{}, Odds{}, kEarlier, Odds{}}},
    {{"1=5-2", "Blue"},
     1,
     "",
     "korvant: race 1: 'Blue' is not HORSE=ODDS (a form row or a name beginning, = and the odds, "
     "5-2 say)\n",
     {Odds{}, Odds{}, Odds{}, kEarlier, Odds{}}},
    {{"=5-2"},
     1,
     "",
     "korvant: race 1: '=5-2' is not HORSE=ODDS (a form row or a name beginning, = and the odds, "
     "5-2 say)\n",
     {Odds{}, Odds{}, Odds{}, kEarlier, Odds{}}},
    {{"bl=2"},
     1,
     "",
     "korvant: race 1: 'bl' could be Blue Shoe, Black Magic or Blue\n",
     {Odds{}, Odds{}, Odds{}, kEarlier, Odds{}}},
    {{"5=2"},
     1,
     "",
     "korvant: race 1: there is no horse row 5 (the race has 4 horses)\n",
     {Odds{}, Odds{}, Odds{}, kEarlier, Odds{}}},
    {{"1=2", "01=3"},
     1,
     "",
     "korvant: race 1: Blue Shoe is named twice\n",
     {Odds{}, Odds{}, Odds{}, kEarlier, Odds{}}},
};

class OddsCommandTest : public ::testing::TestWithParam<OddsCase> {
 protected:
  // The race as saved before: its result recorded, Quiet Quaker's odds too.
  void SetUp() override {
    race.run = race::RunInOrder({3, 1, 2}, 5.0);
    race.run.SetOdds(3, kEarlier);
    store::testing::OpenStore(path)->Insert(race);
  }
  store::SavedRace Saved() { return *store::testing::OpenStore(path)->Load(race.id); }

  store::testing::TempFolder folder;
  std::string path = folder.File("races.sqlite3");
  store::SavedRace race = testing::FourHorses();
  std::ostringstream out, err;
};

TEST_P(OddsCommandTest, RecordsTheOddsOrRefusesThem) {
  const OddsCase& c = GetParam();
  EXPECT_EQ(cli::StatusOf(RecordOdds({path, "1", c.prices}, out, err)), c.status);
  EXPECT_EQ(out.str(), c.out);
  EXPECT_EQ(err.str(), c.err);
  const store::SavedRace saved = Saved();
  for (int row = 1; row <= 4; ++row) EXPECT_EQ(saved.run.Odds(row), c.odds[row]) << row;
  // The result and the card stay, and the odds are no edit after the result.
  EXPECT_EQ(race::FinishingOrder(saved.run), (std::vector<int>{3, 1, 2}));
  EXPECT_EQ(saved.run.Payoff(3), 5.0);
  EXPECT_EQ(saved.card.HorseNames, race.card.HorseNames);
  EXPECT_FALSE(saved.editedAfterResult);
}

INSTANTIATE_TEST_SUITE_P(Prices, OddsCommandTest, ::testing::ValuesIn(kPrices));

// A name may hold "=": the odds are after the last one.
TEST_F(OddsCommandTest, TheLastEqualsSignSplitsHorseFromOdds) {
  store::SavedRace named = Saved();
  named.card.HorseNames[4] = "A=B";
  ASSERT_EQ(store::testing::OpenStore(path)->Update(named), store::SaveOutcome::kSaved);
  EXPECT_EQ(cli::StatusOf(RecordOdds({path, "last", {"a=b=3-1"}}, out, err)), 0) << err.str();
  EXPECT_EQ(Saved().run.Odds(4), (race::RecordedOdds{"3-1", 3}));
}

// A scratched horse has no odds; the horses of an entry go at one price,
// and the horses still to price are named by interest.
TEST_F(OddsCommandTest, ScratchedHorsesHaveNoOddsAndAnEntryHasOnePrice) {
  store::SavedRace coupled = Saved();
  coupled.run.SetScratched(4, true);
  coupled.run.SetEntry(1, "1");
  coupled.run.SetEntry(2, "1");
  ASSERT_EQ(store::testing::OpenStore(path)->Update(coupled), store::SaveOutcome::kSaved);
  const struct {
    std::vector<std::string> prices;
    const char* err;
  } refusals[] = {
      {{"1=2", "blue=3"},
       "korvant: race 1: Blue is scratched and has no odds (korvant scratch --undo 1 4 lets it "
       "run)\n"},
      {{"1=2", "2=5-2"},
       "korvant: race 1: Blue Shoe and Black Magic run coupled as entry 1, which the tote sells "
       "at one price\n"},
  };
  for (const auto& refused : refusals) {
    std::ostringstream refusedOut, refusedErr;
    EXPECT_EQ(cli::StatusOf(RecordOdds({path, "1", refused.prices}, refusedOut, refusedErr)), 1);
    EXPECT_EQ(refusedErr.str(), refused.err);
    EXPECT_EQ(Saved().run, coupled.run);
  }
  // Black Magic's price is its entry's; with Quiet Quaker's 9-2 every
  // interest is priced, at shares 1/2.2 + 1/5.5 = 7/11: a takeout of
  // 1 - 11/7, which no tote takes.
  EXPECT_EQ(cli::StatusOf(RecordOdds({path, "1", {"2=6-5"}}, out, err)), 0) << err.str();
  EXPECT_EQ(out.str(),
            "Race 1: Blue Shoe 6-5, Black Magic 6-5, Quiet Quaker 9-2; the odds imply a takeout "
            "of -57.1 %, outside 5 % to 40 %: a price may be mistyped\n");
  EXPECT_EQ(Saved().run.Odds(1), (race::RecordedOdds{"6-5", 1.2}));
  EXPECT_FALSE(Saved().run.Odds(4).has_value());
}

// Prices a tote could show end the line without a word more.
TEST_F(OddsCommandTest, PlausiblePricesForEveryInterestAreNotQuestioned) {
  // Shares 1/3 + 1/4 + 1/5.5 + 1/3 = 1.0985: a takeout of 9.0 %.
  EXPECT_EQ(cli::StatusOf(RecordOdds({path, "1", {"1=2", "2=3", "4=2-1"}}, out, err)), 0)
      << err.str();
  EXPECT_EQ(out.str(), "Race 1: Blue Shoe 2, Black Magic 3, Quiet Quaker 9-2, Blue 2-1\n");
}

TEST(OddsCommand, UnknownRaceOrStoreIsRefusedAndNothingIsCreated) {
  store::testing::TempFolder folder;
  const std::string path = folder.File("races.sqlite3");
  std::ostringstream out, err;
  EXPECT_EQ(cli::StatusOf(RecordOdds({path, "4", {"1=2"}}, out, err)), 1);
  EXPECT_EQ(cli::StatusOf(RecordOdds({path, "last", {"1=2"}}, out, err)), 1);
  EXPECT_EQ(err.str(), "korvant: no saved race 4\nkorvant: no saved race, so no last one\n");
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace korvant::commands
