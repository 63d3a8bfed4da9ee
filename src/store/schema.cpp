#include "store/schema.h"

#include <algorithm>
#include <cctype>
#include <chrono>
#include <cstdio>
#include <fstream>
#include <map>
#include <mutex>
#include <string>
#include <thread>

#include "store/race_columns.h"
#include "store/race_rows.h"
#include "store/race_sql.h"
#include "store/race_store.h"
#include "store/sqlite_db.h"
#include "store/store_file.h"

namespace korvant::store {
namespace {

// One row a race (race_columns.h), the columns `list` reads first in the
// order they were added, and two indexes for the listing and the key lookup.
constexpr std::string_view kFirstLayoutIndexes = R"sql(
CREATE INDEX races_by_save ON races (last_saved DESC, id DESC);
CREATE INDEX races_by_key ON races (race_date, track, race_number);
)sql";

// A table, index, view or trigger: its SQL without blanks, so that two
// objects made by the same statements compare equal however they were laid
// out on the page.
struct SchemaObject {
  std::string type, name, sql;
  bool operator==(const SchemaObject&) const = default;
};

struct StoreLayout {
  std::uint32_t mark = 0;
  int version = 0;
  std::vector<SchemaObject> objects;  // by name
};

std::string WithoutBlanks(const std::string& sql) {
  std::string squeezed;
  for (char c : sql) {
    if (!std::isspace(static_cast<unsigned char>(c))) squeezed += c;
  }
  return squeezed;
}

std::int64_t PragmaValue(Database& db, const char* pragma) {
  Statement value = db.Prepare(std::string("PRAGMA ") + pragma);
  return value.Step() ? value.Int(0) : 0;
}

std::vector<SchemaObject> ReadObjects(Database& db) {
  std::vector<SchemaObject> objects;
  Statement rows = db.Prepare("SELECT type, name, sql FROM sqlite_schema ORDER BY name");
  while (rows.Step()) objects.push_back({rows.Text(0), rows.Text(1), WithoutBlanks(rows.Text(2))});
  return objects;
}

// A read transaction of its own, or a part of the one already open.
class ReadSnapshot {
 public:
  explicit ReadSnapshot(Database& db) : db_(db) { db_.Execute("SAVEPOINT read_layout"); }
  ~ReadSnapshot() { db_.TryExecute("RELEASE read_layout"); }
  ReadSnapshot(const ReadSnapshot&) = delete;
  ReadSnapshot& operator=(const ReadSnapshot&) = delete;

 private:
  Database& db_;
};

// The mark, the version and the objects, as read; a file SQLite cannot read
// is refused.
StoreLayout ReadLayout(Database& db) {
  StoreLayout layout;
  try {
    // One snapshot for the three readings, so that another window's upgrade
    // cannot come between them.
    ReadSnapshot snapshot(db);
    layout.mark = static_cast<std::uint32_t>(PragmaValue(db, "application_id"));
    layout.version = static_cast<int>(PragmaValue(db, "user_version"));
    layout.objects = ReadObjects(db);
  } catch (const StoreBusy&) {
    throw;
  } catch (const StoreError& e) {
    const std::string verdict =
        db.LastFailureMeansNotADatabase() ? "not a KORVANT store" : "the store cannot be read";
    throw StoreError(std::string(e.what()) + "; " + verdict + ", the file was left as it is");
  }
  return layout;
}

// The objects the steps up to `version` make, in a database of their own.
std::vector<SchemaObject> MadeObjects(int version, const std::vector<Migration>& migrations) {
  Database made("the layout of version " + std::to_string(version), std::chrono::milliseconds(0),
                OpenAs::kMemory);
  for (const Migration& step : migrations) {
    if (step.toVersion <= version) made.Execute(step.sql);
  }
  return ReadObjects(made);
}

// The same, made once for each version of the program's own steps: the check
// under the write lock then costs no time.
std::vector<SchemaObject> ObjectsOfLayout(int version, const std::vector<Migration>& migrations) {
  if (&migrations != &Migrations()) return MadeObjects(version, migrations);
  static std::mutex guard;
  static std::map<int, std::vector<SchemaObject>> made;
  const std::lock_guard<std::mutex> lock(guard);
  auto found = made.find(version);
  if (found == made.end()) found = made.emplace(version, MadeObjects(version, migrations)).first;
  return found->second;
}

[[noreturn]] void Refuse(const std::string& path, const std::string& why) {
  throw StoreError(path + ": " + why + "; the file was left as it is");
}

std::string MarkText(std::uint32_t mark) {
  char text[16];
  std::snprintf(text, sizeof text, "0x%08X", static_cast<unsigned>(mark));
  return text;
}

[[noreturn]] void RefuseForeignMark(const std::string& path, std::uint32_t mark) {
  Refuse(path, "not a KORVANT store (another program's database: its application id is " +
                   MarkText(mark) + ")");
}

// What keeps `found` from being the objects `wanted`, empty when nothing.
std::string LayoutDifference(const std::vector<SchemaObject>& found,
                             const std::vector<SchemaObject>& wanted, int version) {
  for (const SchemaObject& object : found) {
    const auto same = [&](const SchemaObject& o) { return o.name == object.name; };
    const auto match = std::find_if(wanted.begin(), wanted.end(), same);
    if (match == wanted.end())
      return "it holds the " + object.type + " \"" + object.name +
             "\", which KORVANT did not create";
    if (!(*match == object))
      return "its " + object.type + " \"" + object.name + "\" is not KORVANT's layout " +
             std::to_string(version);
  }
  if (found.size() != wanted.size())
    return "it lacks some of the tables of KORVANT's layout " + std::to_string(version);
  return {};
}

// The file's first pages as they stand, read plainly: the header and the
// schema of any store live there.
std::string FirstPages(const std::string& path) {
  constexpr std::streamsize kSpan = 65536;
  std::ifstream in(path, std::ios::binary);
  std::string bytes(static_cast<size_t>(kSpan), '\0');
  in.read(bytes.data(), kSpan);
  bytes.resize(static_cast<size_t>(in.gcount()));
  return bytes;
}

constexpr int kLayoutReadings = 5;

int LatestVersion(const std::vector<Migration>& migrations) {
  return migrations.empty() ? 0 : migrations.back().toVersion;
}

// Judges what is there; returns the version to upgrade from.
int CheckedVersion(Database& db, bool createIfEmpty, const std::vector<Migration>& migrations) {
  const std::string& path = db.Path();
  const StoreLayout layout = ReadLayout(db);
  const int latest = LatestVersion(migrations);
  const bool marked = layout.mark == kApplicationId;
  if (!marked && layout.mark != 0) RefuseForeignMark(path, layout.mark);
  if (marked && layout.version > latest) {
    Refuse(path, "the store was written by a newer KORVANT (layout " +
                     std::to_string(layout.version) + "; this program knows up to " +
                     std::to_string(latest) + ")");
  }
  const bool empty = layout.objects.empty();
  if (layout.version == 0 && !empty)
    Refuse(path, "not a KORVANT store (tables without a layout version)");
  if (!marked && (layout.version == 0 || layout.version > kLastUnmarkedLayout))
    Refuse(path, "not a KORVANT store (a database without KORVANT's mark)");
  if (layout.version > 0 && empty) Refuse(path, "the store's tables are missing");
  if (layout.version > 0) {
    const std::string difference = LayoutDifference(
        layout.objects, ObjectsOfLayout(layout.version, migrations), layout.version);
    if (!difference.empty()) Refuse(path, "not a KORVANT store (" + difference + ")");
  }
  if (layout.version == 0 && !createIfEmpty) throw StoreMissing(path + ": no saved races yet");
  return layout.version;
}

void RunSteps(Database& db, int from, const std::vector<Migration>& migrations) {
  for (const Migration& step : migrations) {
    if (step.toVersion <= from) continue;
    db.Execute(step.sql);
    db.Execute("PRAGMA user_version = " + std::to_string(step.toVersion));
  }
  // The listing of the races already there is the program's to write, once,
  // from the races as they are in the last layout.
  if (from > 0 && from < kPackedListingLayout) FillListing(db);
}

void Mark(Database& db) {
  db.Execute("PRAGMA application_id = " + std::to_string(kApplicationId));
}

}  // namespace

