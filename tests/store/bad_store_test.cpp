// Files at the store's path that are not a usable store: each is refused with
// a message, and left byte for byte as it was, with nothing new beside it.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <random>
#include <set>

#include "store/schema.h"
#include "support/store_fixture.h"

namespace korvant::store {
namespace {

namespace fs = std::filesystem;
using testing::TempFolder;

// The seed is fixed and the standard defines the generator's sequence, so each run gets the same
// bytes and a failure can be repeated.
std::string RandomBytes(size_t count) {
  std::mt19937 generator(20261223);
  std::string bytes(count, '\0');
  for (char& c : bytes) c = static_cast<char>(generator() & 0xff);
  return bytes;
}

// A store as this program makes it, with one race, closed again.
void MakeOwnStore(const std::string& path) {
  SavedRace race = testing::FullRace();
  // The store returned here is a temporary that ends with the statement, which closes the file
  // before a caller alters it or reads its bytes.
  testing::OpenStore(path)->Insert(race);
}

// Starting from a sound store leaves the given SQL as the only reason for the refusal.
void MakeStoreWith(const std::string& path, const std::string& sql) {
  MakeOwnStore(path);
  testing::RunSql(path, sql);
}

// One kind of unusable file: make puts it at a path where nothing stands yet. GoogleTest finds
// PrintTo through the argument's type and prints the short name instead of the object's raw bytes.
struct BadStore {
  const char* what;
  std::function<void(const std::string& path)> make;
  const char* message;  // a part of the refusal
  friend void PrintTo(const BadStore& store, std::ostream* out) { *out << store.what; }
};

const BadStore kBadStores[] = {
    {"folder", [](const std::string& p) { fs::create_directory(p); }, "a folder"},
    {"text file",
     [](const std::string& p) { testing::WriteFile(p, "date,track\n06/14/91,Santa Anita\n"); },
     "not a SQLite database"},
    {"random bytes", [](const std::string& p) { testing::WriteFile(p, RandomBytes(8192)); },
     "not a SQLite database"},
    {"short file", [](const std::string& p) { testing::WriteFile(p, "SQLite format 3"); },
     "not a SQLite database"},
    {"database header then random bytes",
     [](const std::string& p) {
       // The length 16 is given because SQLite's header text ends in a NUL byte. Without it the
       // string would stop at 15 characters, and the file would lack a valid header, as in the
       // short file above.
       testing::WriteFile(p, std::string("SQLite format 3\0", 16) + RandomBytes(8192));
     },
     "not a KORVANT store"},
    {"newer layout",
     [](const std::string& p) {
       // Counted from the current version, so the case stays one step ahead when the layout moves
       // on.
       MakeStoreWith(p, "PRAGMA user_version = " + std::to_string(CurrentSchemaVersion() + 1));
     },
     "newer KORVANT"},
    {"foreign table", [](const std::string& p) { MakeStoreWith(p, "CREATE TABLE notes (t TEXT)"); },
     "table \"notes\""},
    {"foreign view",
     [](const std::string& p) {
       MakeStoreWith(p, "CREATE VIEW names AS SELECT name_1 FROM races");
     },
     "view \"names\""},
    {"foreign trigger",
     [](const std::string& p) {
       // Left in place, this trigger would delete every race, the new one included, as soon as a
       // save inserted a row.
       MakeStoreWith(p, "CREATE TRIGGER wipe AFTER INSERT ON races BEGIN DELETE FROM races; END");
     },
     "trigger \"wipe\""},
    {"foreign index",
     [](const std::string& p) { MakeStoreWith(p, "CREATE INDEX by_track ON races (track)"); },
     "index \"by_track\""},
    {"another program's database",
     [](const std::string& p) { testing::RunSql(p, "CREATE TABLE races (id INTEGER)"); },
     "without a layout version"},
    // Without KORVANT's mark, only KORVANT's own tables make a store.
    {"another program's races table at layout 1",
     [](const std::string& p) {
       // The table name and the version number both look right here; only the columns give it
       // away, so neither may be taken as proof.
       testing::RunSql(p,
                       "CREATE TABLE races (id INTEGER PRIMARY KEY, horse TEXT);"
                       "INSERT INTO races VALUES (1, 'Seabiscuit'); PRAGMA user_version = 1");
     },
     "table \"races\" is not KORVANT's layout 1"},
    {"another program's races table in write-ahead-log mode",
     [](const std::string& p) {
       // SQLite may create "-wal" and "-shm" files just by reading a database in this mode, so
       // this case puts the folder listing check below to the test.
       testing::RunSql(p,
                       "PRAGMA journal_mode = WAL; CREATE TABLE races (id INTEGER PRIMARY KEY);"
                       "PRAGMA user_version = 2");
     },
     "not KORVANT's layout 2"},
    {"another program's mark",
     [](const std::string& p) {
       // The decimal number is 0x12345678, the form in which the message shows it.
       testing::RunSql(p, "PRAGMA application_id = 305419896; CREATE TABLE races (id INTEGER);");
     },
     "application id is 0x12345678"},
    {"another program's empty database", [](const std::string& p) { testing::RunSql(p, "VACUUM"); },
     "without KORVANT's mark"},
    {"our version, no tables",
     [](const std::string& p) { testing::RunSql(p, "PRAGMA user_version = 1"); },
     "tables are missing"},
};

// A set, because the order in which a directory is iterated is unspecified and two listings must
// compare equal.
std::set<std::string> FolderListing(const fs::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : fs::directory_iterator(folder)) names.insert(entry.path().filename());
  return names;
}

class BadStoreTest : public ::testing::TestWithParam<BadStore> {};

TEST_P(BadStoreTest, IsRefusedAndLeftAsItWas) {
  // The file is made anew in a fresh folder for each mode, so what one attempt leaves behind
  // cannot affect the other. Even the mode that may create a store must not replace what is there.
  for (const auto mode : {RaceStore::Mode::kCreate, RaceStore::Mode::kExisting}) {
    TempFolder folder;
    const std::string path = folder.File("races.sqlite3");
    GetParam().make(path);
    // A folder has no bytes to read, so its content comparison is skipped below as well.
    const std::string before = fs::is_directory(path) ? "" : testing::FileBytes(path);
    const auto listing = FolderListing(folder.path());
    // The struct keyword is needed, since the function stat hides the type of the same name.
    struct stat statBefore {};
    ASSERT_EQ(stat(path.c_str(), &statBefore), 0);

    try {
      testing::OpenStore(path, mode);
      ADD_FAILURE() << GetParam().what << " was opened";
    } catch (const StoreMissing& e) {
      // Something does stand at the path, so reporting it as missing is a failure of its own; a
      // caller could take it as leave to make a new store there.
      ADD_FAILURE() << GetParam().what << " taken for a missing store: " << e.what();
    } catch (const StoreError& e) {
      EXPECT_NE(std::string(e.what()).find(GetParam().message), std::string::npos) << e.what();
      // The message has to name the file too, so the user can tell which one was refused.
      EXPECT_NE(std::string(e.what()).find(path), std::string::npos) << e.what();
    }
    if (!fs::is_directory(path)) {
      EXPECT_EQ(testing::FileBytes(path), before);
    }
    // Catches a journal, log or shared-memory file left beside the refused one.
    EXPECT_EQ(FolderListing(folder.path()), listing);
    struct stat statAfter {};
    ASSERT_EQ(stat(path.c_str(), &statAfter), 0);
    // The mode holds the permission bits, so an open that tightens them before it has judged the
    // file fails here.
    EXPECT_EQ(statAfter.st_mode, statBefore.st_mode);
  }
}

INSTANTIATE_TEST_SUITE_P(Files, BadStoreTest, ::testing::ValuesIn(kBadStores),
                         [](const auto& info) {
                           // GoogleTest accepts only letters, digits and underscores in a case
                           // name, so "text file" becomes "text_file". The results must stay
                           // distinct, so two descriptions may not differ in punctuation alone.
                           std::string name = info.param.what;
                           for (char& c : name) {
                             // Without the cast a negative char would be undefined behavior in
                             // isalnum.
                             if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
                           }
                           return name;
                         });

}  // namespace
}  // namespace korvant::store
