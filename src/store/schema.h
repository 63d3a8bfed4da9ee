#pragma once
// The store's tables, how a file is recognised as a store, and how an older
// store is brought up to date. A store is marked with the program's SQLite
// application id; the version of its layout is its PRAGMA user_version, and
// each step in the migration list takes a store from one version to the
// next. A file is a store only when its tables are exactly those the steps
// make for its version.

#include <cstdint>
#include <string>
#include <vector>

namespace korvant::store {

class Database;
struct StoreHeader;

// "KRVT": the mark of a KORVANT store (PRAGMA application_id).
inline constexpr std::uint32_t kApplicationId = 0x4B525654;
// Stores of layouts up to this one were made before the mark: such a store
// is recognised by its tables alone, and marked when it is next opened for
// writing.
inline constexpr int kLastUnmarkedLayout = 2;

struct Migration {
  int toVersion;
  std::string sql;  // one or more statements, run inside the upgrade's transaction
};

// The program's migration list, version 1 first.
const std::vector<Migration>& Migrations();

// The version this program writes: the last step's.
int CurrentSchemaVersion();

// Whether the file whose header was read with plain reads may be opened for
// writing: throws StoreError (saying the file was left as it is) for one
// that is not a KORVANT store. Another program's mark is refused unread;
// else the file is read as it is (no lock, nothing made beside it) and must
// hold one of the program's layouts exactly, an unmarked file one made
// before the mark.
void CheckBeforeOpening(const std::string& path, const StoreHeader& header,
                        const std::vector<Migration>& migrations = Migrations());

// Marks a new store: done first, on its empty file, so that the mark is in
// the file itself before anything else is written.
void MarkNewStore(Database& db);

// Reads the store's mark, version and objects without writing: throws
// StoreError for a newer version, a file that is not a KORVANT store or one
// SQLite cannot read; StoreMissing for a store without tables when
// createIfEmpty is false (a marked store of version 0 and no objects is a new
// store). Returns the version.
int CheckSchema(Database& db, bool createIfEmpty,
                const std::vector<Migration>& migrations = Migrations());

// Brings a checked store to the last step's version and marks it, in one
// transaction, checking again under the write lock. Does nothing when it is
// there, and a read-only store of the last version is read unmarked.
void UpgradeSchema(Database& db, bool createIfEmpty,
                   const std::vector<Migration>& migrations = Migrations());

}  // namespace korvant::store
