// Stores written by the first layout open in this program, and the upgrade
// steps run in one transaction: all of them or none.
#include <gtest/gtest.h>

#include "store/schema.h"
#include "store/sqlite_db.h"
#include "support/store_fixture.h"

namespace korvant::store {
namespace {

using namespace std::chrono_literals;

// The first layout exactly as version 1 of the program wrote it; kept here
// as written then, so a change to the program's steps cannot hide from it.
constexpr const char* kFirstLayout = R"sql(
CREATE TABLE races (
  id INTEGER PRIMARY KEY AUTOINCREMENT,
  revision INTEGER NOT NULL,
  state TEXT NOT NULL,
  first_saved TEXT NOT NULL,
  last_saved TEXT NOT NULL,
  program_version TEXT NOT NULL,
  race_date TEXT NOT NULL,
  track TEXT NOT NULL,
  race_number TEXT NOT NULL,
  horse_count REAL NOT NULL,
  name_1 TEXT NOT NULL, name_2 TEXT NOT NULL, name_3 TEXT NOT NULL, name_4 TEXT NOT NULL,
  name_5 TEXT NOT NULL, name_6 TEXT NOT NULL, name_7 TEXT NOT NULL, name_8 TEXT NOT NULL,
  name_9 TEXT NOT NULL, name_10 TEXT NOT NULL, name_11 TEXT NOT NULL, name_12 TEXT NOT NULL,
  name_13 TEXT NOT NULL,
  ratings BLOB NOT NULL,
  scores BLOB,
  ranking BLOB,
  weights BLOB
);
CREATE INDEX races_by_save ON races (last_saved DESC, id DESC);
CREATE INDEX races_by_key ON races (race_date, track, race_number);
PRAGMA user_version = 1;
-- Rating (1, 1) is 3.0 and (13, 8) is -9.0, little-endian; the rest 0. (|| makes a text.)
INSERT INTO races VALUES (7, 4, 'ranked', '1991-06-14 12:00:00', '1991-06-14 12:30:00', '1.0.0',
  '06/14/91', 'Santa Anita Park', '07', 3,
  'Thunder Road Lady', 'Golden Harbor Kid', 'Misty River Queen', '', '', '', '', '', '', '', '',
  '', '',
  CAST(X'00004040' || zeroblob(408) || X'000010C1' AS BLOB),
  X'CDCC3E420000C8420000C642', X'020301', zeroblob(32));
)sql";

// The second layout as version 1.1 of the program added it to the first.
constexpr const char* kSecondLayoutSteps = R"sql(
ALTER TABLE races ADD COLUMN finish BLOB;
ALTER TABLE races ADD COLUMN win_payoff REAL;
ALTER TABLE races ADD COLUMN scratched BLOB;
ALTER TABLE races ADD COLUMN edited_after_result INTEGER NOT NULL DEFAULT 0;
PRAGMA user_version = 2;
UPDATE races SET finish = X'00010200000000000000000000', win_payoff = 6.8;
)sql";

// The third layout as version 1.2 added it, to a store marked as KORVANT's
// (0x4B525654).
constexpr const char* kThirdLayoutSteps = R"sql(
ALTER TABLE races ADD COLUMN dead_heat_payoffs BLOB;
PRAGMA user_version = 3;
PRAGMA application_id = 1263687252;
)sql";

