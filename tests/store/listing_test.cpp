// What `list` shows is kept beside each race: the program's saves keep it
// up to date, and a row changed by any other program loses its mark and is
// listed from a full check of the row.
#include <gtest/gtest.h>

#include "store/sqlite_db.h"
#include "support/store_fixture.h"

namespace korvant::store {
namespace {

using testing::FullRace;
using testing::OpenStore;
using testing::RunSql;

class ListingTest : public ::testing::Test {
 protected:
  // The listing's mark of race `id` as the file holds it; nullopt for NULL.
  std::optional<std::int64_t> Mark(RaceId id) {
    Database db(path, std::chrono::milliseconds(2000));
    Statement query = db.Prepare("SELECT list_mark FROM races WHERE id = :id");
    query.Bind(":id", id);
    EXPECT_TRUE(query.Step());
    if (query.IsNull(0)) return std::nullopt;
    return query.Int(0);
  }
  std::vector<RaceSummary> Listed() {
    std::vector<RaceSummary> listed;
    OpenStore(path, RaceStore::Mode::kExisting)->ForEachSummary(0, [&](const RaceSummary& s) {
      listed.push_back(s);
    });
    return listed;
  }
  RaceId Saved(SavedRace race) {
    OpenStore(path)->Insert(race);
    return race.id;
  }

