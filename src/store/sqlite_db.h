#pragma once
// Small owners of a SQLite connection and its prepared statements. Only
// sqlite_db.cpp includes SQLite's header; the rest of the store room speaks
// through these classes, with values always bound, never spliced into SQL.

#include <chrono>
#include <cstdint>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

struct sqlite3;
struct sqlite3_stmt;
struct sqlite3_value;

namespace korvant::store {

class Statement;

// How a connection reaches its file. Every path is taken as a plain path,
// never as one of SQLite's URIs or names (":memory:", "file:...").
enum class OpenAs {
  kReadWrite,  // read-write, or read-only when the file allows no more
  kReadOnly,   // read-only, beside writers that may be saving
  // Read-only, as a file nobody changes: no lock, no shared memory, no file
  // made beside it; a write-ahead log beside it is not read.
  kUnchanging,
  kMemory,  // a new database in memory; the path only names it in messages
};

class Database {
 public:
  // Opens an existing file (never creates one). Throws StoreError naming
  // `path`.
  Database(const std::string& path, std::chrono::milliseconds busyTimeout,
           OpenAs how = OpenAs::kReadWrite);
  ~Database();
  Database(const Database&) = delete;
  Database& operator=(const Database&) = delete;

  // `purpose` names the step in a failure's message ("saving the race").
  Statement Prepare(std::string_view sql, std::string_view purpose = "reading the store");
  // Runs statements that take no values (schema steps, transaction control).
  void Execute(std::string_view sql);
  // The same for a cleanup step: false when it failed, never a throw.
  bool TryExecute(std::string_view sql) noexcept;
  bool ReadOnly() const;
  // While set, closing leaves a write-ahead log beside the file as it found
  // it (no checkpoint into the file), so that a file refused after it was
  // opened is not changed.
  void LeaveLogOnClose(bool leave);
  // Puts the file in write-ahead-log mode (kept in the file from then on).
  // The switch needs the file to itself and SQLite does not wait for that, so
  // it is tried again until the busy timeout has passed.
  void UseWriteAheadLog();
  // BEGIN IMMEDIATE for the steps of opening a store (its mark, an upgrade):
  // while several windows open a new store at once, SQLite may refuse the lock
  // without waiting, so it is asked again until the busy timeout has passed.
  void BeginWhileOpening();
  std::string JournalMode();
  std::int64_t LastInsertId() const;
  int Changes() const;
  const std::string& Path() const { return path_; }
  // The last failure said the file is no database or a damaged one (rather
  // than, say, a folder that cannot be written).
  bool LastFailureMeansNotADatabase() const;
  // Throws StoreBusy or StoreError for a failed call's code, naming `what`.
  [[noreturn]] void Fail(int code, std::string_view what) const;

 private:
  std::string path_;
  std::chrono::milliseconds busyTimeout_;
  sqlite3* db_ = nullptr;
};

// One transaction, rolled back unless committed. Immediate takes the write
// lock at once, so two writers never deadlock halfway through.
class Transaction {
 public:
  enum class Begun { kAtOnce, kWhileOpening };
  explicit Transaction(Database& db, Begun begun = Begun::kAtOnce) : db_(db) {
    if (begun == Begun::kWhileOpening) {
      db_.BeginWhileOpening();
    } else {
      db_.Execute("BEGIN IMMEDIATE");
    }
  }
  ~Transaction() {
    if (open_) db_.TryExecute("ROLLBACK");
  }
  Transaction(const Transaction&) = delete;
  Transaction& operator=(const Transaction&) = delete;
  void Commit() {
    db_.Execute("COMMIT");
    open_ = false;
  }

 private:
  Database& db_;
  bool open_ = true;
};

// One value of a result row, read with no further call to its statement:
// valid until the next Step or Reset.
class RowValue {
 public:
  explicit RowValue(sqlite3_value* value) : value_(value) {}
  enum class Kind { kNull, kInteger, kReal, kText, kBlob };
  Kind KindOf() const;
  std::int64_t Int() const;
  double Real() const;
  // The text without a copy, nullopt when the value is of another kind.
  std::optional<std::string_view> TextIfText() const;
  // The bytes without a copy, nullopt when the value is of another kind.
  std::optional<std::span<const unsigned char>> BlobIfBlob() const;

 private:
  sqlite3_value* value_;
};

class Statement {
 public:
  Statement(Database& db, sqlite3_stmt* stmt, std::string_view purpose)
      : db_(&db), stmt_(stmt), purpose_(purpose) {}
  ~Statement();
  Statement(Statement&& other) noexcept;
  Statement(const Statement&) = delete;
  Statement& operator=(const Statement&) = delete;

  // The 1-based position of the parameter named `name` (":track"), 0 when
  // the statement has none of that name.
  int Parameter(const std::string& name) const;

  // Binds by position (from Parameter) or by name; a name the statement does
  // not have is a fault of the program's SQL and throws StoreError.
  Statement& Bind(int pos, std::int64_t value);
  Statement& Bind(int pos, double value);
  Statement& Bind(int pos, std::string_view text);
  // The text is not copied: it must stay as it is until the statement's step
  // is done and until every parameter is bound again (ResetForRebinding).
  Statement& BindKept(int pos, std::string_view text);
  Statement& BindBlob(int pos, const std::vector<unsigned char>& bytes);
  Statement& BindNull(int pos);
  Statement& Bind(const std::string& name, std::int64_t value);
  Statement& Bind(const std::string& name, std::string_view text);

  // One more row: true while there is one; false when the statement is done.
  bool Step();
  // Runs a statement that returns no rows, and resets it with its
  // parameters left bound.
  void Run();
  // Back to the start, the parameters cleared.
  void Reset();
  // Back to the start, the parameters left bound: for a statement whose
  // every parameter is bound again before its next step (the values bound
  // with BindKept may be gone by then).
  void ResetForRebinding();

  using Kind = RowValue::Kind;
  Kind KindOf(int col) const;
  RowValue Value(int col) const;
  bool IsNull(int col) const;
  std::int64_t Int(int col) const;
  double Real(int col) const;
  std::string Text(int col) const;
  // The text without a copy, nullopt when the column holds another kind:
  // valid until the next Step or Reset.
  std::optional<std::string_view> TextIfText(int col) const;
  // The bytes stay valid until the next Step or Reset.
  std::span<const unsigned char> Blob(int col) const;

 private:
  int Named(const std::string& name) const;

  Database* db_;
  sqlite3_stmt* stmt_;
  std::string_view purpose_;
};

}  // namespace korvant::store
