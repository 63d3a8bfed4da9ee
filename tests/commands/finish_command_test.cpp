// `korvant finish` over a real store in a temporary folder.
#include "commands/finish_command.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <sstream>

#include "cli/exit_status.h"
#include "commands/command_status.h"
#include "support/result_fixture.h"

namespace korvant::commands {
namespace {

// The run `order` makes: rows in finishing order, a negative row sharing the
// place of the one before it (a dead heat); the payoffs of the winners.
race::RaceRun Placed(const std::vector<int>& order, const std::vector<double>& payoffs) {
  race::RaceRun run;
  int place = 0;
  for (std::size_t k = 0; k < order.size(); ++k) {
    // A positive row takes its own position as place and a negative one keeps the place before it.
    // The order 1, -3, 2 gives row 1 place 1, row 3 place 1 too and row 2 place 3, so the place
    // after a dead heat counts every tied horse.
    if (order[k] > 0) place = static_cast<int>(k) + 1;
    run.SetPlace(std::abs(order[k]), place);
    // Payoffs pair with the first rows of the order, which are the winners: 3, -1, 2 with 4.2 and
    // 3.8 gives row 3 the 4.2 and row 1 the 3.8.
    if (k < payoffs.size()) run.SetPayoff(std::abs(order[k]), payoffs[k]);
  }
  return run;
}

struct FinishCase {
  std::vector<std::string> horses;
  std::vector<double> payoffs;
  int status;
  const char* out;
  const char* err;
  std::vector<int> order;  // recorded afterwards; empty: the earlier result stays
  friend void PrintTo(const FinishCase& c, std::ostream* out) {
    *out << "finish 1";
    for (const std::string& horse : c.horses) *out << " '" << horse << "'";
  }
};

// The horses are 1 Blue Shoe, 2 Black Magic, 3 Quiet Quaker and 4 Blue. Each may be named by row
// or by the beginning of its name in any case, as long as only one name fits: quiet finds row 3,
// while bl fits three horses and is refused. In a dead heat the payoffs are given in the order
// typed but echoed with the tied horses in row order, so 3=1 with 4.20 and 3.80 prints Blue Shoe's
// 3.80 first.
const FinishCase kFinishes[] = {
    {{"1", "3"}, {}, 0, "Race 1: 1 Blue Shoe, 2 Quiet Quaker\n", "", {1, 3}},
    {{"quiet", "BLACK M", "4", "1"},
     {12.6},
     0,
     "Race 1: 1 Quiet Quaker, 2 Black Magic, 3 Blue, 4 Blue Shoe; win payoff $12.60\n",
     "",
     {3, 2, 4, 1}},
    // A name typed whole wins over the longer names it begins.
    {{"blue"}, {}, 0, "Race 1: 1 Blue\n", "", {4}},
    {{"Blue S", "blue"}, {3.0}, 0, "Race 1: 1 Blue Shoe, 2 Blue; win payoff $3.00\n", "", {1, 4}},
    {{"bl"}, {}, 1, "", "korvant: race 1: 'bl' could be Blue Shoe, Black Magic or Blue\n", {}},
    {{"1", "Zebra"}, {}, 1, "", "korvant: race 1: no horse's name begins with 'Zebra'\n", {}},
    {{"5"}, {}, 1, "", "korvant: race 1: there is no horse row 5 (the race has 4 horses)\n", {}},
    {{"0"}, {}, 1, "", "korvant: race 1: there is no horse row 0 (the race has 4 horses)\n", {}},
    {{"2", "3", "black"}, {}, 1, "", "korvant: race 1: Black Magic is named twice\n", {}},
    {{"3", "03"}, {}, 1, "", "korvant: race 1: Quiet Quaker is named twice\n", {}},
    // Dead heats: rows joined by "=" share a place, the next horse counts them.
    {{"1=3", "2"}, {}, 0, "Race 1: 1 Blue Shoe, 1 Quiet Quaker, 3 Black Magic\n", "", {1, -3, 2}},
    {{"3=1", "2"},
     {4.2, 3.8},
     0,
     "Race 1: 1 Blue Shoe, 1 Quiet Quaker, 3 Black Magic; win payoffs $3.80 Blue Shoe, $4.20 "
     "Quiet Quaker\n",
     "",
     {3, -1, 2}},
    {{"4", "1=2=3"},
     {},
     0,
     "Race 1: 1 Blue, 2 Blue Shoe, 2 Black Magic, 2 Quiet Quaker\n",
     "",
     {4, 1, -2, -3}},
    {{"1=3"},
     {4.2},
     1,
     "",
     "korvant: race 1: 2 winners and 1 payoff: give one --payoff for each winner, in the order "
     "the winners are named\n",
     {}},
    {{"2"},
     {4.2, 3.8},
     1,
     "",
     "korvant: race 1: 1 winner and 2 payoffs: give one --payoff for each winner, in the order "
     "the winners are named\n",
     {}},
    {{"1=1"}, {}, 1, "", "korvant: race 1: Blue Shoe is named twice\n", {}},
    {{"1=5"}, {}, 1, "", "korvant: race 1: there is no horse row 5 (the race has 4 horses)\n", {}},
};

// Two horses of one name: the name alone is refused, the rows are taken.
TEST(FinishCommand, ANameTwoHorsesShareIsRefusedNamingTheirRows) {
  store::testing::TempFolder folder;
  const std::string path = folder.File("races.sqlite3");
  store::SavedRace race = testing::FourHorses();
  // Rows 2 and 4 now share a name, so neither the whole name nor its beginning can tell them
  // apart.
  race.card.HorseNames[4] = race.card.HorseNames[2];
  store::testing::OpenStore(path)->Insert(race);
  const std::string name = "Black Magic";
  struct {
    std::vector<std::string> horses;
    int status;
    std::string err;
  } const cases[] = {
      {{name},
       1,
       "korvant: race 1: '" + name + "' is the name of rows 2 and 4: name the horse by its row\n"},
      {{"1", "black magic"},
       1,
       "korvant: race 1: 'black magic' is the name of rows 2 and 4: name the horse by its row\n"},
      {{"4", "2"}, 0, ""},
  };
  for (const auto& c : cases) {
    std::ostringstream out, err;
    EXPECT_EQ(cli::StatusOf(FinishRace({path, "1", c.horses, {}}, out, err)), c.status)
        << c.horses[0];
    EXPECT_EQ(err.str(), c.err);
  }
  EXPECT_EQ(race::FinishingOrder(store::testing::OpenStore(path)->Load(1)->run),
            (std::vector<int>{4, 2}));
}

class FinishCommandTest : public ::testing::TestWithParam<FinishCase> {
 protected:
  // The race as saved before: 3, 1, 2 and a payoff of $5.00.
  void SetUp() override {
    // An earlier result is put in first, so that a refused command can be seen to leave it alone
    // and an accepted one to replace it whole.
    race.run = race::RunInOrder({3, 1, 2}, 5.0);
    store::testing::OpenStore(path)->Insert(race);
  }
  // Each call opens the store again and so reads what is in the file, not the copy in race.
  store::SavedRace Saved() { return *store::testing::OpenStore(path)->Load(race.id); }

