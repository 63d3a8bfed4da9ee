// Import and export against a real store in a temporary folder.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <sstream>

#include "card/card_columns.h"
#include "card/card_reading.h"
#include "commands/export_command.h"
#include "commands/import_command.h"
#include "store/race_store.h"
#include "temp_folder.h"

namespace korvant::commands {
namespace {

using card::testing::FileBytes;
using card::testing::kHeader;
using card::testing::Row;
using card::testing::TempFolder;

struct Outcome {
  int status;
  std::string out, err;
};

class CardStore : public ::testing::Test {
 protected:
  Outcome Import(const std::vector<std::string>& files, bool replace = false) {
    std::ostringstream out, err;
    const int status = ImportCards({files, replace, store_}, out, err);
    return Outcome{status, out.str(), err.str()};
  }
  Outcome Export(const std::vector<std::string>& races, bool all = false, std::string output = {}) {
    std::ostringstream out, err;
    const int status = ExportCards({races, all, output, store_}, out, err);
    return Outcome{status, out.str(), err.str()};
  }
  std::unique_ptr<store::RaceStore> Store() {
    return store::RaceStore::Open(store_, store::RaceStore::Mode::kCreate,
                                  std::chrono::milliseconds(1000));
  }
  std::vector<store::SavedRace> Saved() {
    std::vector<store::SavedRace> races;
    Store()->ForEachRace([&](const store::SavedRace& race) { races.push_back(race); });
    return races;
  }
  std::string Card(const std::string& name, const std::string& rows) {
    return folder_.Write(name, kHeader + rows);
  }