// The fourth layout as version 1.0.2 added it, the betting.
constexpr const char* kFourthLayoutSteps = R"sql(
ALTER TABLE races ADD COLUMN odds_1 TEXT;
ALTER TABLE races ADD COLUMN odds_2 TEXT;
ALTER TABLE races ADD COLUMN odds_3 TEXT;
ALTER TABLE races ADD COLUMN odds_4 TEXT;
ALTER TABLE races ADD COLUMN odds_5 TEXT;
ALTER TABLE races ADD COLUMN odds_6 TEXT;
ALTER TABLE races ADD COLUMN odds_7 TEXT;
ALTER TABLE races ADD COLUMN odds_8 TEXT;
ALTER TABLE races ADD COLUMN odds_9 TEXT;
ALTER TABLE races ADD COLUMN odds_10 TEXT;
ALTER TABLE races ADD COLUMN odds_11 TEXT;
ALTER TABLE races ADD COLUMN odds_12 TEXT;
ALTER TABLE races ADD COLUMN odds_13 TEXT;
ALTER TABLE races ADD COLUMN entry_1 TEXT;
ALTER TABLE races ADD COLUMN entry_2 TEXT;
ALTER TABLE races ADD COLUMN entry_3 TEXT;
ALTER TABLE races ADD COLUMN entry_4 TEXT;
ALTER TABLE races ADD COLUMN entry_5 TEXT;
ALTER TABLE races ADD COLUMN entry_6 TEXT;
ALTER TABLE races ADD COLUMN entry_7 TEXT;
ALTER TABLE races ADD COLUMN entry_8 TEXT;
ALTER TABLE races ADD COLUMN entry_9 TEXT;
ALTER TABLE races ADD COLUMN entry_10 TEXT;
ALTER TABLE races ADD COLUMN entry_11 TEXT;
ALTER TABLE races ADD COLUMN entry_12 TEXT;
ALTER TABLE races ADD COLUMN entry_13 TEXT;
PRAGMA user_version = 4;
)sql";

// The fifth layout as version 1.1.0 added it, what `list` shows beside each
// race, and the listing as its upgrade filled it in: race 7 marked as that
// program left it, race 8 (a copy of it, its time two hours on) changed
// since by another program, which cleared its mark, and race 9 damaged.
constexpr const char* kFifthLayoutSteps = R"sql(
ALTER TABLE races ADD COLUMN list_best TEXT;
ALTER TABLE races ADD COLUMN list_second REAL;
ALTER TABLE races ADD COLUMN list_winner TEXT;
ALTER TABLE races ADD COLUMN list_mark INTEGER;
DROP INDEX races_by_save;
CREATE INDEX races_listed ON races (last_saved, id, race_date, track, race_number, horse_count,
  state, list_best, list_second, list_winner, win_payoff, list_mark);
CREATE TRIGGER races_changed_elsewhere AFTER UPDATE ON races WHEN NEW.list_mark IS NOT NULL AND
  NEW.list_mark IS OLD.list_mark BEGIN UPDATE races SET list_mark = NULL WHERE id = NEW.id; END;
PRAGMA user_version = 5;
UPDATE races SET list_best = 'Golden Harbor Kid', list_second = 99.0,
  list_winner = 'Golden Harbor Kid', list_mark = 7;
INSERT INTO races SELECT 8, revision, state, first_saved, '1991-06-14 14:30:00', program_version,
  race_date, 'Del Mar', race_number, horse_count, name_1, name_2, name_3, name_4, name_5, name_6,
  name_7, name_8, name_9, name_10, name_11, name_12, name_13, ratings, scores, ranking, weights,
  finish, win_payoff, scratched, edited_after_result, dead_heat_payoffs, odds_1, odds_2, odds_3,
  odds_4, odds_5, odds_6, odds_7, odds_8, odds_9, odds_10, odds_11, odds_12, odds_13, entry_1,
  entry_2, entry_3, entry_4, entry_5, entry_6, entry_7, entry_8, entry_9, entry_10, entry_11,
  entry_12, entry_13, list_best, list_second, list_winner, 8 FROM races WHERE id = 7;
UPDATE races SET name_2 = 'Renamed Kid', odds_2 = '5-2' WHERE id = 8;
INSERT INTO races SELECT 9, revision, state, first_saved, '1991-06-14 13:30:00', program_version,
  race_date, char(27) || 'x', race_number, horse_count, name_1, name_2, name_3, name_4, name_5,
  name_6, name_7, name_8, name_9, name_10, name_11, name_12, name_13, ratings, scores, ranking,
  weights, finish, win_payoff, scratched, edited_after_result, dead_heat_payoffs, odds_1, odds_2,
  odds_3, odds_4, odds_5, odds_6, odds_7, odds_8, odds_9, odds_10, odds_11, odds_12, odds_13,
  entry_1, entry_2, entry_3, entry_4, entry_5, entry_6, entry_7, entry_8, entry_9, entry_10,
  entry_11, entry_12, entry_13, list_best, list_second, list_winner, NULL FROM races WHERE id = 7;
)sql";

