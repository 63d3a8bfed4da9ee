// Import and export against a real store in a temporary folder.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <sys/sysmacros.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <iterator>
#include <sstream>
#include <tuple>

#include "card/card_columns.h"
#include "card/card_reading.h"
#include "commands/command_status.h"
#include "commands/export_command.h"
#include "commands/import_command.h"
#include "store/race_store.h"
#include "store/sqlite_db.h"
#include "support/temp_folder.h"

namespace korvant::commands {
namespace {

using card::testing::kHeader;
using card::testing::Row;
using test_support::FileBytes;
using test_support::TempFolder;

struct Outcome {
  int status;
  std::string out, err;
};

class CardStore : public ::testing::Test {
 protected:
  Outcome Import(const std::vector<std::string>& files, bool replace = false) {
    std::ostringstream out, err;
    const int status = testing::StatusOfRun(err, [&] {
      return ImportCards({files, replace, store_}, out, err);
    });
    return Outcome{status, out.str(), err.str()};
  }
  Outcome Export(const std::vector<std::string>& races, bool all = false, std::string output = {}) {
    std::ostringstream out, err;
    const int status = testing::StatusOfRun(err, [&] {
      return ExportCards({races, all, output, store_}, out, err);
    });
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

// A store not there yet is made only by an import that succeeds: a failed
// one leaves nothing beside the cards, not even an empty store.
TEST_F(CardStore, AFailedImportMakesNoStore) {
  const std::string good = Card("good.csv", kThreeRaces);
  const std::string bad = Card("bad.csv", Row("05", "B", "100"));
  const auto files = [&] {
    return std::distance(std::filesystem::directory_iterator(folder_.path()), {});
  };
  for (const auto& cards : {std::vector<std::string>{good, bad},
                            std::vector<std::string>{good, folder_.File("none.csv")}}) {
    EXPECT_EQ(Import(cards).status, 1);
    EXPECT_FALSE(std::filesystem::exists(store_));
    EXPECT_EQ(files(), 2);
  }
  const Outcome made = Import({good});
  EXPECT_EQ(made.status, 0) << made.err;
  EXPECT_EQ(made.out, "Imported 3 races, IDs 1-3\n");
  EXPECT_EQ(Saved().size(), 3u);
  EXPECT_EQ(files(), 3);
}

// A new store is written without its log while it is being made, and has it
// once in place, as every store has: nothing is left beside it.
TEST_F(CardStore, ANewStoreMadeByAnImportHasItsLogOnceInPlace) {
  ASSERT_EQ(Import({Card("three.csv", kThreeRaces)}).status, 0);
  for (const char* companion : {"-journal", "-wal", "-shm"})
    EXPECT_FALSE(std::filesystem::exists(store_ + companion)) << companion;
  EXPECT_EQ(
      store::Database(store_, std::chrono::milliseconds(0), store::OpenAs::kReadOnly).JournalMode(),
      "wal");
  EXPECT_EQ(Import({Card("more.csv", Row("07", "Foxtrot"))}).out, "Imported 1 race, ID 4\n");
  EXPECT_EQ(Saved().size(), 4u);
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

// A card that gives one race twice: two cards without IDs, or one ID twice.
TEST_F(CardStore, ACardRepeatingOneRaceIsRefusedEvenWithReplace) {
  ASSERT_EQ(Import({Card("one.csv", Row("07", "Old"))}).status, 0);
  const std::string plain = Card("plain.csv", Row("07", "A") + Row("08", "B"));
  const std::string byId =
      folder_.Write("by_id.csv", "id," + kHeader + "4," + Row("07", "C") + "5," + Row("08", "D"));
  const std::string otherIds = folder_.Write(
      "other_ids.csv", "id," + kHeader + "6," + Row("07", "E") + "7," + Row("08", "F"));
  const struct {
    std::vector<std::string> files;
    std::string repeat;  // the file whose rows 2 and 3 repeat races before them
  } cases[] = {
      {{plain, plain}, plain},
      {{byId, byId}, byId},
      {{plain, otherIds}, otherIds},
      {{otherIds, plain}, plain},
  };
  for (const auto& c : cases) {
    for (bool replace : {false, true}) {
      const std::string what = ::testing::PrintToString(c.files) + (replace ? " --replace" : "");
      const Outcome run = Import(c.files, replace);
      EXPECT_EQ(run.status, 1) << what;
      for (const char* line : {":2: race: ", ":3: race: "}) {
        const std::string again = c.repeat + line +
                                  "the same date, track and race number as a race before it in "
                                  "this import, and a race is saved once\n";
        EXPECT_NE(run.err.find(again), std::string::npos) << what << '\n' << run.err;
      }
      ASSERT_EQ(Saved().size(), 1u) << what;
      EXPECT_EQ(Saved()[0].card.HorseNames[1], "Old") << what;
    }
  }
}

// The form lets one race be saved twice (a race saved again as new after a
// conflict is one): the export gives each its ID, and the card imports back
// as both races.
TEST_F(CardStore, RacesOfOneKeyExportAndImportBackAsThemselves) {
  ASSERT_EQ(Import({Card("one.csv", Row("07", "First") + Row("07", "Second"))}).status, 0);
  store::SavedRace twin = Saved().front();
  twin.id = 0;
  twin.card.HorseNames[1] = "Twin";
  Store()->Insert(twin);
  const Outcome exported = Export({}, true, folder_.File("all.csv"));
  ASSERT_EQ(exported.status, 0) << exported.err;

  store_ = folder_.File("empty.sqlite3");
  const Outcome run = Import({folder_.File("all.csv")});
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Imported 2 races, IDs 1-2\n");
  const auto back = Saved();
  ASSERT_EQ(back.size(), 2u);
  EXPECT_EQ(back[0].card.HorseNames[1], "First");
  EXPECT_EQ(back[1].card.HorseNames[1], "Twin");
  EXPECT_EQ(back[1].card.HorseNames[2], "Second");
}

// With --replace each saved race of a key is replaced once: the one the
// card's ID names, else the newest left; a race beyond them is stored new.
TEST_F(CardStore, ReplacingRacesOfOneKeyReplacesEachOnce) {
  ASSERT_EQ(Import({Card("one.csv", Row("07", "Old One"))}).status, 0);
  store::SavedRace twin = Saved().front();
  twin.id = 0;
  twin.card.HorseNames[1] = "Old Two";
  Store()->Insert(twin);  // race 2, the newest
  const std::string card =
      folder_.Write("new.csv", "id," + kHeader + "1," + Row("07", "New One") + "9," +
                                   Row("07", "New Nine") + "8," + Row("07", "New Eight"));
  const Outcome refused = Import({card});
  EXPECT_EQ(refused.status, 1);
  EXPECT_NE(refused.err.find(card + ":2: race: the same date, track and race number as saved "
                                    "race 2, and a race is saved once (--replace replaces it)"),
            std::string::npos)
      << refused.err;

  const Outcome run = Import({card}, true);
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "Imported 3 races, IDs 1-3\n");
  const auto saved = Saved();
  ASSERT_EQ(saved.size(), 3u);
  EXPECT_EQ(saved[0].card.HorseNames[1], "New One");
  EXPECT_EQ(saved[1].card.HorseNames[1], "New Nine");
  EXPECT_EQ(saved[2].card.HorseNames[1], "New Eight");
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

  const std::string twice = Card("twice.csv", Row("9", "B"));
  const Outcome run = Import({Card("nine.csv", Row("09", "A")), twice});
  EXPECT_NE(run.err.find(twice + ":2: race: the same date, track and race number as a race "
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

// A failed export writes nothing: not a byte on standard output, and the
// file named with -o keeps what it held, with no temporary file left beside.
TEST_F(CardStore, AFailedExportWritesNothingAnywhere) {
  ASSERT_EQ(Import({Card("three.csv", kThreeRaces)}).status, 0);
  store::SavedRace fourteen = Saved().front();
  fourteen.id = 0;
  fourteen.card.HorseCount = 14;
  Store()->Insert(fourteen);  // race 4
  const std::string notCarried =
      "korvant: saved race 4 is not exported: its horse count is not 1 to 13\n";
  const struct {
    std::vector<std::string> races;
    bool all;
    std::string err;
  } cases[] = {
      {{"1", "9", "2"}, false, "korvant: no saved race 9\n"},
      {{"1", "4", "2"}, false, notCarried},
      {{}, true, notCarried},
  };
  for (const auto& c : cases) {
    const std::string what = c.all ? "--all" : ::testing::PrintToString(c.races);
    const Outcome toOut = Export(c.races, c.all);
    EXPECT_EQ(toOut.status, 1) << what;
    EXPECT_EQ(toOut.err, c.err) << what;
    EXPECT_EQ(toOut.out, "") << what;
    const std::string target = folder_.Write("kept.csv", "old content");
    const Outcome toFile = Export(c.races, c.all, target);
    EXPECT_EQ(toFile.status, 1) << what;
    EXPECT_EQ(toFile.err, c.err) << what;
    EXPECT_EQ(FileBytes(target), "old content") << what;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()), {}), 3) << what;
  }
}

// No races is no failure for --all (the header alone), but "last" names none.
TEST_F(CardStore, AnEmptyStoreExportsTheHeaderAloneAndNoLastRace) {
  const std::string header = card::RequiredHeader() + ",id\r\n";
  for (bool made : {false, true}) {
    if (made) Store();
    const std::string target = folder_.File(made ? "made.csv" : "missing.csv");
    const Outcome all = Export({}, true);
    EXPECT_EQ(all.status, 0) << made << all.err;
    EXPECT_EQ(all.out, header) << made;
    ASSERT_EQ(Export({}, true, target).status, 0) << made;
    EXPECT_EQ(FileBytes(target), header) << made;
    const Outcome last = Export({"last"});
    EXPECT_EQ(last.status, 1) << made;
    EXPECT_EQ(last.err, "korvant: no saved race, so no last one\n") << made;
    EXPECT_EQ(last.out, "") << made;
  }
  // A card of no race imports as none.
  const Outcome back = Import({folder_.File("made.csv")});
  EXPECT_EQ(back.status, 0) << back.err;
  EXPECT_EQ(back.out, "Imported 0 races\n");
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

// A race whose card changed after its result is brought back by importing
// its card again over it: card and result are then of one moment.
TEST_F(CardStore, ReplacingARaceClearsItsChangedAfterResultMark) {
  const std::string card = folder_.Write("run.csv", kRunHeader + kRunRaces);
  ASSERT_EQ(Import({card}).status, 0);
  {
    auto races = Store();
    store::SavedRace race = *races->Load(1);
    race.card.Ratings[1][1] += 1;  // typed with hindsight
    ASSERT_EQ(races->Update(race), store::SaveOutcome::kSaved);
    ASSERT_TRUE(races->Load(1)->editedAfterResult);
  }
  const Outcome replaced = Import({card}, true);
  ASSERT_EQ(replaced.status, 0) << replaced.err;
  EXPECT_FALSE(Store()->Load(1)->editedAfterResult);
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
  EXPECT_EQ(Export({}, true).out, test_support::FileBytes(card));
}

const std::string kBettingHeader =
    "date,track,race,horse,stretch_drive,last_3_races,class,money_won,last_raced,"
    "expert_selection,jockey,age,odds,entry\n";

// Race 07 with its final odds, Alpha and Gamma coupled as entry 1; race 08
// with none.
const std::string kBettingRaces =
    "06/14/91,Santa Anita Park,07,Alpha,12,4,6,3,-3,2,5,8,5-2,1\n"
    "06/14/91,Santa Anita Park,07,Beta,8,9,7,6,5,9,8,4,7/3,\n"
    "06/14/91,Santa Anita Park,07,Gamma,6,7,8,9,6,5,7,6,5-2,1\n"
    "06/14/91,Santa Anita Park,08,Delta,1,1,1,1,1,1,1,1,,\n"
    "06/14/91,Santa Anita Park,08,Echo,2,2,2,2,2,2,2,2,,\n";

TEST_F(CardStore, OddsAndEntriesGoThroughImportExportAndImportAgain) {
  ASSERT_EQ(Import({folder_.Write("odds.csv", kBettingHeader + kBettingRaces)}).status, 0);
  const auto first = Saved();
  ASSERT_EQ(first.size(), 2u);
  EXPECT_EQ(first[0].run.Odds(1), (race::RecordedOdds{"5-2", 2.5}));
  EXPECT_EQ(first[0].run.Odds(2)->text, "7/3");
  EXPECT_EQ(first[0].run.Entry(3), "1");
  EXPECT_FALSE(first[1].run.HasOdds());

  const std::string bettingHeader = card::RequiredHeader() + ",id,odds,entry\r\n";
  const std::string plainHeader = card::RequiredHeader() + ",id\r\n";
  for (const auto& [races, all, header] :
       {std::tuple{std::vector<std::string>{}, true, bettingHeader},
        std::tuple{std::vector<std::string>{"1"}, false, bettingHeader},
        std::tuple{std::vector<std::string>{"2"}, false, plainHeader}}) {
    const Outcome exported = Export(races, all);
    ASSERT_EQ(exported.status, 0) << exported.err;
    EXPECT_EQ(exported.out.substr(0, exported.out.find('\n') + 1), header);
  }
  const std::string card = folder_.Write("out.csv", Export({}, true).out);
  EXPECT_NE(test_support::FileBytes(card).find(",Beta,8,9,7,6,5,9,8,4,1,2.3333,\r\n"),
            std::string::npos);
  store_ = folder_.File("other.sqlite3");
  ASSERT_EQ(Import({card}).status, 0);
  const auto second = Saved();
  ASSERT_EQ(second.size(), 2u);
  for (int row = 1; row <= 3; ++row) {
    EXPECT_NEAR(second[0].run.Odds(row)->value, first[0].run.Odds(row)->value, 5e-5) << row;
    EXPECT_EQ(second[0].run.Entry(row), first[0].run.Entry(row)) << row;
  }
  EXPECT_EQ(second[1].run, first[1].run);
  EXPECT_EQ(Export({}, true).out, test_support::FileBytes(card));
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

// --- Where export -o writes ---------------------------------------------------

namespace korvant::commands {
namespace {

bool IsLink(const std::string& path) {
  return std::filesystem::is_symlink(std::filesystem::symlink_status(path));
}

// Every kind of target but a plain file keeps what it is; the card goes
// through it or to the end of its links.
TEST_F(CardStore, ExportWritesThroughADeviceOrFifoAndFollowsLinks) {
  ASSERT_EQ(Import({Card("three.csv", kThreeRaces)}).status, 0);
  const std::string card = Export({}, true).out;
  std::filesystem::create_directory(folder_.path() / "sub");
  const std::string real = folder_.Write("sub/real.csv", "old content");

  const std::string link = folder_.File("link.csv");
  std::filesystem::create_symlink("sub/real.csv", link);
  ASSERT_EQ(Export({}, true, link).status, 0);
  EXPECT_TRUE(IsLink(link));
  EXPECT_EQ(FileBytes(real), card);

  const std::string dangling = folder_.File("dangling.csv");
  std::filesystem::create_symlink("sub/new.csv", dangling);
  ASSERT_EQ(Export({}, true, dangling).status, 0);
  EXPECT_TRUE(IsLink(dangling));
  EXPECT_EQ(FileBytes(folder_.File("sub/new.csv")), card);

  const std::string fifo = folder_.File("fifo");
  ASSERT_EQ(::mkfifo(fifo.c_str(), 0600), 0);
  const int reader = ::open(fifo.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
  ASSERT_GE(reader, 0);
  const Outcome throughFifo = Export({}, true, fifo);
  std::string read(card.size() + 1, '\0');
  const ssize_t got = ::read(reader, read.data(), read.size());
  ::close(reader);
  EXPECT_EQ(throughFifo.status, 0) << throughFifo.err;
  EXPECT_EQ(read.substr(0, got > 0 ? static_cast<std::size_t>(got) : 0), card);
  EXPECT_TRUE(std::filesystem::is_fifo(fifo));

  // A node of the system's null device of our own, so that no real one is at risk.
  const std::string null = folder_.File("null");
  if (::mknod(null.c_str(), S_IFCHR | 0666, ::makedev(1, 3)) == 0) {
    EXPECT_EQ(Export({}, true, null).status, 0);
    EXPECT_TRUE(std::filesystem::is_character_file(null));
  }
  // "-" is standard output, not a file named "-".
  const Outcome dash = Export({}, true, "-");
  EXPECT_EQ(dash.out, card);
  EXPECT_FALSE(std::filesystem::exists("-"));
  // Nothing was left beside any of them.
  EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path() / "sub"), {}), 2);
}

// A device that fails is said, and stays the device it was: a node of the
// system's full device of our own (root only), so that no real one is at risk.
TEST_F(CardStore, AFullDeviceIsSaidAndKept) {
  const std::string full = folder_.File("full");
  if (::mknod(full.c_str(), S_IFCHR | 0666, ::makedev(1, 7)) != 0)
    GTEST_SKIP() << "cannot make a device node";
  ASSERT_EQ(Import({Card("three.csv", kThreeRaces)}).status, 0);
  const Outcome run = Export({}, true, full);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.err, "korvant: " + full + ": cannot write: No space left on device\n");
  EXPECT_TRUE(std::filesystem::is_character_file(full));
}

// The kernel follows a link in a sticky, world-writable folder only for the
// link's owner or the folder's; export follows the same rule. Needs root, to
// give the link to another user.
TEST_F(CardStore, ALinkOfAnotherUserInAStickyFolderIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a link to another user";
  ASSERT_EQ(Import({Card("three.csv", kThreeRaces)}).status, 0);
  const std::string shared = folder_.File("shared");
  std::filesystem::create_directory(shared);
  ASSERT_EQ(::chmod(shared.c_str(), 01777), 0);
  const std::string real = folder_.Write("real.csv", "old content");
  const std::string link = shared + "/link.csv";
  std::filesystem::create_symlink(real, link);
  ASSERT_EQ(::lchown(link.c_str(), 65534, 65534), 0);
  const Outcome run = Export({}, true, link);
  EXPECT_EQ(run.status, 1);
  EXPECT_NE(run.err.find("is not followed"), std::string::npos) << run.err;
  EXPECT_TRUE(IsLink(link));
  EXPECT_EQ(FileBytes(real), "old content");
  // The link's own owner may follow it.
  ASSERT_EQ(::lchown(link.c_str(), 0, 0), 0);
  EXPECT_EQ(Export({}, true, link).status, 0);
}

// A file the user may not write is refused, though the folder would let it
// be replaced. As root every file is writable, so the export then runs in a
// child that has become another user (nobody), in a folder open to all.
TEST_F(CardStore, AFileTheUserMayNotWriteIsRefusedNotReplaced) {
  ASSERT_EQ(Import({Card("three.csv", kThreeRaces)}).status, 0);
  const std::string target = folder_.Write("theirs.csv", "old content");
  ASSERT_EQ(::chmod(folder_.path().c_str(), 0777), 0);
  ASSERT_EQ(::chmod(store_.c_str(), 0666), 0);  // the store is open to the other user
  int status = -1;
  if (::geteuid() == 0) {
    ASSERT_EQ(::chmod(target.c_str(), 0644), 0);
    const pid_t child = ::fork();
    ASSERT_GE(child, 0);
    if (child == 0) {
      std::ostringstream out, err;
      if (::setresgid(65534, 65534, 65534) != 0 || ::setresuid(65534, 65534, 65534) != 0) _exit(99);
      const int ran = cli::StatusOf(Reported(err, [&] {
        return ExportCards({{}, true, target, store_}, out, err);
      }));
      const bool refused =
          err.str() == "korvant: " + target + ": cannot write: Permission denied\n";
      _exit(refused ? ran : 98);
    }
    int waited = 0;
    ASSERT_EQ(::waitpid(child, &waited, 0), child);
    status = WIFEXITED(waited) ? WEXITSTATUS(waited) : -1;
  } else {
    ASSERT_EQ(::chmod(target.c_str(), 0444), 0);
    std::ostringstream out, err;
    status = cli::StatusOf(Reported(err, [&] {
      return ExportCards({{}, true, target, store_}, out, err);
    }));
    EXPECT_EQ(err.str(), "korvant: " + target + ": cannot write: Permission denied\n");
  }
  EXPECT_EQ(status, 1);
  EXPECT_EQ(FileBytes(target), "old content");
}

}  // namespace
}  // namespace korvant::commands
