// The saved races in one SQLite file: a race is one row of the races table.
#include <utility>

#include "store/race_check.h"
#include "store/race_rows.h"
#include "store/race_store.h"
#include "store/save_time.h"
#include "store/schema.h"
#include "store/sqlite_db.h"
#include "store/store_file.h"

namespace korvant::store {
namespace {

const std::string kSelectRaces = "SELECT " + std::string(kRaceColumns) + " FROM races";
constexpr std::string_view kNewestFirst = " ORDER BY last_saved DESC, id DESC";

constexpr std::string_view kInsert =
    "INSERT INTO races (revision, state, first_saved, last_saved, program_version, race_date, "
    "track, race_number, horse_count, name_1, name_2, name_3, name_4, name_5, name_6, name_7, "
    "name_8, name_9, name_10, name_11, name_12, name_13, ratings, scores, ranking, weights, "
    "finish, win_payoff, scratched, edited_after_result) "
    "VALUES (1, ?2, ?3, ?4, ?5, ?6, ?7, ?8, ?9, ?10, ?11, ?12, ?13, ?14, ?15, ?16, ?17, ?18, "
    "?19, ?20, ?21, ?22, ?23, ?24, ?25, ?26, ?29, ?30, ?31, ?32)";

const std::string kFindByKey =
    "SELECT id FROM races WHERE race_date = ?1 AND track = ?2 AND race_number = ?3" +
    std::string(kNewestFirst) + " LIMIT 1";

// first_saved (?3) stays as the first save made it. The right-hand sides see
// the row as it was, so a race that had a result and comes back with another
// card is marked as edited after its result; the mark never goes away.
constexpr std::string_view kUpdate =
    "UPDATE races SET revision = revision + 1, state = ?2, last_saved = ?4, "
    "program_version = ?5, race_date = ?6, track = ?7, race_number = ?8, horse_count = ?9, "
    "name_1 = ?10, name_2 = ?11, name_3 = ?12, name_4 = ?13, name_5 = ?14, name_6 = ?15, "
    "name_7 = ?16, name_8 = ?17, name_9 = ?18, name_10 = ?19, name_11 = ?20, name_12 = ?21, "
    "name_13 = ?22, ratings = ?23, scores = ?24, ranking = ?25, weights = ?26, finish = ?29, "
    "win_payoff = ?30, scratched = ?31, edited_after_result = (edited_after_result OR ?32 OR "
    "(finish IS NOT NULL AND (race_date IS NOT ?6 OR track IS NOT ?7 OR race_number IS NOT ?8 "
    "OR horse_count IS NOT ?9 OR name_1 IS NOT ?10 OR name_2 IS NOT ?11 OR name_3 IS NOT ?12 "
    "OR name_4 IS NOT ?13 OR name_5 IS NOT ?14 OR name_6 IS NOT ?15 OR name_7 IS NOT ?16 "
    "OR name_8 IS NOT ?17 OR name_9 IS NOT ?18 OR name_10 IS NOT ?19 OR name_11 IS NOT ?20 "
    "OR name_12 IS NOT ?21 OR name_13 IS NOT ?22 OR ratings IS NOT ?23))) "
    "WHERE id = ?27 AND revision = ?28 RETURNING edited_after_result";

class SqliteRaceStore final : public RaceStore {
 public:
  SqliteRaceStore(std::unique_ptr<Database> db, SaveClock clock)
      : db_(std::move(db)), clock_(std::move(clock)) {}
  ~SqliteRaceStore() override {
    if (inTransaction_) db_->TryExecute("ROLLBACK");
  }

  void Insert(SavedRace& race) override;
  SaveOutcome Update(SavedRace& race) override;
  std::optional<SavedRace> Load(RaceId id) override;
  std::optional<RaceId> Last() override;
  void ForEachSummary(std::size_t limit,
                      const std::function<void(const RaceSummary&)>& visit) override;
  void ForEachRace(const std::function<void(const SavedRace&)>& visit) override;
  bool Delete(RaceId id) override;
  bool AnyRaceRun() override;
  std::optional<RaceId> FindByKey(const std::string& date, const std::string& track,
                                  const std::string& raceNumber) override;
  void Begin() override;
  void Commit() override;
  void Rollback() override;

 private:
  std::string Now() const {
    return FormatSaveTime(clock_ ? clock_() : std::chrono::system_clock::now());
  }
  // Stamps the race for a save and refuses values the form would not hold.
  void Stamp(SavedRace& race) const;
  [[noreturn]] void Damaged(RaceId id, const std::string& damage) const;
  // The statement in `slot`, prepared the first time and reset for reuse.
  Statement& Reused(std::optional<Statement>& slot, std::string_view sql, std::string_view purpose);