  testing::TempFolder folder;
  std::string path = folder.File("races.sqlite3");
};

SavedRace RankedRace() {
  SavedRace race = FullRace();
  race.state = RaceState::kRanked;
  race.ranking = testing::SampleRanking();
  return race;
}

// Every save of the program flips the mark's sign; a change made in any
// other way clears it, whether it leaves the mark as it was or writes it
// unchanged.
TEST_F(ListingTest, MarkFollowsWhoChangedTheRow) {
  const RaceId first = Saved(FullRace());
  const RaceId id = Saved(FullRace());
  EXPECT_EQ(Mark(id), id);
  {
    auto store = OpenStore(path);
    SavedRace race = *store->Load(id);
    ASSERT_EQ(store->Update(race), SaveOutcome::kSaved);
    EXPECT_EQ(Mark(id), -id);
    ASSERT_EQ(store->Update(race), SaveOutcome::kSaved);
    EXPECT_EQ(Mark(id), id);
  }
  const std::string row = " WHERE id = " + std::to_string(id);
  const struct {
    const char* what;
    std::string sql;
  } edits[] = {
      {"a value changed", "UPDATE races SET track = 'Belmont'" + row},
      {"the mark written as it was", "UPDATE races SET list_mark = list_mark" + row},
      {"a ranking changed", "UPDATE races SET ranking = X'02'" + row},
  };
  for (const auto& edit : edits) {
    auto store = OpenStore(path);
    SavedRace race = *store->Load(id);
    ASSERT_EQ(store->Update(race), SaveOutcome::kSaved);
    ASSERT_TRUE(Mark(id)) << edit.what;
    RunSql(path, edit.sql);
    EXPECT_EQ(Mark(id), std::nullopt) << edit.what;
  }
  EXPECT_EQ(Mark(first), first);
}

// A row copied or moved to another ID carries a mark that is not its own:
// it is checked in full (here a name one character too long, which the
// listing does not show).
TEST_F(ListingTest, RowCopiedOrMovedIsCheckedInFull) {
  const std::string tooLong = "'" + std::string(18, 'N') + "'";
  const struct {
    const char* what;
    bool copied;  // else moved to ID 5 by an update that flips the mark
  } changes[] = {{"copied", true}, {"moved, the mark flipped", false}};
  for (const auto& change : changes) {
    testing::TempFolder each;
    path = each.File("races.sqlite3");
    ASSERT_EQ(Saved(RankedRace()), 1);
    if (change.copied) {
      // Every column as it is, but the ID and the fifth name.
      std::string values;
      Database db(path, std::chrono::milliseconds(2000));
      Statement names = db.Prepare("SELECT name FROM pragma_table_info('races')");
      while (names.Step()) {
        const std::string name = names.Text(0);
        values += (values.empty() ? "" : ", ") + (name == "id"       ? "5"
                                                  : name == "name_5" ? tooLong
                                                                     : name);
      }
      db.Execute("INSERT INTO races SELECT " + values + " FROM races");
    } else {
      RunSql(path, "UPDATE races SET id = 5, list_mark = -list_mark, name_5 = " + tooLong);
    }
    bool damagedFive = false;
    for (const RaceSummary& s : Listed()) {
      if (s.id == 5) damagedFive = s.damaged;
      if (s.id == 1) {
        EXPECT_FALSE(s.damaged) << change.what;
      }
    }
    EXPECT_TRUE(damagedFive) << change.what;
  }
}

// A row written elsewhere with its own mark but a packed listing the program
// does not write is checked in full: listed as the row is when it is sound
// (the packed value is never shown), as damaged when the check fails.
TEST_F(ListingTest, RowMarkedButPackedOtherwiseIsCheckedInFull) {
  const struct {
    const char* what;
    const char* packed;  // an expression of the copied row's columns
    bool damaged;
  } cases[] = {
      {"cut short", "CAST(substr(list_packed, 1, length(list_packed) - 1) AS BLOB)", false},
      {"an escape in the track",
       "CAST(replace(CAST(list_packed AS TEXT), 'Santa', char(27) || '[31m') AS BLOB)", false},
      {"an empty blob", "X''", false},
      {"no blob but text", "'Santa Anita Park'", true},
  };
  for (const auto& c : cases) {
    testing::TempFolder each;
    path = each.File("races.sqlite3");
    ASSERT_EQ(Saved(RankedRace()), 1);
    std::string values;
    Database db(path, std::chrono::milliseconds(2000));
    Statement names = db.Prepare("SELECT name FROM pragma_table_info('races')");
    while (names.Step()) {
      const std::string name = names.Text(0);
      values += (values.empty() ? "" : ", ") + (name == "id"            ? std::string("2")
                                                : name == "list_mark"   ? std::string("2")
                                                : name == "track"       ? std::string("'Del Mar'")
                                                : name == "list_packed" ? std::string(c.packed)
                                                                        : name);
    }
    db.Execute("INSERT INTO races SELECT " + values + " FROM races");
    const std::vector<RaceSummary> listed = Listed();
    ASSERT_EQ(listed.size(), 2u) << c.what;
    EXPECT_EQ(listed[0].id, 2) << c.what;
    EXPECT_EQ(listed[0].damaged, c.damaged) << c.what;
    EXPECT_EQ(listed[0].track, c.damaged ? "" : "Del Mar") << c.what;
    EXPECT_FALSE(listed[1].damaged) << c.what;
  }
}

// A sound change made elsewhere is listed as it now is, never as it was.
TEST_F(ListingTest, RowChangedElsewhereIsListedAsItIsNow) {
  const RaceId id = Saved(RankedRace());
  RunSql(path,
         "UPDATE races SET track = 'Belmont', name_1 = 'Renamed', "
         "finish = X'00010000000000000000000000', win_payoff = 7.2");
  const std::vector<RaceSummary> listed = Listed();
  ASSERT_EQ(listed.size(), 1u);
  EXPECT_EQ(listed[0].id, id);
  EXPECT_FALSE(listed[0].damaged);
  EXPECT_EQ(listed[0].track, "Belmont");
  EXPECT_EQ(listed[0].bestHorse, "Renamed");
  EXPECT_EQ(listed[0].winner, FullRace().card.HorseNames[2]);
  EXPECT_EQ(listed[0].winPayoff, 7.2);
}

// Each save of the program lists what it saved: the ranking, the result and
// a result taken back.
TEST_F(ListingTest, SavesKeepTheListingUpToDate) {
  auto store = OpenStore(path);
  SavedRace race = FullRace();
  store->Insert(race);
  const auto only = [&] {
    std::vector<RaceSummary> listed;
    store->ForEachSummary(0, [&](const RaceSummary& s) { listed.push_back(s); });
    EXPECT_EQ(listed.size(), 1u);
    return listed.at(0);
  };
  EXPECT_EQ(only().bestHorse, "");
  race.state = RaceState::kRanked;
  race.ranking = testing::SampleRanking();
  race.ranking->order = {5, 3, 1, 2, 4, 6, 7, 8, 9, 10, 11, 12, 13};
  ASSERT_EQ(store->Update(race), SaveOutcome::kSaved);
  EXPECT_EQ(only().bestHorse, race.card.HorseNames[5]);
  EXPECT_EQ(only().runnerUpScore, race.ranking->scores[2]);
  EXPECT_EQ(only().winner, std::nullopt);
  race.run = race::RunInOrder({4, 5}, 9.6);
  ASSERT_EQ(store->Update(race), SaveOutcome::kSaved);
  EXPECT_EQ(only().winner, race.card.HorseNames[4]);
  EXPECT_EQ(only().winPayoff, 9.6);
  race.run.ClearResult();
  ASSERT_EQ(store->Update(race), SaveOutcome::kSaved);
  EXPECT_EQ(only().winner, std::nullopt);
  EXPECT_EQ(only().winPayoff, std::nullopt);
  const std::optional<std::int64_t> mark = Mark(race.id);
  EXPECT_TRUE(mark == race.id || mark == -race.id);
}

bool SameLine(const RaceSummary& a, const RaceSummary& b) {
  return a.id == b.id && a.lastSaved == b.lastSaved && a.date == b.date && a.track == b.track &&
         a.raceNumber == b.raceNumber && a.horseCount == b.horseCount && a.state == b.state &&
         a.bestHorse == b.bestHorse && a.runnerUpScore == b.runnerUpScore && a.winner == b.winner &&
         a.winPayoff == b.winPayoff && a.damaged == b.damaged;
}

// The kept columns list every race exactly as a full check of its row does.
TEST_F(ListingTest, KeptColumnsListWhatTheFullCheckLists) {
  std::vector<SavedRace> races(6, RankedRace());
  races[0] = FullRace();  // typing
  races[1].ranking->order = {13, 12, 11, 10, 9, 8, 7, 6, 5, 4, 3, 2, 1};
  races[1].ranking->scores[11] = 45.649f;
  races[2].run = race::RunInOrder({7, 1, 2}, 99999.99);
  races[3].run.SetPlace(9, 1);
  races[3].run.SetPlace(4, 1);
  races[3].run.SetPayoff(9, 2.2);
  races[4].run = race::RunInOrder({5});
  races[4].run.SetScratched(6, true);
  races[5].ranking->order = {3};
  races[5].card.HorseCount = 1;
  for (const SavedRace& race : races) Saved(race);
  const std::vector<RaceSummary> kept = Listed();
  RunSql(path, "UPDATE races SET list_mark = NULL");
  const std::vector<RaceSummary> checked = Listed();
  ASSERT_EQ(kept.size(), races.size());
  ASSERT_EQ(checked.size(), races.size());
  for (size_t k = 0; k < kept.size(); ++k) EXPECT_TRUE(SameLine(kept[k], checked[k])) << k;
  // Newest first, the later save and the higher ID first: the dead heat third.
  EXPECT_EQ(kept[2].winner, FullRace().card.HorseNames[4]);
  EXPECT_EQ(kept[2].winPayoff, std::nullopt);
}

}  // namespace
}  // namespace korvant::store
