/*
 * Wraps an SQLite connection and its prepared statements, and turns the failures it reports into
 * StoreError, or StoreBusy when a lock is in the way. A Database opens and hardens the connection,
 * Prepare hands out a Statement, and the caller binds values, steps to a row and reads that row's
 * columns. Statements report failures through their Database, so it must outlive their use. Views
 * of text and blobs point into SQLite's memory and end with the next step or reset.
 */
#include "store/sqlite_db.h"

#include <sqlite3.h>

#include <cctype>
#include <thread>
#include <utility>

#include "store/race_store.h"

namespace korvant::store {
namespace {

bool IsBusy(int code) {
  // The connection asks for extended codes, so the reason is in the low byte: SQLITE_BUSY_SNAPSHOT
  // is 517, and 517 & 0xff is 5, SQLITE_BUSY.
  const int primary = code & 0xff;
  return primary == SQLITE_BUSY || primary == SQLITE_LOCKED;
}

// Defensive mode stops writes that could corrupt the file through SQL, and
// with untrusted schemas off a schema cannot call functions behind our back.
void HardenConnection(sqlite3* db) {
  sqlite3_db_config(db, SQLITE_DBCONFIG_DEFENSIVE, 1, nullptr);
  sqlite3_db_config(db, SQLITE_DBCONFIG_TRUSTED_SCHEMA, 0, nullptr);
}

// A path SQLite takes as a file name only: a relative one gets "./" so that
// neither "file:" nor ":memory:" can begin it.
std::string PlainName(const std::string& path) {
  // SQLite would open a temporary database for an empty name; "./" names a folder instead.
  return !path.empty() && path[0] == '/' ? path : "./" + path;
}

// The same file as a URI with every byte but the plain ones escaped, for
// the parameters only a URI can carry.
std::string UnchangingUri(const std::string& path) {
  static constexpr char kHex[] = "0123456789ABCDEF";
  // "file:///abs" or "file:./rel": no authority, nothing read as a parameter.
  std::string uri = !path.empty() && path[0] == '/' ? "file://" : "file:./";
  for (const char c : path) {
    // A char may be negative: isalnum must not be given such a value, and the shift below would
    // index before kHex.
    const auto byte = static_cast<unsigned char>(c);
    if (std::isalnum(byte) || c == '/' || c == '-' || c == '.' || c == '_' || c == '~') {
      uri += c;
    } else {
      // A '?' (0x3F) becomes "%3F", so it cannot begin the parameters added at the end.
      uri += '%';
      uri += kHex[byte >> 4];
      uri += kHex[byte & 0xf];
    }
  }
  // With immutable=1 SQLite takes no locks and ignores a write-ahead log, so the caller has to
  // allow for changes during the read.
  return uri + "?mode=ro&immutable=1";
}

}  // namespace

namespace {

// Before SQLite's first use: the program keeps no count of SQLite's memory,
// and without the count an allocation takes no global lock (an import makes
// dozens a race). Too late once SQLite is in use, which changes nothing.
void ConfigureOnce() {
  // A static local is initialized once, even when threads open their first databases together.
  static const bool configured = [] {
    sqlite3_config(SQLITE_CONFIG_MEMSTATUS, 0);
    return true;
  }();
  (void)configured;
}

}  // namespace

Database::Database(const std::string& path, std::chrono::milliseconds busyTimeout, OpenAs how)
    : path_(path), busyTimeout_(busyTimeout) {
  ConfigureOnce();
  // NOMUTEX leaves out the connection's own lock: a Database and its statements must not be used
  // by two threads at once.
  int flags = SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_EXRESCODE;
  std::string name = PlainName(path);
  if (how == OpenAs::kUnchanging) {
    flags |= SQLITE_OPEN_READONLY | SQLITE_OPEN_URI;
    name = UnchangingUri(path);
  } else {
    // Without SQLITE_OPEN_CREATE, opening a missing file fails rather than making one.
    flags |= how == OpenAs::kReadOnly ? SQLITE_OPEN_READONLY : SQLITE_OPEN_READWRITE;
  }
  // The path is then just a label for messages.
  if (how == OpenAs::kMemory) {
    flags |= SQLITE_OPEN_MEMORY;
    name = ":memory:";
  }
  const int code = sqlite3_open_v2(name.c_str(), &db_, flags, nullptr);
  if (code != SQLITE_OK) {
    // A failed open usually still yields a connection, which holds the message and must be closed
    // here, since the destructor does not run after a throwing constructor.
    const std::string why = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(code);
    sqlite3_close(db_);
    db_ = nullptr;
    throw StoreError(path + ": cannot open the store (" + why + ")");
  }
  HardenConnection(db_);
  sqlite3_busy_timeout(db_, static_cast<int>(busyTimeout.count()));
}

Database::~Database() {
  // If a statement is still unfinalized, sqlite3_close_v2 puts off the real close until it is.
  sqlite3_close_v2(db_);
}

void Database::Fail(int code, std::string_view what) const {
  const std::string message =
      path_ + ": " + std::string(what) + " failed (" + sqlite3_errmsg(db_) + ")";
  if (IsBusy(code)) throw StoreBusy(message);
  throw StoreError(message);
}

// Compiles the first statement in sql and ignores what follows it; Execute runs a whole list.
Statement Database::Prepare(std::string_view sql, std::string_view purpose) {
  sqlite3_stmt* stmt = nullptr;
  const int code =
      sqlite3_prepare_v2(db_, sql.data(), static_cast<int>(sql.size()), &stmt, nullptr);
  if (code != SQLITE_OK) Fail(code, purpose);
  return Statement(*this, stmt, purpose);
}

void Database::Execute(std::string_view sql) {
  // sqlite3_exec needs a terminating zero, which a string_view does not promise.
  const std::string text(sql);
  const int code = sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr);
  if (code != SQLITE_OK) Fail(code, "a schema or transaction step");
}