  std::unique_ptr<Database> db_;
  SaveClock clock_;
  bool inTransaction_ = false;
  // Saves and key lookups come once a field while a race is typed and once a
  // race on import: prepared once, they cost no SQL parsing each time.
  // Declared after db_, so they are finalized before it closes.
  std::optional<Statement> insert_, update_, findByKey_;
};

Statement& SqliteRaceStore::Reused(std::optional<Statement>& slot, std::string_view sql,
                                   std::string_view purpose) {
  if (!slot) slot.emplace(db_->Prepare(sql, purpose));
  slot->Reset();
  return *slot;
}

void SqliteRaceStore::Stamp(SavedRace& race) const {
  race.lastSaved = Now();
  if (race.firstSaved.empty()) race.firstSaved = race.lastSaved;
  race.programVersion = KORVANT_VERSION;
  const std::string damage = RaceDamage(race);
  if (!damage.empty()) throw StoreError(db_->Path() + ": the race was not saved: " + damage);
}

void SqliteRaceStore::Damaged(RaceId id, const std::string& damage) const {
  throw StoreError(db_->Path() + ": race " + std::to_string(id) + " is damaged (" + damage +
                   "); it was left as it is");
}

void SqliteRaceStore::Insert(SavedRace& race) {
  SavedRace stamped = race;
  stamped.firstSaved.clear();
  Stamp(stamped);
  Statement& insert = Reused(insert_, kInsert, "saving the race");
  BindRace(insert, stamped);
  insert.Run();
  stamped.id = db_->LastInsertId();
  stamped.revision = 1;
  race = std::move(stamped);
}

SaveOutcome SqliteRaceStore::Update(SavedRace& race) {
  SavedRace stamped = race;
  Stamp(stamped);
  Statement& update = Reused(update_, kUpdate, "saving the race");
  BindRace(update, stamped);
  update.Bind(27, stamped.id).Bind(28, stamped.revision);
  bool saved = false;
  try {
    saved = update.Step();
    if (saved) stamped.editedAfterResult = update.Int(0) != 0;
    update.Run();  // to the statement's end
  } catch (const StoreBusy&) {
    return SaveOutcome::kBusy;
  }
  if (!saved) {
    update.Reset();
    return SaveOutcome::kConflict;
  }
  stamped.revision += 1;
  race = std::move(stamped);
  return SaveOutcome::kSaved;
}

std::optional<SavedRace> SqliteRaceStore::Load(RaceId id) {
  Statement select = db_->Prepare(kSelectRaces + " WHERE id = ?1");
  select.Bind(1, id);
  if (!select.Step()) return std::nullopt;
  std::string damage;
  SavedRace race = ReadRaceRow(select, damage);
  if (!damage.empty()) Damaged(id, damage);
  return race;
}

std::optional<RaceId> SqliteRaceStore::Last() {
  Statement select = db_->Prepare("SELECT id FROM races" + std::string(kNewestFirst) + " LIMIT 1");
  if (!select.Step()) return std::nullopt;
  return select.Int(0);
}

void SqliteRaceStore::ForEachSummary(std::size_t limit,
                                     const std::function<void(const RaceSummary&)>& visit) {
  Statement select = db_->Prepare(kSelectRaces + std::string(kNewestFirst) + " LIMIT ?1");
  select.Bind(1, limit == 0 ? std::int64_t{-1} : static_cast<std::int64_t>(limit));
  while (select.Step()) visit(ReadSummaryRow(select));
}

void SqliteRaceStore::ForEachRace(const std::function<void(const SavedRace&)>& visit) {
  Statement select = db_->Prepare(kSelectRaces + " ORDER BY id");
  std::string damage;
  while (select.Step()) {
    const SavedRace race = ReadRaceRow(select, damage);
    if (!damage.empty()) Damaged(race.id, damage);
    visit(race);
  }
}

bool SqliteRaceStore::Delete(RaceId id) {
  Statement remove = db_->Prepare("DELETE FROM races WHERE id = ?1", "deleting the race");
  remove.Bind(1, id).Run();
  return db_->Changes() > 0;
}

bool SqliteRaceStore::AnyRaceRun() {
  Statement select = db_->Prepare(
      "SELECT EXISTS (SELECT 1 FROM races WHERE finish IS NOT NULL OR win_payoff IS NOT NULL "
      "OR scratched IS NOT NULL)");
  return select.Step() && select.Int(0) != 0;
}

std::optional<RaceId> SqliteRaceStore::FindByKey(const std::string& date, const std::string& track,
                                                 const std::string& raceNumber) {
  Statement& select = Reused(findByKey_, kFindByKey, "reading the store");
  select.Bind(1, date).Bind(2, track).Bind(3, raceNumber);
  std::optional<RaceId> id;
  if (select.Step()) id = select.Int(0);
  // A statement left open on a row would hold its read snapshot.
  select.Reset();
  return id;
}

void SqliteRaceStore::Begin() {
  db_->Execute("BEGIN IMMEDIATE");
  inTransaction_ = true;
}

void SqliteRaceStore::Commit() {
  db_->Execute("COMMIT");
  inTransaction_ = false;
}

void SqliteRaceStore::Rollback() {
  inTransaction_ = false;
  db_->Execute("ROLLBACK");
}

// Creates what kCreate may create; StoreMissing where kExisting finds nothing.
void MakeReady(const std::string& path, RaceStore::Mode mode) {
  const bool create = mode == RaceStore::Mode::kCreate;
  FileState state = InspectStoreFile(path);
  if (state == FileState::kMissing && create) {
    CreateStoreFile(path);
    state = InspectStoreFile(path);
  }
  if (state == FileState::kMissing) throw StoreMissing(path + ": no saved races (no store there)");
  if (state == FileState::kEmpty && !create) throw StoreMissing(path + ": no saved races yet");
}

}  // namespace

std::unique_ptr<RaceStore> RaceStore::Open(const std::string& path, Mode mode,
                                           std::chrono::milliseconds busyTimeout, SaveClock clock) {
  MakeReady(path, mode);
  auto db = std::make_unique<Database>(path, busyTimeout);
  const bool create = mode == Mode::kCreate;
  // Nothing is written before the file has shown itself to be ours.
  CheckSchema(*db, create);
  // Larger pages for a new store: an import of a whole card then writes and
  // checkpoints a quarter of the pages. SQLite keeps an existing file's size.
  if (create) db->Execute("PRAGMA page_size = 16384");
  if (!db->ReadOnly()) db->UseWriteAheadLog();
  db->Execute("PRAGMA synchronous = FULL");
  UpgradeSchema(*db, create);
  return std::make_unique<SqliteRaceStore>(std::move(db), std::move(clock));
}

}  // namespace korvant::store
