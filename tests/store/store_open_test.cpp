// Where a store is made and with what permissions, and what opening an
// existing store may and may not do.
#include <gtest/gtest.h>
#include <sys/stat.h>

#include <cstdlib>
#include <filesystem>

#include "support/store_fixture.h"

namespace korvant::store {
namespace {

namespace fs = std::filesystem;
using testing::OpenStore;
using testing::TempFolder;

// Masking with 07777 drops the file type bits of st_mode, so a regular file of mode 0100600 gives
// 0600. If stat fails, the failure is recorded and the zeroed info gives 0.
mode_t PermissionsOf(const std::string& path) {
  struct stat info {};
  EXPECT_EQ(stat(path.c_str(), &info), 0) << path;
  return info.st_mode & 07777;
}

TEST(StoreCreation, MakesMissingFoldersOwnerOnlyAndTheFile0600) {
  TempFolder folder;
  const std::string data = folder.File("data");
  const std::string path = data + "/korvant/races.sqlite3";
  const mode_t old = umask(0);  // the modes must not rely on the caller's umask
  OpenStore(path);
  // The umask belongs to the whole process, so it is put back before the checks and before any
  // later test makes a file.
  umask(old);
  EXPECT_EQ(PermissionsOf(data), 0700u);
  EXPECT_EQ(PermissionsOf(data + "/korvant"), 0700u);
  EXPECT_EQ(PermissionsOf(path), 0600u);
}

TEST(StoreCreation, LeavesExistingPermissionsAlone) {
  TempFolder folder;
  const std::string shared = folder.File("shared");
  fs::create_directory(shared);
  // The mode of a new folder is cut by the umask; chmod sets exactly 0755.
  chmod(shared.c_str(), 0755);
  const std::string path = shared + "/races.sqlite3";
  OpenStore(path);
  // The first opening made the file. Its mode is now set to something other than 0600, so that the
  // second opening would be caught if it reset it.
  chmod(path.c_str(), 0640);
  OpenStore(path);
  EXPECT_EQ(PermissionsOf(shared), 0755u);
  EXPECT_EQ(PermissionsOf(path), 0640u);
}

TEST(StoreCreation, ExistingModeCreatesNothing) {
  TempFolder folder;
  const std::string path = folder.File("sub/races.sqlite3");
  // The parent folder is missing too, and the refusal must come before any folder is made for the
  // file.
  EXPECT_THROW(OpenStore(path, RaceStore::Mode::kExisting), StoreMissing);
  EXPECT_FALSE(fs::exists(folder.File("sub")));
}

TEST(StoreCreation, ExistingModeLeavesAnEmptyFileEmpty) {
  TempFolder folder;
  const std::string path = folder.File("races.sqlite3");
  testing::WriteFile(path, "");
  EXPECT_THROW(OpenStore(path, RaceStore::Mode::kExisting), StoreMissing);
  EXPECT_EQ(fs::file_size(path), 0u);
  // The one entry is the empty file itself: the refused opening left no journal or other file
  // beside it.
  EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
}

TEST(StoreCreation, CreateModeTakesUpAnEmptyFileLeftByACrash) {
  TempFolder folder;
  const std::string path = folder.File("races.sqlite3");
  testing::WriteFile(path, "");
  // Insert sets race.id, which the second opening then uses to find the race.
  SavedRace race = testing::FullRace();
  OpenStore(path)->Insert(race);
  EXPECT_TRUE(OpenStore(path, RaceStore::Mode::kExisting)->Load(race.id));
}

TEST(StoreCreation, EmptyFileTakenUpBecomesOwnerOnly) {
  TempFolder folder;
  const std::string path = folder.File("races.sqlite3");
  testing::WriteFile(path, "");
  // An empty file holds no races yet, so its wide mode is narrowed as for a new store; a file that
  // is already a store keeps its mode, as tested above.
  chmod(path.c_str(), 0666);
  SavedRace race = testing::FullRace();
  OpenStore(path)->Insert(race);
  EXPECT_EQ(PermissionsOf(path), 0600u);
}

// A link to nothing is reported as what it is, and nothing is made through
// it, whether a store may be created or not.
TEST(StoreCreation, DanglingLinkIsReportedAndNothingMadeThroughIt) {
  for (const auto mode : {RaceStore::Mode::kExisting, RaceStore::Mode::kCreate}) {
    TempFolder folder;
    const std::string path = folder.File("races.sqlite3");
    const std::string target = folder.File("gone/races.sqlite3");
    fs::create_symlink(target, path);
    try {
      OpenStore(path, mode);
      ADD_FAILURE() << "opened";
    } catch (const StoreMissing& e) {
      // StoreMissing would tell the caller that there is simply no store here, which hides the
      // broken link; the error wanted is a StoreError naming the link's target.
      ADD_FAILURE() << "taken for no store: " << e.what();
    } catch (const StoreError& e) {
      EXPECT_NE(
          std::string(e.what()).find("a symbolic link to " + target + ", which does not exist"),
          std::string::npos)
          << e.what();
    }
    EXPECT_FALSE(fs::exists(folder.File("gone")));
    // The one entry is the link itself.
    EXPECT_EQ(std::distance(fs::directory_iterator(folder.path()), fs::directory_iterator()), 1);
  }
}

// Paths SQLite would read as its own names are taken as plain relative paths.
TEST(StoreCreation, PathsAreNeverReadAsUrisOrNames) {
  TempFolder folder;
  const fs::path before = fs::current_path();
  // The paths below are relative, so the working folder is moved into the temporary one to keep
  // whatever they create inside it.
  fs::current_path(folder.path());
  for (const std::string path :
       {"file:races.sqlite3", "file:sub/races.sqlite3?mode=memory", ":memory:", "file::memory:"}) {
    SavedRace race = testing::FullRace();
    // The store is closed at the end of this statement. A database held in memory would be lost
    // with it, and the next opening, which may not create one, would not find the race.
    OpenStore(path)->Insert(race);
    EXPECT_GT(fs::file_size(path), 0u) << path;
    EXPECT_TRUE(OpenStore(path, RaceStore::Mode::kExisting)->Load(race.id)) << path;
  }
  // These are the names a URI reading would have produced. Taken plainly, the second path makes a
  // folder called "file:sub" and in it a file called "races.sqlite3?mode=memory".
  EXPECT_FALSE(fs::exists("races.sqlite3"));
  EXPECT_FALSE(fs::exists("sub"));
  // The working folder is shared by the whole process and must be put back before TempFolder
  // deletes the one in use.
  fs::current_path(before);
}

TEST(StoreCreation, ParentThatIsAFileIsReported) {
  TempFolder folder;
  testing::WriteFile(folder.File("plain"), "x");
  EXPECT_THROW(OpenStore(folder.File("plain/races.sqlite3")), StoreError);
  EXPECT_EQ(testing::FileBytes(folder.File("plain")), "x");
}

TEST(StoreCreation, StoreIsInWriteAheadLogMode) {
  TempFolder folder;
  const std::string path = folder.File("races.sqlite3");
  // The journal mode is kept in the file's header, so it can be read there after the store is
  // closed.
  OpenStore(path);
  // Bytes 18 and 19 of the header are 2 for a WAL database.
  const std::string header = testing::FileBytes(path).substr(0, 20);
  EXPECT_EQ(header[18], 2);
  EXPECT_EQ(header[19], 2);
}

// The environment of one case and the path it must lead to. A null pointer leaves the variable
// unset, while "" sets it to an empty text; the cases expect both to be passed over in favour of
// the next choice.
struct PathCase {
  const char* store;
  const char* dataHome;
  const char* home;
  const char* expected;
};

// Environment variables belong to the process, so SetUp keeps the three that the test changes and
// TearDown restores them, whether or not the test passed.
class DefaultPathTest : public ::testing::TestWithParam<PathCase> {
 protected:
  void SetUp() override {
    for (const char* name : {"KORVANT_STORE", "XDG_DATA_HOME", "HOME"}) {
      const char* value = std::getenv(name);
      // The value is copied because a later setenv may invalidate the pointer from getenv. An
      // empty optional records that the variable was unset, which TearDown must tell apart from
      // empty.
      saved_.emplace_back(name, value ? std::optional<std::string>(value) : std::nullopt);
    }
  }
  void TearDown() override {
    for (const auto& [name, value] : saved_) Set(name.c_str(), value ? value->c_str() : nullptr);
  }
  static void Set(const char* name, const char* value) {
    if (value) {
      setenv(name, value, 1);
    } else {
      unsetenv(name);
    }
  }