// The mark in the file's own header, as another program would read it.
std::string MarkInHeader(const std::string& path) {
  return testing::FileBytes(path).substr(68, 4);
}

// Stores of both layouts made before stores were marked are the user's
// races: they are recognised by their tables, opened, and marked.
TEST(UnmarkedLayouts, AreRecognisedUpgradedAndMarked) {
  const struct {
    std::string sql;
    bool hasResult;
  } layouts[] = {{kFirstLayout, false}, {std::string(kFirstLayout) + kSecondLayoutSteps, true}};
  for (const auto& layout : layouts) {
    testing::TempFolder folder;
    // A name SQLite would read otherwise in a URI: it is read as it is.
    const std::string path = folder.File("races %41?mode=memory#.sqlite3");
    testing::RunSql(path, layout.sql);
    ASSERT_EQ(MarkInHeader(path), std::string(4, '\0'));
    for (const auto mode : {RaceStore::Mode::kExisting, RaceStore::Mode::kCreate}) {
      const auto race = testing::OpenStore(path, mode)->Load(7);
      ASSERT_TRUE(race);
      EXPECT_EQ(race->card.HorseNames[3], "Misty River Queen");
      EXPECT_EQ(race->run.HasPlaces(), layout.hasResult);
      EXPECT_EQ(MarkInHeader(path), "KRVT");
    }
  }
}

// The upgrade fills in the listing's columns of every sound race of an older
// layout, so that it is listed from them; a damaged race is left without them
// and listed as damaged. The next save lists what it saved.
TEST(UnmarkedLayouts, UpgradeFillsTheListingOfTheRacesThere) {
  testing::TempFolder folder;
  const std::string path = folder.File("races.sqlite3");
  testing::RunSql(path, std::string(kFirstLayout) + kSecondLayoutSteps +
                            "INSERT INTO races SELECT 8, revision, state, first_saved, "
                            "last_saved, program_version, race_date, char(27) || 'x', "
                            "race_number, horse_count, name_1, name_2, name_3, name_4, name_5, "
                            "name_6, name_7, name_8, name_9, name_10, name_11, name_12, name_13, "
                            "ratings, scores, ranking, weights, finish, win_payoff, scratched, "
                            "edited_after_result FROM races WHERE id = 7;");
  auto store = testing::OpenStore(path, RaceStore::Mode::kExisting);
  const auto mark = [&](RaceId id) -> std::optional<std::int64_t> {
    Database db(path, 1000ms);
    Statement query = db.Prepare("SELECT list_mark FROM races WHERE id = :id");
    query.Bind(":id", id);
    EXPECT_TRUE(query.Step());
    return query.IsNull(0) ? std::nullopt : std::optional<std::int64_t>(query.Int(0));
  };
  EXPECT_EQ(mark(7), 7);
  EXPECT_EQ(mark(8), std::nullopt);
  const auto listed = [&] {
    std::vector<RaceSummary> lines;
    store->ForEachSummary(0, [&](const RaceSummary& s) { lines.push_back(s); });
    EXPECT_EQ(lines.size(), 2u);
    return lines;
  };
  std::vector<RaceSummary> lines = listed();
  EXPECT_TRUE(lines.at(0).damaged);
  EXPECT_FALSE(lines.at(1).damaged);
  EXPECT_EQ(lines.at(1).id, 7);
  EXPECT_EQ(lines.at(1).bestHorse, "Golden Harbor Kid");
  EXPECT_EQ(lines.at(1).runnerUpScore, 99.0f);  // row 3, ranked second
  EXPECT_EQ(lines.at(1).winner, "Golden Harbor Kid");
  EXPECT_EQ(lines.at(1).winPayoff, 6.8);
  SavedRace race = *store->Load(7);
  race.run = race::RunInOrder({3, 1}, 12.2);
  ASSERT_EQ(store->Update(race), SaveOutcome::kSaved);
  lines = listed();  // saved now: race 7 comes first
  EXPECT_EQ(lines.at(0).id, 7);
  EXPECT_EQ(lines.at(0).winner, "Misty River Queen");
  EXPECT_EQ(lines.at(0).winPayoff, 12.2);
}

