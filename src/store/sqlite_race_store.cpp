// The saved races in one SQLite file: a race is one row of the races table.
#include <utility>
#include <vector>

#include "race/race_number.h"
#include "rules/race_id.h"
#include "store/race_check.h"
#include "store/race_columns.h"
#include "store/race_rows.h"
#include "store/race_sql.h"
#include "store/race_store.h"
#include "store/save_time.h"
#include "store/schema.h"
#include "store/sqlite_db.h"
#include "store/store_file.h"

namespace korvant::store {
namespace {

// The statements made from the column table, each made when first needed:
// a run that never opens the store (the form's first screen) makes none.
const std::string& SelectRaces() {
  static const std::string sql = SelectRacesSql();
  return sql;
}
const std::string& ListedRaces() {
  static const std::string sql = ListedRacesSql();
  return sql;
}
const std::string& InsertRace() {
  static const std::string sql = InsertRaceSql();
  return sql;
}
const std::string& UpdateRace() {
  static const std::string sql = UpdateRaceSql();
  return sql;
}
constexpr std::string_view kNewestFirst = " ORDER BY last_saved DESC, id DESC";
const std::string& FindByKeySql() {
  static const std::string sql =
      "SELECT id FROM races WHERE race_date = :race_date AND track = :track AND race_number IN "
      "(:race_number, :race_number_2, :race_number_3)" +
      std::string(kNewestFirst);
  return sql;
}

// A statement made from the column table, with its parameters found once.
struct RaceStatement {
  Statement statement;
  ColumnParameters parameters;
  explicit RaceStatement(Statement made) : statement(std::move(made)), parameters(statement) {}
};

class SqliteRaceStore final : public RaceStore {
 public:
  SqliteRaceStore(std::unique_ptr<Database> db, SaveClock clock, bool making)
      : db_(std::move(db)), clock_(std::move(clock)), making_(making) {}
  ~SqliteRaceStore() override {
    if (inTransaction_) db_->TryExecute("ROLLBACK");
  }

  void Insert(SavedRace& race) override { Add(race, Check::kValues); }
  void InsertChecked(SavedRace& race) override { Add(race, Check::kNone); }
  SaveOutcome Update(SavedRace& race) override;
  std::optional<SavedRace> Load(RaceId id) override;
  std::optional<RaceId> Last() override;
  void ForEachSummary(std::size_t limit,
                      const std::function<void(const RaceSummary&)>& visit) override;
  void ForEachNamedSummary(const std::function<void(const RaceSummary&)>& visit) override;
  void ForEachRace(const std::function<void(const SavedRace&)>& visit) override;
  bool Delete(RaceId id) override;
  bool AnyRaceRun() override;
  bool AnyRaceBetting() override;
  std::vector<RaceId> FindByKey(const std::string& date, const std::string& track,
                                const std::string& raceNumber) override;
  void Begin() override;
  void Commit() override;
  void Rollback() override;
  bool ReadOnly() const override { return db_->ReadOnly(); }

 private:
  std::string Now() const {
    return FormatSaveTime(clock_ ? clock_() : std::chrono::system_clock::now());
  }
  enum class Check { kValues, kNone };
  // Stamps the race for a save and, with kValues, refuses values the form
  // would not hold.
  void Stamp(SavedRace& race, Check check = Check::kValues) const;
  void Add(SavedRace& race, Check check);
  [[noreturn]] void Damaged(RaceId id, const std::string& damage) const;
  // The statement in `slot`, prepared the first time and reset for reuse.
  Statement& Reused(std::optional<Statement>& slot, std::string_view sql, std::string_view purpose);
  RaceStatement& Reused(std::optional<RaceStatement>& slot, std::string_view sql);
  // The highest ID the store has given out, counting deleted races.
  RaceId HighestIdGiven();

