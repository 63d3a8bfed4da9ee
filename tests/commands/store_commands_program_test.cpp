// `korvant list` and `korvant delete` as the real program, with no terminal:
// standard input is /dev/null, and every run names its own store.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <poll.h>
#include <sys/inotify.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <csignal>
#include <filesystem>
#include <set>
#include <string>
#include <string_view>
#include <vector>

#include "support/program_run.h"
#include "support/store_fixture.h"

namespace korvant::commands {
namespace {

using test_support::ProgramRun;

// Runs korvant with args in an environment of KORVANT_STORE=envStore (none
// when empty) and LC_ALL=locale when given, and nothing else.
ProgramRun Korvant(const std::vector<std::string>& args, const std::string& envStore,
                   const char* locale = nullptr) {
  std::vector<std::string> env;
  if (!envStore.empty()) env.push_back("KORVANT_STORE=" + envStore);
  if (locale != nullptr) env.push_back(std::string("LC_ALL=") + locale);
  return test_support::RunProgram(KORVANT_PATH, {.args = args, .env = env});
}

class StoreCommandsProgramTest : public ::testing::Test {
 protected:
  void SaveRaces(const std::string& at, int count) {
    auto races = store::testing::OpenStore(at);
    races->Begin();
    for (int k = 0; k < count; ++k) {
      store::SavedRace race = store::testing::FullRace();
      races->Insert(race);
    }
    races->Commit();
  }
  store::testing::TempFolder folder;
  std::string path = folder.File("races.sqlite3");
  std::string other = folder.File("other.sqlite3");
};

TEST_F(StoreCommandsProgramTest, ListWithoutAStoreCreatesNone) {
  const ProgramRun run = Korvant({"--store", path, "list"}, "");
  EXPECT_EQ(run.status, 0) << run.err;
  EXPECT_EQ(run.out, "No saved races yet.\n");
  EXPECT_FALSE(std::filesystem::exists(path));
}

// The picker needs a terminal: without one, open still needs an ID, and the
// store is not read (a missing one is not made, a damaged one not looked at).
TEST_F(StoreCommandsProgramTest, OpenWithoutAnIdOutsideATerminalIsAUsageError) {
  SaveRaces(path, 1);
  for (const std::string& store : {path, folder.File("none.sqlite3")}) {
    const ProgramRun run = Korvant({"--store", store, "open"}, "");
    EXPECT_EQ(run.status, 2) << run.err;
    EXPECT_TRUE(run.err.starts_with("korvant: open needs a race ID or 'last' outside a terminal"))
        << run.err;
    EXPECT_EQ(run.out, "");
  }
  EXPECT_FALSE(std::filesystem::exists(folder.File("none.sqlite3")));
}

TEST_F(StoreCommandsProgramTest, StoreOptionWinsOverTheEnvironment) {
  SaveRaces(path, 2);
  SaveRaces(other, 1);
  const ProgramRun fromEnv = Korvant({"list", "--format", "tsv"}, other);
  EXPECT_EQ(fromEnv.status, 0) << fromEnv.err;
  EXPECT_EQ(std::count(fromEnv.out.begin(), fromEnv.out.end(), '\n'), 1);
  const ProgramRun fromOption = Korvant({"--store", path, "list", "--format", "tsv"}, other);
  EXPECT_EQ(std::count(fromOption.out.begin(), fromOption.out.end(), '\n'), 2);
  EXPECT_EQ(fromOption.out.substr(0, 2), "2\t");
}

TEST_F(StoreCommandsProgramTest, DeleteSaysWhichAndFailsOnAnUnknownId) {
  SaveRaces(path, 2);
  const ProgramRun run = Korvant({"delete", "1", "9"}, path);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "Deleted race 1\n");
  EXPECT_EQ(run.err, "korvant: no saved race 9\n");
  EXPECT_TRUE(store::testing::OpenStore(path)->Load(2));
}

TEST_F(StoreCommandsProgramTest, NoStoreLeavesNothingToListOrDelete) {
  SaveRaces(path, 1);
  EXPECT_EQ(Korvant({"--no-store", "list"}, path).status, 2);
  EXPECT_EQ(Korvant({"--no-store", "delete", "1"}, path).status, 2);
  EXPECT_TRUE(store::testing::OpenStore(path)->Load(1));
}

TEST_F(StoreCommandsProgramTest, FileThatIsNotAStoreIsReportedAndKept) {
  store::testing::WriteFile(path, "ID,track\n1,Del Mar\n");
  const ProgramRun run = Korvant({"list"}, path);
  EXPECT_EQ(run.status, 1);
  EXPECT_EQ(run.out, "");
  EXPECT_NE(run.err.find("not a KORVANT store"), std::string::npos) << run.err;
  EXPECT_EQ(store::testing::FileBytes(path), "ID,track\n1,Del Mar\n");
}

TEST_F(StoreCommandsProgramTest, ResultCommandsExitStatuses) {
  const ProgramRun none = Korvant({"study"}, path);
  EXPECT_EQ(none.status, 1);
  EXPECT_EQ(none.err, "korvant: no race has a result yet\n");
  EXPECT_FALSE(std::filesystem::exists(path));

  SaveRaces(path, 1);
  const struct {
    std::vector<std::string> args;
    int status;
  } runs[] = {
      {{"finish", "1", "7", "--payoff", "0"}, 2},
      {{"study", "--from", "02/30/91"}, 2},
      {{"study", "--weights", "0,0,0,0,0,0,0,0"}, 2},
      {{"--no-store", "scratch", "1", "7"}, 2},
      {{"--no-store", "study"}, 2},
      {{"finish", "1", "zz"}, 1},
      {{"finish", "1", "thunder", "7"}, 0},
      {{"scratch", "1", "5"}, 1},  // Thunder Road Lady has a place
      {{"scratch", "1", "13"}, 0},
      {{"study", "--format", "json"}, 0},
  };
  for (const auto& run : runs) {
    const ProgramRun done = Korvant(run.args, path);
    EXPECT_EQ(done.status, run.status) << testing::PrintToString(run.args) << ": " << done.err;
    EXPECT_EQ(done.err.empty(), run.status == 0) << testing::PrintToString(run.args);
  }
  EXPECT_EQ(Korvant({"finish", "1", "thunder", "7"}, path).out,
            "Race 1: 1 Thunder Road Lady, 2 Leading Blanks\n");
  EXPECT_EQ(race::FinishingOrder(store::testing::OpenStore(path)->Load(1)->run),
            (std::vector<int>{5, 7}));
  EXPECT_TRUE(store::testing::OpenStore(path)->Load(1)->run.Scratched(13));
}

// Every ID the store can hold is taken by every command; the end of the
// range has its own message (it read "database or disk is full").
TEST_F(StoreCommandsProgramTest, TheHighestIdsAreTakenAndTheEndOfTheRangeIsSaid) {
  SaveRaces(path, 1);
  store::testing::RunSql(
      path, "UPDATE sqlite_sequence SET seq = 9223372036854775805 WHERE name = 'races'");
  SaveRaces(path, 2);
  const std::string top = "9223372036854775807", below = "9223372036854775806";
  const ProgramRun list = Korvant({"list", "--format", "tsv"}, path);
  EXPECT_EQ(list.out.substr(0, top.size() + 1), top + "\t") << list.out;
  const struct {
    std::vector<std::string> args;
    std::string out;  // the start of standard output
  } runs[] = {
      {{"finish", top, "7"}, "Race " + top + ": 1 Leading Blanks"},
      {{"scratch", top, "13"}, ""},
      {{"export", top}, "date,track"},
      {{"delete", below}, "Deleted race " + below},
  };
  for (const auto& run : runs) {
    const ProgramRun done = Korvant(run.args, path);
    EXPECT_EQ(done.status, 0) << testing::PrintToString(run.args) << ": " << done.err;
    EXPECT_EQ(done.out.substr(0, run.out.size()), run.out) << testing::PrintToString(run.args);
  }
  auto races = store::testing::OpenStore(path);
  store::SavedRace race = store::testing::FullRace();
  try {
    races->Insert(race);
    ADD_FAILURE() << "a race was saved past the last ID";
  } catch (const store::StoreError& error) {
    EXPECT_NE(std::string(error.what())
                  .find("the store has given out its last race ID, 9223372036854775807"),
              std::string::npos)
        << error.what();
  }
  EXPECT_TRUE(races->Load(std::stoll(top)));
}

TEST_F(StoreCommandsProgramTest, StudyBarsAreBlocksOnlyInAUtf8Locale) {
  SaveRaces(path, 1);
  ASSERT_EQ(Korvant({"finish", "1", "13"}, path).status, 0);
  const ProgramRun blocks = Korvant({"study"}, path, "C.UTF-8");
  EXPECT_EQ(blocks.status, 0) << blocks.err;
  EXPECT_NE(blocks.out.find("\u2588"), std::string::npos) << blocks.out;
  const ProgramRun ascii = Korvant({"study"}, path, "C");
  EXPECT_EQ(ascii.status, 0) << ascii.err;
  EXPECT_NE(ascii.out.find('#'), std::string::npos) << ascii.out;
  EXPECT_TRUE(std::all_of(ascii.out.begin(), ascii.out.end(),
                          [](char c) { return static_cast<unsigned char>(c) < 0x80; }));
}

// Other programs' databases with a table named races: whatever the command,
// each is reported and left byte for byte as it was, nothing made beside it.
struct ForeignDatabase {
  const char* what;
  const char* sql;
};

const ForeignDatabase kForeignDatabases[] = {
    {"races table at version 1",
     "CREATE TABLE races (id INTEGER PRIMARY KEY, horse TEXT, odds REAL);"
     "INSERT INTO races VALUES (1, 'Seabiscuit', 2.5), (2, 'Whirlaway', 3.0);"
     "PRAGMA user_version = 1;"},
    {"races table at version 2 in write-ahead-log mode",
     "PRAGMA journal_mode = WAL;"
     "CREATE TABLE races (id INTEGER PRIMARY KEY AUTOINCREMENT, revision INTEGER NOT NULL);"
     "INSERT INTO races VALUES (1, 1);"
     "PRAGMA user_version = 2;"},
    {"another program's mark",
     "PRAGMA application_id = 305419896;"
     "CREATE TABLE races (id INTEGER PRIMARY KEY, horse TEXT);"
     "INSERT INTO races VALUES (1, 'Seabiscuit');"
     "PRAGMA user_version = 2;"},
};

std::set<std::string> Listing(const std::filesystem::path& folder) {
  std::set<std::string> names;
  for (const auto& entry : std::filesystem::directory_iterator(folder))
    names.insert(entry.path().filename());
  return names;
}

TEST_F(StoreCommandsProgramTest, AnotherProgramsDatabaseIsLeftAsItWas) {
  const std::string card = folder.File("card.csv");
  store::testing::WriteFile(card,
                            "date,track,race,horse,stretch_drive,last_3_races,class,money_won,"
                            "last_raced,expert_selection,jockey,age\n"
                            "06/14/91,Santa Anita Park,07,Thunder Road Lady,12,4,6,3,-3,2,5,8\n");
  const std::vector<std::vector<std::string>> commands = {
      {"list"},
      {"list", "--all", "--format", "tsv"},
      {"open", "1"},
      {"delete", "1"},
      {"export", "1"},
      {"export", "--all"},
      {"import", card},
      {"finish", "1", "1"},
      {"scratch", "1", "2"},
      {"study"},
  };
  for (const ForeignDatabase& foreign : kForeignDatabases) {
    std::filesystem::remove(path);
    store::testing::RunSql(path, foreign.sql);
    const auto hash = [&] { return std::hash<std::string>{}(store::testing::FileBytes(path)); };
    const std::size_t before = hash();
    const auto listing = Listing(folder.path());
    for (const auto& args : commands) {
      const std::string seen = std::string(foreign.what) + ": " + args[0];
      const ProgramRun run = Korvant(args, path);
      EXPECT_EQ(run.status, 1) << seen << ": " << run.err;
      EXPECT_NE(run.err.find("not a KORVANT store"), std::string::npos) << seen << ": " << run.err;
      EXPECT_EQ(hash(), before) << seen;
      EXPECT_EQ(Listing(folder.path()), listing) << seen;
    }
  }
}
// On a read-only mount the races are listed and exported, and open shows
// the race (here it stops at the missing terminal, past the store).
TEST_F(StoreCommandsProgramTest, StoreOnAReadOnlyMountIsListedAndExported) {
  SaveRaces(path, 2);
  ASSERT_EQ(Korvant({"finish", "2", "13"}, path).status, 0);
  const auto problem = store::testing::OnReadOnlyMount(folder.path(), [&]() -> std::string {
    const ProgramRun list = Korvant({"list", "--format", "tsv"}, path);
    if (list.status != 0 || std::count(list.out.begin(), list.out.end(), '\n') != 2)
      return "list: " + list.err;
    const ProgramRun exported = Korvant({"export", "--all"}, path);
    if (exported.status != 0 || exported.out.find("Santa Anita Park") == std::string::npos)
      return "export: " + exported.err;
    const ProgramRun study = Korvant({"study"}, path);
    if (study.status != 0) return "study: " + study.err;
    const ProgramRun open = Korvant({"open", "2"}, path);
    if (open.err.find(path) != std::string::npos) return "open: " + open.err;
    const ProgramRun finish = Korvant({"finish", "1", "1"}, path);
    if (finish.status != 1 || finish.err.find("read-only") == std::string::npos)
      return "finish: " + finish.err;
    return {};
  });
  if (!problem) GTEST_SKIP() << "this system makes no read-only mount for a test";
  EXPECT_EQ(*problem, "");
}

// A store another program holds locked is said one way, whatever the command
// (each waits out its timeout of seconds first).
TEST_F(StoreCommandsProgramTest, ALockedStoreIsWordedOneWay) {
  SaveRaces(path, 2);
  auto holder = store::testing::OpenStore(path, store::RaceStore::Mode::kExisting);
  holder->Begin();  // the write lock, held until the end of the test
  for (const std::vector<std::string>& args :
       {std::vector<std::string>{"delete", "1"}, {"finish", "2", "1"}}) {
    const ProgramRun run = Korvant(args, path);
    EXPECT_EQ(run.status, 1) << args[0];
    EXPECT_EQ(run.err,
              "korvant: the store is locked by another program; nothing was changed, try again\n")
        << args[0];
  }
  holder->Rollback();
  EXPECT_TRUE(store::testing::OpenStore(path)->Load(1));
}

// korvant with args, its standard streams on /dev/null, not waited for.
pid_t StartKorvant(const std::vector<std::string>& args) {
  std::vector<char*> argv{const_cast<char*>(KORVANT_PATH)};
  for (const std::string& arg : args) argv.push_back(const_cast<char*>(arg.c_str()));
  argv.push_back(nullptr);
  const pid_t child = ::fork();
  if (child == 0) {
    const int devNull = ::open("/dev/null", O_RDWR);
    for (int fd : {STDIN_FILENO, STDOUT_FILENO, STDERR_FILENO}) ::dup2(devNull, fd);
    ::execv(KORVANT_PATH, argv.data());
    _exit(127);
  }
  return child;
}

// The names of the files made in the watched folder since the last look, in
// the order they were made; empty when the wait for one ran out (a bound
// against a hang, not a pace). One read may hold several events when the
// test was slow to look.
std::vector<std::string> FilesMade(int watch) {
  pollfd ready{watch, POLLIN, 0};
  if (::poll(&ready, 1, 30000) != 1) return {};
  alignas(inotify_event) char events[4096];
  const ssize_t length = ::read(watch, events, sizeof events);
  std::vector<std::string> names;
  for (ssize_t at = 0; at < length;) {
    const auto* event = reinterpret_cast<const inotify_event*>(events + at);
    if (event->len > 0) names.emplace_back(event->name);
    at += static_cast<ssize_t>(sizeof(inotify_event) + event->len);
  }
  return names;
}

// Ctrl-C, SIGTERM or SIGHUP while export -o writes: the temporary file goes,
// the file named keeps what it held, and the program ends by the signal.
TEST_F(StoreCommandsProgramTest, ASignalDuringExportLeavesNoTemporaryFile) {
  SaveRaces(path, 5000);
  const std::string cards = folder.File("cards");
  std::filesystem::create_directory(cards);
  const std::string target = cards + "/card.csv";
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    store::testing::WriteFile(target, "old content");
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(::inotify_add_watch(watch, cards.c_str(), IN_CREATE), 0);
    const pid_t child = StartKorvant({"--store", path, "export", "--all", "-o", target});
    const std::vector<std::string> madeFiles = FilesMade(watch);
    const std::string made = madeFiles.empty() ? "" : madeFiles.front();
    ::kill(child, signal);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(watch);
    EXPECT_EQ(made.rfind("card.csv.tmp-", 0), 0u) << made;
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal << ": " << status;
    EXPECT_EQ(store::testing::FileBytes(target), "old content") << signal;
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(cards), {}), 1) << signal;
  }
}