 private:
  std::vector<std::pair<std::string, std::optional<std::string>>> saved_;
};

// KORVANT_STORE is taken whole as the file's path; the other two only give the folder under which
// korvant/races.sqlite3 is placed, XDG_DATA_HOME before HOME.
TEST_P(DefaultPathTest, FollowsTheEnvironment) {
  Set("KORVANT_STORE", GetParam().store);
  Set("XDG_DATA_HOME", GetParam().dataHome);
  Set("HOME", GetParam().home);
  EXPECT_EQ(DefaultStorePath(), GetParam().expected);
}

INSTANTIATE_TEST_SUITE_P(
    Environment, DefaultPathTest,
    ::testing::Values(
        PathCase{"/s/r.db", "/data", "/home/u", "/s/r.db"},
        PathCase{nullptr, "/data", "/home/u", "/data/korvant/races.sqlite3"},
        PathCase{"", "/data", "/home/u", "/data/korvant/races.sqlite3"},
        PathCase{nullptr, nullptr, "/home/u", "/home/u/.local/share/korvant/races.sqlite3"},
        PathCase{nullptr, "", "/home/u", "/home/u/.local/share/korvant/races.sqlite3"},
        // A relative data home is not one by the XDG rules.
        PathCase{nullptr, "rel/data", "/home/u", "/home/u/.local/share/korvant/races.sqlite3"}));

}  // namespace
}  // namespace korvant::store