const std::vector<Migration>& Migrations() {
  // Layout 2 added what is known of how a race was run, layout 3 the payoffs
  // of a dead heat, layout 4 the final odds and the coupled entries, layout
  // 5 what `list` shows, kept beside each race, layout 6 the same packed in
  // one column.
  static const std::vector<Migration> steps{
      {1, ColumnsOfLayout(1) + std::string(kFirstLayoutIndexes)},
      {2, ColumnsOfLayout(2)},
      {3, ColumnsOfLayout(3)},
      {4, ColumnsOfLayout(4)},
      {5, ColumnsOfLayout(5) + ListingLayoutSql()},
      {6, PackedListingLayoutSql()}};
  return steps;
}

int CurrentSchemaVersion() {
  return LatestVersion(Migrations());
}

void CheckBeforeOpening(const std::string& path, const StoreHeader& header,
                        const std::vector<Migration>& migrations) {
  if (header.applicationId == kApplicationId) return;
  if (header.applicationId != 0) RefuseForeignMark(path, header.applicationId);
  // Read without a lock, the file may be caught halfway through another
  // KORVANT's checkpoint (a new store or an upgrade in another window): a
  // refusal counts only when the first pages stood still while they were read.
  for (int attempt = 1;; ++attempt) {
    const std::string before = FirstPages(path);
    try {
      Database asItIs(path, std::chrono::milliseconds(0), OpenAs::kUnchanging);
      const StoreLayout layout = ReadLayout(asItIs);
      // An older KORVANT's new store killed before its first checkpoint: its
      // tables are still only in the log. The check after opening judges them.
      if (layout.version == 0 && layout.objects.empty() && header.writeAheadLog &&
          NeighbourHoldsData(path, "-wal"))
        return;
      CheckedVersion(asItIs, true, migrations);
      return;
    } catch (const StoreError&) {
      if (attempt == kLayoutReadings || FirstPages(path) == before) throw;
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(attempt));
  }
}

void MarkNewStore(Database& db) {
  if (PragmaValue(db, "application_id") != kApplicationId) Mark(db);
}

int CheckSchema(Database& db, bool createIfEmpty, const std::vector<Migration>& migrations) {
  return CheckedVersion(db, createIfEmpty, migrations);
}

void UpgradeSchema(Database& db, bool createIfEmpty, const std::vector<Migration>& migrations) {
  const int latest = LatestVersion(migrations);
  const bool marked = PragmaValue(db, "application_id") == kApplicationId;
  if (CheckedVersion(db, createIfEmpty, migrations) == latest && (marked || db.ReadOnly())) return;
  if (db.ReadOnly())
    throw StoreError(db.Path() + ": the store needs an upgrade but cannot be written");
  Transaction upgrade(db, Transaction::Begun::kWhileOpening);
  RunSteps(db, CheckedVersion(db, createIfEmpty, migrations), migrations);
  Mark(db);
  upgrade.Commit();
}

}  // namespace korvant::store
