#pragma once
// The store's tables and how an older store is brought up to date. The
// version of a store's layout is its PRAGMA user_version; each step in the
// migration list takes a store from one version to the next.

#include <string>
#include <vector>

namespace korvant::store {

class Database;

struct Migration {
  int toVersion;
  std::string sql;  // one or more statements, run inside the upgrade's transaction
};

// The program's migration list, version 1 first.
const std::vector<Migration>& Migrations();

// The version this program writes: the last step's.
int CurrentSchemaVersion();

// Reads the store's version and objects without writing: throws StoreError
// for a newer version, objects that are not ours or a file SQLite cannot
// read; StoreMissing for a store without tables when createIfEmpty is false
// (a version of 0 and no objects is a new store). Returns the version.
int CheckSchema(Database& db, bool createIfEmpty,
                const std::vector<Migration>& migrations = Migrations());

// Brings a checked store to the last step's version in one transaction,
// checking again under the write lock. Does nothing when it is there.
void UpgradeSchema(Database& db, bool createIfEmpty,
                   const std::vector<Migration>& migrations = Migrations());

}  // namespace korvant::store