TEST(UnmarkedLayouts, NewStoreIsMarkedFromItsFirstSave) {
  testing::TempFolder folder;
  const std::string path = folder.File("races.sqlite3");
  SavedRace race = testing::FullRace();
  testing::OpenStore(path)->Insert(race);
  EXPECT_EQ(MarkInHeader(path), "KRVT");
}

// Every earlier layout on a real file is brought up to this one, each of its
// values kept, and its races then take odds and entries.
TEST(EarlierLayouts, OpenUpgradeAndTakeOddsAndEntries) {
  const std::string second = std::string(kFirstLayout) + kSecondLayoutSteps;
  const struct {
    int version;
    std::string sql;
  } layouts[] = {{1, kFirstLayout}, {2, second}, {3, second + kThirdLayoutSteps}};
  for (const auto& layout : layouts) {
    testing::TempFolder folder;
    const std::string path = folder.File("races.sqlite3");
    testing::RunSql(path, layout.sql);
    {
      auto store = testing::OpenStore(path, RaceStore::Mode::kExisting);
      SavedRace race = *store->Load(7);
      EXPECT_EQ(race.card.HorseNames[1], "Thunder Road Lady") << layout.version;
      EXPECT_EQ(race.run.HasPlaces(), layout.version >= 2) << layout.version;
      EXPECT_FALSE(race.run.HasOdds()) << layout.version;
      EXPECT_FALSE(race.run.HasEntries()) << layout.version;
      race.run.SetOdds(2, race::RecordedOdds{"5-2", 2.5});
      race.run.SetEntry(2, "1");
      race.run.SetEntry(3, "1");
      ASSERT_EQ(store->Update(race), SaveOutcome::kSaved) << layout.version;
    }
    Database db(path, 1000ms);
    Statement version = db.Prepare("PRAGMA user_version");
    ASSERT_TRUE(version.Step());
    EXPECT_EQ(version.Int(0), CurrentSchemaVersion());
    Statement stored = db.Prepare("SELECT odds_2, entry_3, odds_3 FROM races WHERE id = 7");
    ASSERT_TRUE(stored.Step());
    EXPECT_EQ(stored.Text(0), "5-2");
    EXPECT_EQ(stored.Text(1), "1");
    EXPECT_TRUE(stored.IsNull(2));
    const auto race = testing::OpenStore(path, RaceStore::Mode::kExisting)->Load(7);
    EXPECT_EQ(race->run.Odds(2), (race::RecordedOdds{"5-2", 2.5})) << layout.version;
    EXPECT_EQ(race->run.Entry(3), "1") << layout.version;
    EXPECT_FALSE(race->editedAfterResult) << layout.version;
  }
}

