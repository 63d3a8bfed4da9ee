#include "store/schema.h"

#include <algorithm>
#include <string>

#include "store/race_sql.h"
#include "store/race_store.h"
#include "store/sqlite_db.h"

namespace korvant::store {
namespace {

// One row a race (race_columns.h), the columns `list` reads first in the
// order they were added, and two indexes for the listing and the key lookup.
constexpr std::string_view kFirstLayoutIndexes = R"sql(
CREATE INDEX races_by_save ON races (last_saved DESC, id DESC);
CREATE INDEX races_by_key ON races (race_date, track, race_number);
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
  // Layout 2 added what is known of how a race was run, layout 3 the payoffs
  // of a dead heat.
  static const std::vector<Migration> steps{
      {1, ColumnsOfLayout(1) + std::string(kFirstLayoutIndexes)},
      {2, ColumnsOfLayout(2)},
      {3, ColumnsOfLayout(3)}};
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