// Waits until `count` files whose names end in `suffix` have been made in
// the watched folder; false when a wait for the next ran out.
bool AwaitFilesMade(int watch, std::string_view suffix, int count) {
  while (count > 0) {
    const std::vector<std::string> made = FilesMade(watch);
    if (made.empty()) return false;
    for (const std::string& name : made) count -= name.ends_with(suffix) ? 1 : 0;
  }
  return true;
}

// Ctrl-C, SIGTERM or SIGHUP while import makes a new store, its transaction
// under way: neither the store nor a file SQLite keeps beside it is left.
TEST_F(StoreCommandsProgramTest, ASignalDuringAnImportIntoANewStoreLeavesNoFile) {
  SaveRaces(path, 5000);
  const std::string card = folder.File("card.csv");
  ASSERT_EQ(Korvant({"--store", path, "export", "--all", "-o", card}, "").status, 0);
  const std::string made = folder.File("made");
  std::filesystem::create_directory(made);
  for (const int signal : {SIGINT, SIGTERM, SIGHUP}) {
    const int watch = ::inotify_init1(IN_CLOEXEC);
    ASSERT_GE(::inotify_add_watch(watch, made.c_str(), IN_CREATE), 0);
    const pid_t child = StartKorvant({"--store", made + "/races.sqlite3", "import", card});
    // The store's mark, its tables, then the import: the third journal.
    EXPECT_TRUE(AwaitFilesMade(watch, "-journal", 3)) << signal;
    ::kill(child, signal);
    int status = 0;
    ::waitpid(child, &status, 0);
    ::close(watch);
    EXPECT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == signal) << signal << ": " << status;
    std::vector<std::string> left;
    for (const auto& entry : std::filesystem::directory_iterator(made)) {
      left.push_back(entry.path().filename().string());
    }
    EXPECT_EQ(left, std::vector<std::string>{}) << signal;
  }
}

}  // namespace
}  // namespace korvant::commands
