#include "store/schema.h"

#include <algorithm>
#include <string>

#include "store/race_store.h"
#include "store/sqlite_db.h"

namespace korvant::store {
namespace {

// One row a race. The columns `list` reads come first; the ratings are one
// BLOB of 104 little-endian 32-bit floats (horse 1's factors 1 to 8, then
// horse 2's, ...), so a race is one short row read in one step.
constexpr std::string_view kVersion1 = R"sql(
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
)sql";

// What is known of how the race was run. finish: one byte a form horse row,
// its place (1 the winner, 0 unknown), NULL while no place is recorded;
// scratched: the rows that did not run, one byte each, NULL for none.
constexpr std::string_view kVersion2 = R"sql(
ALTER TABLE races ADD COLUMN finish BLOB;
ALTER TABLE races ADD COLUMN win_payoff REAL;
ALTER TABLE races ADD COLUMN scratched BLOB;
ALTER TABLE races ADD COLUMN edited_after_result INTEGER NOT NULL DEFAULT 0;
)sql";

// The objects the program's steps create; anything else in a store was put
// there by someone else. sqlite_sequence comes with AUTOINCREMENT.
constexpr std::string_view kOwnObjects[] = {"races", "sqlite_sequence", "races_by_save",
                                            "races_by_key"};

struct SchemaObject {
  std::string type, name;
};

struct StoreLayout {
  int version = 0;
  std::vector<SchemaObject> objects;
};

// The version and the objects, as read; a file SQLite cannot read is refused.
StoreLayout ReadLayout(Database& db) {
  StoreLayout layout;
  try {
    Statement version = db.Prepare("PRAGMA user_version");
    if (version.Step()) layout.version = static_cast<int>(version.Int(0));
    Statement objects = db.Prepare("SELECT type, name FROM sqlite_schema");
    while (objects.Step()) layout.objects.push_back({objects.Text(0), objects.Text(1)});
  } catch (const StoreBusy&) {
    throw;
  } catch (const StoreError& e) {
    const std::string verdict =
        db.LastFailureMeansNotADatabase() ? "not a KORVANT store" : "the store cannot be read";
    throw StoreError(std::string(e.what()) + "; " + verdict + ", the file was left as it is");
  }
  return layout;
}

bool IsOwnObject(const SchemaObject& object) {
  if (object.type != "table" && object.type != "index") return false;
  return std::find(std::begin(kOwnObjects), std::end(kOwnObjects), object.name) !=
         std::end(kOwnObjects);
}

[[noreturn]] void Refuse(Database& db, const std::string& why) {
  throw StoreError(db.Path() + ": " + why + "; the file was left as it is");
}

int LatestVersion(const std::vector<Migration>& migrations) {
  return migrations.empty() ? 0 : migrations.back().toVersion;
}

// Judges what is there; returns the version to upgrade from.
int CheckedVersion(Database& db, bool createIfEmpty, int latest) {
  const StoreLayout layout = ReadLayout(db);
  if (layout.version > latest) {
    Refuse(db, "the store was written by a newer KORVANT (layout " +
                   std::to_string(layout.version) + "; this program knows up to " +
                   std::to_string(latest) + ")");
  }
  for (const SchemaObject& object : layout.objects) {
    if (!IsOwnObject(object)) {
      Refuse(db, "not a KORVANT store (it holds the " + object.type + " \"" + object.name +
                     "\", which KORVANT did not create)");
    }
  }
  const bool empty = layout.objects.empty();
  if (layout.version == 0 && !empty)
    Refuse(db, "not a KORVANT store (tables without a layout version)");
  if (layout.version > 0 && empty) Refuse(db, "the store's tables are missing");
  if (layout.version == 0 && !createIfEmpty) throw StoreMissing(db.Path() + ": no saved races yet");
  return layout.version;
}

void RunSteps(Database& db, int from, const std::vector<Migration>& migrations) {
  for (const Migration& step : migrations) {
    if (step.toVersion <= from) continue;
    db.Execute(step.sql);
    db.Execute("PRAGMA user_version = " + std::to_string(step.toVersion));
  }
}

}  // namespace

const std::vector<Migration>& Migrations() {
  static const std::vector<Migration> steps{{1, kVersion1}, {2, kVersion2}};
  return steps;
}

int CurrentSchemaVersion() {
  return LatestVersion(Migrations());
}

int CheckSchema(Database& db, bool createIfEmpty, const std::vector<Migration>& migrations) {
  return CheckedVersion(db, createIfEmpty, LatestVersion(migrations));
}

void UpgradeSchema(Database& db, bool createIfEmpty, const std::vector<Migration>& migrations) {
  const int latest = LatestVersion(migrations);
  if (CheckedVersion(db, createIfEmpty, latest) == latest) return;
  if (db.ReadOnly())
    throw StoreError(db.Path() + ": the store needs an upgrade but cannot be written");
  Transaction upgrade(db);
  RunSteps(db, CheckedVersion(db, createIfEmpty, latest), migrations);
  upgrade.Commit();
}

}  // namespace korvant::store