// A store of the fifth layout, as version 1.1.0 left it, is brought to this
// one: its listing packed afresh from each sound race, marked as the
// program's own saves mark it, and the damaged race left unmarked. It is then
// listed as a full check of each row lists it, and opened again as this
// program's layout.
TEST(EarlierLayouts, FifthLayoutIsListedFromItsListingPackedAfresh) {
  testing::TempFolder folder;
  const std::string path = folder.File("races.sqlite3");
  testing::RunSql(path, std::string(kFirstLayout) + kSecondLayoutSteps + kThirdLayoutSteps +
                            kFourthLayoutSteps + kFifthLayoutSteps);
  const auto listed = [&] {
    std::vector<RaceSummary> lines;
    testing::OpenStore(path, RaceStore::Mode::kExisting)->ForEachSummary(0, [&](const auto& s) {
      lines.push_back(s);
    });
    return lines;
  };
  const std::vector<RaceSummary> lines = listed();
  Database db(path, 1000ms);
  Statement marks = db.Prepare("SELECT id, list_mark, list_packed IS NULL FROM races ORDER BY id");
  for (const auto& [id, marked] : {std::pair{7, true}, {8, true}, {9, false}}) {
    ASSERT_TRUE(marks.Step());
    EXPECT_EQ(marks.Int(0), id);
    EXPECT_EQ(!marks.IsNull(1) && (marks.Int(1) == id || marks.Int(1) == -id), marked) << id;
    EXPECT_EQ(marks.Int(2) == 0, marked) << id;
  }
  marks.Reset();
  EXPECT_THROW(db.Prepare("SELECT list_best FROM races"), StoreError);
  ASSERT_EQ(lines.size(), 3u);
  EXPECT_EQ(lines[0].id, 8);
  EXPECT_EQ(lines[0].track, "Del Mar");
  EXPECT_EQ(lines[0].bestHorse, "Renamed Kid");
  EXPECT_TRUE(lines[1].damaged);
  EXPECT_EQ(lines[2].id, 7);
  EXPECT_EQ(lines[2].bestHorse, "Golden Harbor Kid");
  EXPECT_EQ(lines[2].runnerUpScore, 99.0f);
  EXPECT_EQ(lines[2].winner, "Golden Harbor Kid");
  EXPECT_EQ(lines[2].winPayoff, 6.8);
  db.Execute("UPDATE races SET list_mark = NULL");
  const std::vector<RaceSummary> checked = listed();
  ASSERT_EQ(checked.size(), lines.size());
  for (size_t k = 0; k < lines.size(); ++k) {
    EXPECT_EQ(checked[k].id, lines[k].id) << k;
    EXPECT_EQ(checked[k].damaged, lines[k].damaged) << k;
    EXPECT_EQ(checked[k].lastSaved, lines[k].lastSaved) << k;
    EXPECT_EQ(checked[k].track, lines[k].track) << k;
    EXPECT_EQ(checked[k].bestHorse, lines[k].bestHorse) << k;
    EXPECT_EQ(checked[k].runnerUpScore, lines[k].runnerUpScore) << k;
    EXPECT_EQ(checked[k].winner, lines[k].winner) << k;
    EXPECT_EQ(checked[k].winPayoff, lines[k].winPayoff) << k;
  }
}

class FirstLayoutTest : public ::testing::Test {
 protected:
  void SetUp() override { testing::RunSql(path, kFirstLayout); }
  int Version() {
    Database db(path, 1000ms);
    Statement query = db.Prepare("PRAGMA user_version");
    return query.Step() ? static_cast<int>(query.Int(0)) : -1;
  }
  testing::TempFolder folder;
  std::string path = folder.File("races.sqlite3");
};

TEST_F(FirstLayoutTest, OpensWithEveryValueAndIsBroughtUpToDate) {
  auto store = testing::OpenStore(path, RaceStore::Mode::kExisting);
  EXPECT_EQ(Version(), CurrentSchemaVersion());
  const auto race = store->Load(7);
  ASSERT_TRUE(race);
  EXPECT_EQ(race->revision, 4);
  EXPECT_EQ(race->state, RaceState::kRanked);
  EXPECT_EQ(race->firstSaved, "1991-06-14 12:00:00");
  EXPECT_EQ(race->lastSaved, "1991-06-14 12:30:00");
  EXPECT_EQ(race->card.TrackName, "Santa Anita Park");
  EXPECT_EQ(race->card.HorseNames[3], "Misty River Queen");
  EXPECT_EQ(race->card.HorseCount, 3);
  EXPECT_EQ(race->card.Ratings[1][1], 3.0f);
  EXPECT_EQ(race->card.Ratings[1][2], 0.0f);
  EXPECT_EQ(race->card.Ratings[13][8], -9.0f);
  ASSERT_TRUE(race->ranking);
  EXPECT_EQ(race->ranking->scores, (std::vector<float>{47.7f, 100.0f, 99.0f}));
  EXPECT_EQ(race->ranking->order, (std::vector<int>{2, 3, 1}));
  // Nothing was known then of how a race was run.
  EXPECT_FALSE(race->run.HasPlaces());
  EXPECT_FALSE(race->run.HasPayoff());
  EXPECT_TRUE(race->run.ScratchedRows().none());
  EXPECT_FALSE(race->editedAfterResult);

  // The next ID follows the highest ever given, as in version 1.
  SavedRace next = testing::FullRace();
  store->Insert(next);
  EXPECT_EQ(next.id, 8);
}