  std::unique_ptr<Database> db_;
  SaveClock clock_;
  bool inTransaction_ = false;
  bool making_;  // Mode::kMaking before its first commit: no log yet
  // Saves and key lookups come once a field while a race is typed and once a
  // race on import: prepared once, they cost no SQL parsing each time.
  // Declared after db_, so they are finalized before it closes.
  std::optional<RaceStatement> insert_, update_;
  std::optional<Statement> findByKey_;
};

// Each reused statement has every parameter bound again before each step.
Statement& SqliteRaceStore::Reused(std::optional<Statement>& slot, std::string_view sql,
                                   std::string_view purpose) {
  if (!slot) slot.emplace(db_->Prepare(sql, purpose));
  slot->ResetForRebinding();
  return *slot;
}

RaceStatement& SqliteRaceStore::Reused(std::optional<RaceStatement>& slot, std::string_view sql) {
  if (!slot) slot.emplace(db_->Prepare(sql, "saving the race"));
  slot->statement.ResetForRebinding();
  return *slot;
}

void SqliteRaceStore::Stamp(SavedRace& race, Check check) const {
  if (db_->ReadOnly())
    throw StoreError(db_->Path() +
                     ": the store cannot be written here (read-only); the race was "
                     "not saved");
  race.lastSaved = Now();
  if (race.firstSaved.empty()) race.firstSaved = race.lastSaved;
  race.programVersion = KORVANT_VERSION;
  if (check == Check::kNone) return;
  const std::string damage = RaceDamage(race);
  if (!damage.empty()) throw StoreError(db_->Path() + ": the race was not saved: " + damage);
}

void SqliteRaceStore::Damaged(RaceId id, const std::string& damage) const {
  throw StoreError(db_->Path() + ": race " + std::to_string(id) + " is damaged (" + damage +
                   "); it was left as it is");
}

void SqliteRaceStore::Add(SavedRace& race, Check check) {
  // A race from a card is the importer's own copy, stamped in place; a race
  // of the form is changed only once it is saved.
  SavedRace copy;
  if (check != Check::kNone) copy = race;
  SavedRace& stamped = check == Check::kNone ? race : copy;
  stamped.firstSaved.clear();
  Stamp(stamped, check);
  RaceStatement& insert = Reused(insert_, InsertRace());
  BindRace(insert.statement, insert.parameters, stamped);
  try {
    insert.statement.Run();
  } catch (const StoreError&) {
    // SQLite says "database or disk is full" when it has no ID left to give.
    if (HighestIdGiven() == rules::kHighestRaceId) {
      throw StoreError(db_->Path() + ": the race was not saved: the store has given out its " +
                       "last race ID, " + std::to_string(rules::kHighestRaceId) +
                       ", and gives no new ones; the races in it are kept (save new races in " +
                       "another store, with --store PATH)");
    }
    throw;
  }
  stamped.id = db_->LastInsertId();
  stamped.revision = 1;
  if (&stamped != &race) race = std::move(stamped);
}

RaceId SqliteRaceStore::HighestIdGiven() {
  Statement highest = db_->Prepare("SELECT " + HighestIdGivenSql());
  return highest.Step() ? highest.Int(0) : 0;
}

SaveOutcome SqliteRaceStore::Update(SavedRace& race) {
  SavedRace stamped = race;
  Stamp(stamped);
  RaceStatement& made = Reused(update_, UpdateRace());
  Statement& update = made.statement;
  BindRace(update, made.parameters, stamped);
  update.Bind(ParameterOf(std::string(kIdColumn)), stamped.id)
      .Bind(ParameterOf(std::string(kRevisionColumn)), stamped.revision)
      .Bind(std::string(kResultRecordedParameter), std::int64_t{stamped.resultRecorded ? 1 : 0});
  stamped.resultRecorded = false;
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
  Statement select = db_->Prepare(SelectRaces() + " WHERE id = :id");
  select.Bind(":id", id);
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
  Statement select = db_->Prepare(ListedRaces() + " LIMIT :limit");
  select.Bind(":limit", limit == 0 ? std::int64_t{-1} : static_cast<std::int64_t>(limit));
  // A row without the listing's mark is read whole and checked in full, in
  // the same read snapshot.
  Statement whole = db_->Prepare(SelectRaces() + " WHERE id = :id");
  RaceSummary line;
  while (select.Step()) {
    if (ReadListedRow(select, line)) {
      visit(line);
      continue;
    }
    whole.Bind(":id", select.Int(static_cast<int>(ListedColumn::kId)));
    if (whole.Step()) visit(ReadSummaryRow(whole));
    whole.Reset();
  }
}

void SqliteRaceStore::ForEachNamedSummary(const std::function<void(const RaceSummary&)>& visit) {
  Statement select = db_->Prepare(SelectRaces() + std::string(kNewestFirst));
  while (select.Step()) visit(ReadSummaryRow(select, Names::kWith));
}

void SqliteRaceStore::ForEachRace(const std::function<void(const SavedRace&)>& visit) {
  Statement select = db_->Prepare(SelectRaces() + " ORDER BY id");
  std::string damage;
  while (select.Step()) {
    const SavedRace race = ReadRaceRow(select, damage);
    if (!damage.empty()) Damaged(race.id, damage);
    visit(race);
  }
}

bool SqliteRaceStore::Delete(RaceId id) {
  Statement remove = db_->Prepare("DELETE FROM races WHERE id = :id", "deleting the race");
  remove.Bind(":id", id).Run();
  return db_->Changes() > 0;
}

bool SqliteRaceStore::AnyRaceRun() {
  Statement select = db_->Prepare(AnyRaceRunSql());
  return select.Step() && select.Int(0) != 0;
}

bool SqliteRaceStore::AnyRaceBetting() {
  Statement select = db_->Prepare(AnyRaceBettingSql());
  return select.Step() && select.Int(0) != 0;
}

std::vector<RaceId> SqliteRaceStore::FindByKey(const std::string& date, const std::string& track,
                                               const std::string& raceNumber) {
  Statement& select = Reused(findByKey_, FindByKeySql(), "reading the store");
  // Every spelling of the race number's value; the first fills the rest.
  std::vector<std::string> numbers = race::RaceNumberSpellings(raceNumber);
  const std::string given = numbers.front();
  numbers.resize(race::kMaxRaceNumberSpellings, given);
  select.Bind(":race_date", date).Bind(":track", track).Bind(":race_number", numbers[0]);
  select.Bind(":race_number_2", numbers[1]).Bind(":race_number_3", numbers[2]);
  std::vector<RaceId> ids;
  while (select.Step()) ids.push_back(select.Int(0));
  select.Reset();
  return ids;
}

void SqliteRaceStore::Begin() {
  db_->Execute("BEGIN IMMEDIATE");
  inTransaction_ = true;
}

void SqliteRaceStore::Commit() {
  db_->Execute("COMMIT");
  inTransaction_ = false;
  if (making_) db_->UseWriteAheadLog();
  making_ = false;
}

void SqliteRaceStore::Rollback() {
  inTransaction_ = false;
  db_->Execute("ROLLBACK");
}

bool Creates(RaceStore::Mode mode) {
  return mode == RaceStore::Mode::kCreate || mode == RaceStore::Mode::kMaking;
}

// Creates what kCreate may create; StoreMissing where kExisting finds nothing.
// Returns what is there, the file checked to be a store or empty.
StoreFile MakeReady(const std::string& path, RaceStore::Mode mode) {
  const bool create = Creates(mode);
  StoreFile file = InspectStoreFile(path);
  if (file.state == FileState::kMissing && create) {
    CreateStoreFile(path);
    file = InspectStoreFile(path);
  }
  if (file.state == FileState::kMissing)
    throw StoreMissing(path + ": no saved races (no store there)");
  if (file.state == FileState::kEmpty && !create) throw StoreMissing(path + ": no saved races yet");
  if (file.state == FileState::kEmpty) TakeUpEmptyFile(path);
  if (file.state == FileState::kDatabase) CheckBeforeOpening(path, file.header);
  return file;
}

// A new store's first writes, in the empty file itself before it has a log:
// its page size and its mark.
void MakeNewStore(Database& db) {
  // Larger pages: an import of a whole card then writes and checkpoints a
  // quarter of the pages.
  db.Execute("PRAGMA page_size = 16384");
  // Under the write lock: another window making the same store at once waits
  // its turn, finds the mark there and writes nothing.
  Transaction mark(db, Transaction::Begun::kWhileOpening);
  MarkNewStore(db);
  mark.Commit();
}

}  // namespace

std::unique_ptr<RaceStore> RaceStore::Open(const std::string& path, Mode mode,
                                           std::chrono::milliseconds busyTimeout, SaveClock clock) {
  const StoreFile file = MakeReady(path, mode);
  // A store nothing can be written beside (a read-only mount) is read as it
  // is: SQLite could not make the shared memory its log is read with.
  const OpenAs how = file.noSharedMemory       ? OpenAs::kUnchanging
                     : mode == Mode::kReadOnly ? OpenAs::kReadOnly
                                               : OpenAs::kReadWrite;
  auto db = std::make_unique<Database>(path, busyTimeout, how);
  if (file.state == FileState::kEmpty) MakeNewStore(*db);
  const bool create = Creates(mode);
  // Nothing more is written before the file has shown itself to be ours; an
  // unmarked file refused now keeps its log as it was.
  const bool unmarked =
      file.state == FileState::kDatabase && file.header.applicationId != kApplicationId;
  db->LeaveLogOnClose(unmarked);
  CheckSchema(*db, create);
  db->LeaveLogOnClose(false);
  const bool making = mode == Mode::kMaking && !db->ReadOnly();
  if (!db->ReadOnly() && !making) db->UseWriteAheadLog();
  db->Execute("PRAGMA synchronous = FULL");
  UpgradeSchema(*db, create);
  return std::make_unique<SqliteRaceStore>(std::move(db), std::move(clock), making);
}

}  // namespace korvant::store