  TempFolder folder_;
  std::string store_ = folder_.File("races.sqlite3");
};

const std::string kThreeRaces = Row("01", "Alpha") + Row("01", "Beta") + Row("02", "Gamma") +
                                Row("03", "Delta", "-9") + Row("03", "Echo", "99");

TEST_F(CardStore, ImportStoresEveryRaceRankedAndSaysWhich) {
  const Outcome run = Import({Card("three.csv", kThreeRaces)});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Imported 3 races, IDs 1-3\n");
  const auto saved = Saved();
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(saved[0].card.HorseNames[2], "Beta");
  EXPECT_EQ(saved[0].card.HorseCount, 2.0f);
  EXPECT_EQ(saved[2].card.Ratings[2][1], 99.0f);
  for (const auto& race : saved) {
    EXPECT_EQ(race.state, store::RaceState::kRanked);
    ASSERT_TRUE(race.ranking);
    EXPECT_EQ(race.ranking->order.size(), static_cast<std::size_t>(race.card.HorseCount));
  }
}

TEST_F(CardStore, AnythingRefusedStoresNothingAndListsEveryProblem) {
  const std::string good = Card("good.csv", kThreeRaces);
  const std::string bad =
      Card("bad.csv", Row("04", "A") + Row("05", "B", "100") + Row("06", "C", "7.5"));
  const struct {
    std::vector<std::string> files;
    std::vector<std::string> problems;
  } cases[] = {
      {{good, bad}, {bad + ":3: stretch_drive", bad + ":4: stretch_drive"}},
      {{good, folder_.File("none.csv")}, {"korvant: " + folder_.File("none.csv") + ": No such"}},
      {{good, folder_.path().string()}, {"korvant: " + folder_.path().string() + ": Is a dir"}},
  };
  for (const auto& c : cases) {
    const Outcome run = Import(c.files);
    EXPECT_EQ(run.status, 1);
    EXPECT_EQ(run.out, "");
    std::istringstream lines(run.err);
    std::string line;
    for (const std::string& problem : c.problems) {
      ASSERT_TRUE(std::getline(lines, line));
      EXPECT_EQ(line.substr(0, problem.size()), problem);
    }
    ASSERT_TRUE(std::getline(lines, line));
    EXPECT_EQ(line, "korvant: nothing imported");
    EXPECT_TRUE(Saved().empty());
  }
}

TEST_F(CardStore, ASavedRaceIsRefusedAgainUnlessReplaced) {
  const std::string card = Card("three.csv", kThreeRaces);
  ASSERT_EQ(Import({card}).status, 0);
  const Outcome again = Import({card});
  EXPECT_EQ(again.status, 1);
  EXPECT_EQ(again.err.substr(0, again.err.find('\n')),
            card +
                ":2: race: the same date, track and race number as saved race 1, and a race "
                "is saved once (--replace replaces it)");
  EXPECT_EQ(Saved().size(), 3u);

  const std::string changed = Card("changed.csv", Row("02", "Gamma Two") + Row("02", "Zeta"));
  const Outcome replaced = Import({changed}, true);
  EXPECT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_EQ(replaced.out, "Imported 1 race, ID 2\n");
  const auto saved = Saved();
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(saved[1].card.HorseNames[1], "Gamma Two");
  EXPECT_EQ(saved[1].card.HorseCount, 2.0f);
}

// With an id column the rows of two IDs are two races, even on one key.
TEST_F(CardStore, ACardHoldingOneRaceTwiceIsRefusedEvenWithReplace) {
  ASSERT_EQ(Import({Card("one.csv", Row("07", "Old"))}).status, 0);
  const std::string twice =
      folder_.Write("twice.csv", "id," + kHeader + "4," + Row("07", "A") + "5," + Row("07", "B") +
                                     "6," + Row("08", "C") + "7," + Row("08", "D"));
  for (bool replace : {false, true}) {
    const Outcome run = Import({twice}, replace);
    EXPECT_EQ(run.status, 1) << replace;
    for (const char* line : {":3: race: ", ":5: race: "}) {
      const std::string again = twice + line +
                                "the same date, track and race number as a race before it in "
                                "this import, and a race is saved once\n";
      EXPECT_NE(run.err.find(again), std::string::npos) << run.err;
    }
    ASSERT_EQ(Saved().size(), 1u);
    EXPECT_EQ(Saved()[0].card.HorseNames[1], "Old");
  }
}

// A spreadsheet turns 07 into 7: the card comes back as the same race.
TEST_F(CardStore, RaceNumbersOfOneValueAreOneRace) {
  ASSERT_EQ(Import({Card("saved.csv", Row("07", "Old") + Row("8", "Old"))}).status, 0);
  const struct {
    const char* number;
    int savedAs;
  } cases[] = {{"7", 1}, {" 7", 1}, {"08", 2}, {" 8", 2}};
  for (const auto& c : cases) {
    const std::string card = Card("again.csv", Row(c.number, "New"));
    const Outcome run = Import({card});
    EXPECT_EQ(run.status, 1) << c.number;
    EXPECT_EQ(run.err.substr(0, run.err.find('\n')),
              card + ":2: race: the same date, track and race number as saved race " +
                  std::to_string(c.savedAs) + ", and a race is saved once (--replace replaces it)")
        << c.number;
  }
  EXPECT_EQ(Import({Card("again.csv", Row("7", "New"))}, true).out, "Imported 1 race, ID 1\n");
  EXPECT_EQ(Saved()[0].card.RaceNumber, "7");  // the text as the card has it

  const std::string twice =
      folder_.Write("twice.csv", "id," + kHeader + "4," + Row("09", "A") + "5," + Row("9", "B"));
  const Outcome run = Import({twice});
  EXPECT_NE(run.err.find(twice + ":3: race: the same date, track and race number as a race "
                                 "before it in this import"),
            std::string::npos)
      << run.err;
}

TEST_F(CardStore, ARaceWithoutAFullKeyIsNeverADuplicate) {
  const std::string card = Card("nodate.csv", Row("01", "A", "1", ""));
  ASSERT_EQ(Import({card}).status, 0);
  EXPECT_EQ(Import({card}).status, 0);
  EXPECT_EQ(Saved().size(), 2u);
}

TEST_F(CardStore, AnExportImportsBackAsTheSameRaces) {
  ASSERT_EQ(Import({Card("three.csv", kThreeRaces)}).status, 0);
  const Outcome exported = Export({}, true);
  ASSERT_EQ(exported.status, 0) << exported.err;
  const auto outcome = card::testing::ReadText(exported.out);
  ASSERT_TRUE(outcome.ok);
  const auto saved = Saved();
  ASSERT_EQ(outcome.races.size(), saved.size());
  for (std::size_t k = 0; k < saved.size(); ++k) {
    EXPECT_EQ(outcome.races[k].id, saved[k].id);
    EXPECT_EQ(outcome.races[k].card.RaceNumber, saved[k].card.RaceNumber);
    EXPECT_EQ(outcome.races[k].card.HorseNames, saved[k].card.HorseNames);
    EXPECT_EQ(outcome.races[k].card.Ratings, saved[k].card.Ratings);
  }
  // Named races, "last" and a repeat come out once each, in the order asked.
  const Outcome named = Export({"3", "last", "1"});
  const auto back = card::testing::ReadText(named.out);
  ASSERT_EQ(back.races.size(), 2u);
  EXPECT_EQ(back.races[0].id, 3);
  EXPECT_EQ(back.races[1].id, 1);
}

TEST_F(CardStore, ARaceACardCannotCarryIsNamedAndTheOthersWritten) {
  ASSERT_EQ(Import({Card("three.csv", kThreeRaces)}).status, 0);
  const struct {
    const char* what;
    void (*change)(race::RaceCard&);
    std::string line;
  } cases[] = {
      {"14 horses", [](race::RaceCard& c) { c.HorseCount = 14; },
       "korvant: saved race 4 is not exported: its horse count is not 1 to 13\n"},
      {"no horses", [](race::RaceCard& c) { c.HorseCount = 0; },
       "korvant: saved race 5 is not exported: its horse count is not 1 to 13\n"},
      {"a refused date", [](race::RaceCard& c) { c.RaceDate = "13/01/91"; },
       "korvant: saved race 6 is not exported: it holds a value the race form does not take\n"},
  };
  for (const auto& c : cases) {
    store::SavedRace race = Saved().front();
    race.id = 0;
    c.change(race.card);
    Store()->Insert(race);
    const Outcome run = Export({"1", std::to_string(race.id), "2"});
    EXPECT_EQ(run.status, 1) << c.what;
    EXPECT_EQ(run.err, c.line) << c.what;
    EXPECT_EQ(card::testing::ReadText(run.out).races.size(), 2u) << c.what;
  }
}

TEST_F(CardStore, AnUnknownIdFailsAfterTheOthers) {
  ASSERT_EQ(Import({Card("three.csv", kThreeRaces)}).status, 0);
  const Outcome run = Export({"9", "2"});
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "korvant: no saved race 9\n");
  EXPECT_EQ(card::testing::ReadText(run.out).races.size(), 1u);
}

TEST_F(CardStore, ExportIntoAFileReplacesItWholeAndKeepsItsPermissions) {
  ASSERT_EQ(Import({Card("three.csv", kThreeRaces)}).status, 0);
  const std::string target = folder_.Write("out.csv", "old content");
  ASSERT_EQ(::chmod(target.c_str(), 0640), 0);
  const Outcome run = Export({}, true, target);
  ASSERT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(FileBytes(target), Export({}, true).out);
  struct stat info {};
  ASSERT_EQ(::stat(target.c_str(), &info), 0);
  EXPECT_EQ(info.st_mode & 07777, 0640u);
  std::size_t files = 0;
  for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder_.path())) {
    ++files;
  }
  EXPECT_EQ(files, 3u);  // the store, its card and out.csv: no temporary file left
}