// Failure is told by the result alone, so that a destructor such as ReadSnapshot's can call it.
bool Database::TryExecute(std::string_view sql) noexcept {
  const std::string text(sql);
  return sqlite3_exec(db_, text.c_str(), nullptr, nullptr, nullptr) == SQLITE_OK;
}

std::string Database::JournalMode() {
  Statement mode = Prepare("PRAGMA journal_mode", "reading the journal mode");
  return mode.Step() ? mode.Text(0) : std::string();
}

void Database::UseWriteAheadLog() {
  // SQLite may report busy without waiting out its own timeout, so the loop keeps a deadline too.
  // It is checked after a failed try: a timeout of 0 still gives one attempt.
  const auto deadline = std::chrono::steady_clock::now() + busyTimeout_;
  for (;;) {
    // Read again on each pass, as another connection may have made the switch meanwhile.
    if (JournalMode() == "wal") return;
    const int code = sqlite3_exec(db_, "PRAGMA journal_mode = WAL", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return;
    if (!IsBusy(code) || std::chrono::steady_clock::now() >= deadline)
      Fail(code, "switching the store to its write-ahead log");
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

// IMMEDIATE takes the write lock at the start, so what is checked inside the transaction cannot be
// changed by another writer before it commits. Retries as UseWriteAheadLog does.
void Database::BeginWhileOpening() {
  const auto deadline = std::chrono::steady_clock::now() + busyTimeout_;
  for (;;) {
    const int code = sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, nullptr);
    if (code == SQLITE_OK) return;
    if (!IsBusy(code) || std::chrono::steady_clock::now() >= deadline)
      Fail(code, "taking the store's write lock");
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
}

bool Database::LastFailureMeansNotADatabase() const {
  const int primary = sqlite3_errcode(db_) & 0xff;
  return primary == SQLITE_NOTADB || primary == SQLITE_CORRUPT;
}

void Database::LeaveLogOnClose(bool leave) {
  // Normally the last connection to close copies the log into the file and deletes it.
  sqlite3_db_config(db_, SQLITE_DBCONFIG_NO_CKPT_ON_CLOSE, leave ? 1 : 0, nullptr);
}

bool Database::ReadOnly() const {
  return sqlite3_db_readonly(db_, "main") == 1;
}

std::int64_t Database::LastInsertId() const {
  return sqlite3_last_insert_rowid(db_);
}

int Database::Changes() const {
  // Rows changed by triggers are not counted, and a SELECT leaves the count of the last write
  // standing.
  return sqlite3_changes(db_);
}

Statement::~Statement() {
  sqlite3_finalize(stmt_);
}

// The source is left with a null statement, which finalize ignores, so the statement is finalized
// once.
Statement::Statement(Statement&& other) noexcept
    : db_(other.db_), stmt_(std::exchange(other.stmt_, nullptr)), purpose_(other.purpose_) {}

int Statement::Parameter(const std::string& name) const {
  return sqlite3_bind_parameter_index(stmt_, name.c_str());
}

int Statement::Named(const std::string& name) const {
  const int pos = Parameter(name);
  // Positions count from 1; 0 means the SQL has no such name.
  if (pos == 0)
    throw StoreError(db_->Path() + ": " + std::string(purpose_) + " failed (no parameter " + name +
                     ")");
  return pos;
}

Statement& Statement::Bind(const std::string& name, std::int64_t value) {
  return Bind(Named(name), value);
}

Statement& Statement::Bind(const std::string& name, std::string_view text) {
  return Bind(Named(name), text);
}

Statement& Statement::Bind(int pos, std::int64_t value) {
  const int code = sqlite3_bind_int64(stmt_, pos, value);
  if (code != SQLITE_OK) db_->Fail(code, purpose_);
  return *this;
}

Statement& Statement::Bind(int pos, double value) {
  const int code = sqlite3_bind_double(stmt_, pos, value);
  if (code != SQLITE_OK) db_->Fail(code, purpose_);
  return *this;
}

// SQLITE_TRANSIENT makes SQLite copy the text, so the caller may drop it at once.
Statement& Statement::Bind(int pos, std::string_view text) {
  const int code =
      sqlite3_bind_text(stmt_, pos, text.data(), static_cast<int>(text.size()), SQLITE_TRANSIENT);
  if (code != SQLITE_OK) db_->Fail(code, purpose_);
  return *this;
}

// Nothing is copied: the text must stay unchanged in place until the parameter is bound anew or
// the statement is gone. ResetForRebinding does not let go of it.
Statement& Statement::BindKept(int pos, std::string_view text) {
  const int code =
      sqlite3_bind_text(stmt_, pos, text.data(), static_cast<int>(text.size()), SQLITE_STATIC);
  if (code != SQLITE_OK) db_->Fail(code, purpose_);
  return *this;
}

Statement& Statement::BindBlob(int pos, const std::vector<unsigned char>& bytes) {
  const int code =
      sqlite3_bind_blob(stmt_, pos, bytes.data(), static_cast<int>(bytes.size()), SQLITE_TRANSIENT);
  if (code != SQLITE_OK) db_->Fail(code, purpose_);
  return *this;
}

Statement& Statement::BindNull(int pos) {
  const int code = sqlite3_bind_null(stmt_, pos);
  if (code != SQLITE_OK) db_->Fail(code, purpose_);
  return *this;
}

bool Statement::Step() {
  const int code = sqlite3_step(stmt_);
  if (code == SQLITE_ROW) return true;
  if (code == SQLITE_DONE) return false;
  // Ends the failed run, so that it holds no locks; the reset repeats the step's error, so Fail
  // still finds its message.
  sqlite3_reset(stmt_);
  db_->Fail(code, purpose_);
}

void Statement::Run() {
  while (Step()) {
  }
  // Bindings survive, so a loop need bind only the values that differ.
  ResetForRebinding();
}

void Statement::Reset() {
  sqlite3_reset(stmt_);
  // Parameters not bound again are NULL in the next run.
  sqlite3_clear_bindings(stmt_);
}

void Statement::ResetForRebinding() {
  sqlite3_reset(stmt_);
}

Statement::Kind Statement::KindOf(int col) const {
  return Value(col).KindOf();
}

bool Statement::IsNull(int col) const {
  return sqlite3_column_type(stmt_, col) == SQLITE_NULL;
}

std::int64_t Statement::Int(int col) const {
  // Converts rather than fails: NULL reads as 0 and the text "12abc" as 12. KindOf tells them
  // apart.
  return sqlite3_column_int64(stmt_, col);
}

double Statement::Real(int col) const {
  return sqlite3_column_double(stmt_, col);
}

std::string Statement::Text(int col) const {
  // Text comes before the size, since fetching it may convert the value and change its length.
  // NULL becomes an empty string.
  const auto* text = sqlite3_column_text(stmt_, col);
  const int size = sqlite3_column_bytes(stmt_, col);
  return text ? std::string(reinterpret_cast<const char*>(text), static_cast<size_t>(size))
              : std::string();
}

std::optional<std::string_view> Statement::TextIfText(int col) const {
  return Value(col).TextIfText();
}

RowValue Statement::Value(int col) const {
  return RowValue(sqlite3_column_value(stmt_, col));
}

RowValue::Kind RowValue::KindOf() const {
  switch (sqlite3_value_type(value_)) {
    case SQLITE_INTEGER:
      return Kind::kInteger;
    case SQLITE_FLOAT:
      return Kind::kReal;
    case SQLITE_TEXT:
      return Kind::kText;
    case SQLITE_BLOB:
      return Kind::kBlob;
    default:
      return Kind::kNull;
  }
}

std::int64_t RowValue::Int() const {
  return sqlite3_value_int64(value_);
}

double RowValue::Real() const {
  return sqlite3_value_double(value_);
}

std::optional<std::string_view> RowValue::TextIfText() const {
  // Checked first because sqlite3_value_text would turn a number into text.
  if (sqlite3_value_type(value_) != SQLITE_TEXT) return std::nullopt;
  const auto* text = sqlite3_value_text(value_);
  const int size = sqlite3_value_bytes(value_);
  if (text == nullptr) return std::string_view();
  return std::string_view(reinterpret_cast<const char*>(text), static_cast<size_t>(size));
}

std::optional<std::span<const unsigned char>> RowValue::BlobIfBlob() const {
  if (sqlite3_value_type(value_) != SQLITE_BLOB) return std::nullopt;
  const auto* bytes = static_cast<const unsigned char*>(sqlite3_value_blob(value_));
  const int size = sqlite3_value_bytes(value_);
  // A blob of no bytes has a null pointer; the empty span keeps it distinct from nullopt, which
  // means another kind.
  if (bytes == nullptr) return std::span<const unsigned char>();
  return std::span<const unsigned char>(bytes, static_cast<size_t>(size));
}

// Unlike BlobIfBlob, gives an empty span for NULL as well as for an empty blob.
std::span<const unsigned char> Statement::Blob(int col) const {
  const auto* bytes = static_cast<const unsigned char*>(sqlite3_column_blob(stmt_, col));
  const int size = sqlite3_column_bytes(stmt_, col);
  if (bytes == nullptr) return {};
  return {bytes, static_cast<size_t>(size)};
}

}  // namespace korvant::store