  store::testing::TempFolder folder;
  // Members are set up in the order they are declared, so folder has to stay above path.
  std::string path = folder.File("races.sqlite3");
  store::SavedRace race = testing::FourHorses();
  std::ostringstream out, err;
};

TEST_P(FinishCommandTest, RecordsTheOrderOrRefusesIt) {
  const FinishCase& c = GetParam();
  EXPECT_EQ(cli::StatusOf(FinishRace({path, "1", c.horses, c.payoffs}, out, err)), c.status);
  EXPECT_EQ(out.str(), c.out);
  EXPECT_EQ(err.str(), c.err);
  const store::SavedRace saved = Saved();
  // Recording again replaces the whole result, the payoff too.
  EXPECT_EQ(saved.run, c.order.empty() ? race.run : Placed(c.order, c.payoffs));
  // Recording a result leaves the card's names alone and does not count as an edit made after the
  // result.
  EXPECT_EQ(saved.card.HorseNames, race.card.HorseNames);
  EXPECT_FALSE(saved.editedAfterResult);
}

INSTANTIATE_TEST_SUITE_P(Horses, FinishCommandTest, ::testing::ValuesIn(kFinishes));

TEST_F(FinishCommandTest, LastIsTheRaceSavedLast) {
  store::SavedRace second = testing::FourHorses();
  store::testing::OpenStore(path)->Insert(second);
  EXPECT_EQ(cli::StatusOf(FinishRace({path, "last", {"2"}, {}}, out, err)), 0) << err.str();
  EXPECT_EQ(out.str(), "Race 2: 1 Black Magic\n");
  EXPECT_EQ(Saved().run, race.run);
  EXPECT_EQ(race::FinishingOrder(store::testing::OpenStore(path)->Load(2)->run),
            std::vector<int>{2});
}

TEST_F(FinishCommandTest, ScratchedHorseCannotFinish) {
  store::SavedRace scratched = Saved();
  scratched.run.SetScratched(2, true);
  ASSERT_EQ(store::testing::OpenStore(path)->Update(scratched), store::SaveOutcome::kSaved);
  EXPECT_EQ(cli::StatusOf(FinishRace({path, "1", {"1", "Black"}, {}}, out, err)), 1);
  // The message gives the command that lifts the scratch, with the race ID and then the row.
  EXPECT_EQ(err.str(),
            "korvant: race 1: Black Magic is scratched (korvant scratch --undo 1 2 lets it run)\n");
  // The comparison is with the scratched run, since race.run still lacks the scratch.
  EXPECT_EQ(Saved().run, scratched.run);
}

TEST_F(FinishCommandTest, NamesBeyondTheHorseCountAreNoHorses) {
  // A name left in a row past the count is not a horse of the race.
  store::SavedRace shorter = Saved();
  // Row 4 keeps the name Blue but is no longer counted. If it were, blue would match it whole and
  // win over Blue Shoe.
  shorter.card.HorseCount = 3;
  shorter.run.ClearResult();
  ASSERT_EQ(store::testing::OpenStore(path)->Update(shorter), store::SaveOutcome::kSaved);
  EXPECT_EQ(cli::StatusOf(FinishRace({path, "1", {"blue"}, {}}, out, err)), 0) << err.str();
  EXPECT_EQ(out.str(), "Race 1: 1 Blue Shoe\n");
  EXPECT_EQ(cli::StatusOf(FinishRace({path, "1", {"4"}, {}}, out, err)), 1);
  EXPECT_EQ(err.str(), "korvant: race 1: there is no horse row 4 (the race has 3 horses)\n");
}

TEST_F(FinishCommandTest, HorseWithoutANameIsEchoedByItsRow) {
  store::SavedRace blank = Saved();
  // With row 4 nameless, bLuE begins only Blue Shoe, and the blank name must not be taken as a
  // match.
  blank.card.HorseNames[4] = "";
  blank.run.ClearResult();
  ASSERT_EQ(store::testing::OpenStore(path)->Update(blank), store::SaveOutcome::kSaved);
  EXPECT_EQ(cli::StatusOf(FinishRace({path, "1", {"4", "bLuE"}, {}}, out, err)), 0) << err.str();
  EXPECT_EQ(out.str(), "Race 1: 1 horse 4, 2 Blue Shoe\n");
}

TEST(FinishCommand, UnknownRaceOrStoreIsRefusedAndNothingIsCreated) {
  store::testing::TempFolder folder;
  const std::string path = folder.File("races.sqlite3");
  std::ostringstream out, err;
  EXPECT_EQ(cli::StatusOf(FinishRace({path, "4", {"1"}, {}}, out, err)), 1);
  EXPECT_EQ(cli::StatusOf(FinishRace({path, "last", {"1"}, {}}, out, err)), 1);
  EXPECT_EQ(err.str(), "korvant: no saved race 4\nkorvant: no saved race, so no last one\n");
  EXPECT_FALSE(std::filesystem::exists(path));

  store::SavedRace race = testing::FourHorses();
  store::testing::OpenStore(path)->Insert(race);
  // Setting an empty string drops the earlier messages, so the check below sees only the new ones.
  err.str("");
  // The store exists by now, so these two fail on the ID itself: one past 64 bits, one just not
  // saved.
  EXPECT_EQ(cli::StatusOf(FinishRace({path, "99999999999999999999", {"1"}, {}}, out, err)), 1);
  EXPECT_EQ(cli::StatusOf(FinishRace({path, "2", {"1"}, {}}, out, err)), 1);
  EXPECT_EQ(err.str(), "korvant: no saved race 99999999999999999999\nkorvant: no saved race 2\n");
  // out was not cleared in between, so none of the four refusals wrote to it.
  EXPECT_EQ(out.str(), "");
}

TEST(FinishCommand, StoreThatIsNoStoreIsReportedAndKept) {
  store::testing::TempFolder folder;
  const std::string path = folder.File("races.sqlite3");
  store::testing::WriteFile(path, "not a database at all, but a user's file\n");
  std::ostringstream out, err;
  // The failure to open the store is turned into a message and a status by StatusOfRun, which is
  // why the command is not called directly as in the other tests.
  EXPECT_EQ(testing::StatusOfRun(err,
                                 [&] {
                                   return FinishRace({path, "1", {"1"}, {}}, out, err);
                                 }),
            1);
  EXPECT_NE(err.str().find(path), std::string::npos) << err.str();
  // A file that is not a store belongs to the user, so its bytes must be exactly as they were.
  EXPECT_EQ(store::testing::FileBytes(path), "not a database at all, but a user's file\n");
}

}  // namespace
}  // namespace korvant::commands