TEST_F(CardStore, ExportIntoAMissingFolderFailsAndWritesNothing) {
  ASSERT_EQ(Import({Card("three.csv", kThreeRaces)}).status, 0);
  const std::string target = folder_.File("no/such/out.csv");
  const Outcome run = Export({}, true, target);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "korvant: " + target + ": cannot write: No such file or directory\n");
  EXPECT_FALSE(std::filesystem::exists(target));
}

TEST_F(CardStore, ExportFromAMissingStoreCreatesNone) {
  const Outcome run = Export({"1"});
  EXPECT_EQ(run.status, 1);
  EXPECT_FALSE(std::filesystem::exists(store_));
}

}  // namespace
}  // namespace korvant::commands

// --- How races were run: finish, win_payoff, scratched ----------------------

namespace korvant::commands {
namespace {

const std::string kRunHeader =
    "date,track,race,horse,stretch_drive,last_3_races,class,money_won,last_raced,"
    "expert_selection,jockey,age,finish,win_payoff,scratched\n";

// Race 07 run (Beta won paying 7.20, Alpha second, Gamma scratched) and race
// 08 with nothing known.
const std::string kRunRaces =
    "06/14/91,Santa Anita Park,07,Alpha,12,4,6,3,-3,2,5,8,2,,\n"
    "06/14/91,Santa Anita Park,07,Beta,8,9,7,6,5,9,8,4,1,7.20,\n"
    "06/14/91,Santa Anita Park,07,Gamma,6,7,8,9,6,5,7,6,,,y\n"
    "06/14/91,Santa Anita Park,08,Delta,1,1,1,1,1,1,1,1,,,\n"
    "06/14/91,Santa Anita Park,08,Echo,2,2,2,2,2,2,2,2,,,\n";

TEST_F(CardStore, ImportKeepsPlacesPayoffAndScratchesAndRanksWithoutTheScratched) {
  const Outcome run = Import({folder_.Write("run.csv", kRunHeader + kRunRaces)});
  ASSERT_EQ(run.status, 0) << run.err;
  const auto saved = Saved();
  ASSERT_EQ(saved.size(), 2u);
  EXPECT_EQ(race::FinishingOrder(saved[0].run), (std::vector<int>{2, 1}));
  EXPECT_EQ(saved[0].run.Payoff(2), 7.2);
  EXPECT_EQ(saved[0].run.ScratchedRows().count(), 1u);
  EXPECT_TRUE(saved[0].run.Scratched(3));
  ASSERT_TRUE(saved[0].ranking);
  EXPECT_EQ(saved[0].ranking->order, (std::vector<int>{2, 1}));  // Gamma is not ranked
  EXPECT_FALSE(saved[1].run.HasPlaces());
  EXPECT_FALSE(saved[1].run.HasPayoff());
  EXPECT_TRUE(saved[1].run.ScratchedRows().none());
}

// Payoffs kept before the payoff rule are still read, and export writes each
// exactly or refuses the race: 10^32 once went out as uninitialised memory.
TEST_F(CardStore, ExportWritesAPayoffExactlyOrRefusesTheRace) {
  ASSERT_EQ(Import({folder_.Write("run.csv", kRunHeader + kRunRaces)}).status, 0);
  const struct {
    double payoff;
    const char* cell;  // nullptr: the race is refused
  } cases[] = {{7.2, "7.2"},      {99999.99, "99999.99"}, {2, "2"},         {1e32, nullptr},
               {12.345, nullptr}, {0.01, nullptr},        {100000, nullptr}};
  for (const auto& c : cases) {
    {
      auto races = Store();
      store::SavedRace race = *races->Load(1);
      race.run.SetPayoff(2, c.payoff);  // Beta won
      ASSERT_EQ(races->Update(race), store::SaveOutcome::kSaved);
    }
    const Outcome exported = Export({"1"});
    if (c.cell != nullptr) {
      EXPECT_EQ(exported.status, 0) << c.payoff << exported.err;
      EXPECT_NE(exported.out.find(",1," + std::string(c.cell) + ",\r\n"), std::string::npos)
          << c.payoff << exported.out;
    } else {
      EXPECT_EQ(exported.status, 1) << c.payoff;
      EXPECT_NE(exported.err.find("saved race 1 is not exported: its win payoff is not an amount "
                                  "for a $2 bet, from 2.00 to 99,999.99"),
                std::string::npos)
          << c.payoff << exported.err;
      EXPECT_EQ(exported.out.find(",1,1"), std::string::npos) << c.payoff << exported.out;
    }
  }
}

TEST_F(CardStore, ExportWritesTheRunColumnsOnlyWhenARaceWrittenHasThem) {
  ASSERT_EQ(Import({folder_.Write("run.csv", kRunHeader + kRunRaces)}).status, 0);
  const std::string plainHeader = card::RequiredHeader() + ",id\r\n";
  const std::string runHeader = card::RequiredHeader() + ",id,finish,win_payoff,scratched\r\n";
  const struct {
    std::vector<std::string> races;
    bool all;
    std::string header;
  } cases[] = {
      {{}, true, runHeader},
      {{"1"}, false, runHeader},
      {{"2", "1"}, false, runHeader},
      {{"2"}, false, plainHeader},  // the race without a result comes back as it went in
  };
  for (const auto& c : cases) {
    const Outcome exported = Export(c.races, c.all);
    const std::string what = c.all ? "--all" : ::testing::PrintToString(c.races);
    ASSERT_EQ(exported.status, 0) << what << exported.err;
    EXPECT_EQ(exported.out.substr(0, exported.out.find('\n') + 1), c.header) << what;
  }
  const std::string race2 = Export({"2"}).out;
  EXPECT_EQ(race2.substr(race2.find('\n') + 1),
            "06/14/91,Santa Anita Park,08,Delta,1,1,1,1,1,1,1,1,2\r\n"
            "06/14/91,Santa Anita Park,08,Echo,2,2,2,2,2,2,2,2,2\r\n");
}

TEST_F(CardStore, RunsSurviveImportExportImportIntoAnotherStore) {
  ASSERT_EQ(Import({folder_.Write("run.csv", kRunHeader + kRunRaces)}).status, 0);
  const auto first = Saved();
  const std::string card = folder_.Write("out.csv", Export({}, true).out);
  store_ = folder_.File("other.sqlite3");
  ASSERT_EQ(Import({card}).status, 0);
  const auto second = Saved();
  ASSERT_EQ(second.size(), first.size());
  for (std::size_t k = 0; k < first.size(); ++k) {
    EXPECT_EQ(second[k].card.HorseNames, first[k].card.HorseNames) << k;
    EXPECT_EQ(second[k].run, first[k].run) << k;
    EXPECT_EQ(second[k].ranking->order, first[k].ranking->order) << k;
  }
  // And the second store exports the very same card.
  EXPECT_EQ(Export({}, true).out, card::testing::FileBytes(card));
}

TEST_F(CardStore, ACardWithoutTheRunColumnsExportsAsBefore) {
  const std::string plain = Card("three.csv", kThreeRaces);
  ASSERT_EQ(Import({plain}).status, 0);
  const Outcome exported = Export({}, true);
  ASSERT_EQ(exported.status, 0) << exported.err;
  EXPECT_EQ(exported.out.substr(0, exported.out.find('\n') + 1),
            card::RequiredHeader() + ",id\r\n");
  for (const auto& race : card::testing::ReadText(exported.out).races) {
    EXPECT_EQ(race.run, race::RaceRun{}) << *race.id;
  }
}

}  // namespace
}  // namespace korvant::commands