TEST_F(FirstLayoutTest, RaceOfTheFirstLayoutTakesAResult) {
  {
    auto store = testing::OpenStore(path, RaceStore::Mode::kExisting);
    SavedRace race = *store->Load(7);
    race.run = race::RunInOrder({2, 3}, 6.8);
    race.run.SetScratched(1, true);
    ASSERT_EQ(store->Update(race), SaveOutcome::kSaved);
  }
  const auto race = testing::OpenStore(path, RaceStore::Mode::kExisting)->Load(7);
  ASSERT_TRUE(race);
  EXPECT_EQ(race::FinishingOrder(race->run), (std::vector<int>{2, 3}));
  EXPECT_EQ(race->run.Payoff(2), 6.8);
  EXPECT_TRUE(race->run.ScratchedRows().test(1));
  EXPECT_EQ(race->revision, 5);
}

// The program's steps and one more, as the next layout will add.
std::vector<Migration> WithSteps(std::vector<Migration> more) {
  std::vector<Migration> steps = Migrations();
  steps.insert(steps.end(), more.begin(), more.end());
  return steps;
}

TEST_F(FirstLayoutTest, UpgradeRunsTheMissingSteps) {
  const int next = CurrentSchemaVersion() + 1;
  Database db(path, 1000ms);
  UpgradeSchema(db, false, WithSteps({{next, "ALTER TABLE races ADD COLUMN note TEXT"}}));
  EXPECT_EQ(Version(), next);
  Statement query = db.Prepare("SELECT track, note FROM races WHERE id = 7");
  ASSERT_TRUE(query.Step());
  EXPECT_EQ(query.Text(0), "Santa Anita Park");
  EXPECT_TRUE(query.IsNull(1));
}

TEST_F(FirstLayoutTest, FailedStepLeavesTheStoreAsItWas) {
  const int next = CurrentSchemaVersion() + 1;
  Database db(path, 1000ms);
  EXPECT_THROW(UpgradeSchema(db, false,
                             WithSteps({{next, "ALTER TABLE races ADD COLUMN note TEXT"},
                                        {next + 1, "UPDATE no_such_table SET x = 1"}})),
               StoreError);
  // Every step is undone, the program's own second layout too.
  EXPECT_EQ(Version(), 1);
  EXPECT_THROW(db.Prepare("SELECT note FROM races"), StoreError);
  EXPECT_THROW(db.Prepare("SELECT finish FROM races"), StoreError);
  EXPECT_TRUE(testing::OpenStore(path, RaceStore::Mode::kExisting)->Load(7));
}

// Read-only is read-only: an old layout is refused, not upgraded, and left as
// it was; once upgraded by a writer it is read.
TEST_F(FirstLayoutTest, ReadOnlyOpeningRefusesToUpgradeAndWritesNothing) {
  const std::string before = testing::FileBytes(path);
  EXPECT_THROW(testing::OpenStore(path, RaceStore::Mode::kReadOnly), StoreError);
  EXPECT_EQ(testing::FileBytes(path), before);
  EXPECT_EQ(Version(), 1);
  testing::OpenStore(path, RaceStore::Mode::kExisting);
  const auto reader = testing::OpenStore(path, RaceStore::Mode::kReadOnly);
  EXPECT_TRUE(reader->ReadOnly());
  const auto race = reader->Load(7);
  ASSERT_TRUE(race);
  EXPECT_EQ(race->card.HorseNames[1], "Thunder Road Lady");
}

TEST_F(FirstLayoutTest, StoreOfALaterLayoutIsRefusedByThisProgram) {
  const int next = CurrentSchemaVersion() + 1;
  {
    Database db(path, 1000ms);
    UpgradeSchema(db, false, WithSteps({{next, "ALTER TABLE races ADD COLUMN note TEXT"}}));
  }
  const std::string before = testing::FileBytes(path);
  EXPECT_THROW(testing::OpenStore(path), StoreError);
  EXPECT_EQ(testing::FileBytes(path), before);
}

}  // namespace
}  // namespace korvant::store
