// The real program keeping its race in a store of the test's own: what a
// killed, hung-up or parallel run leaves there, what `open` brings back, and a
// store that cannot be used.

#include <signal.h>

#include <chrono>
#include <memory>
#include <random>
#include <string>
#include <vector>

#include "e2e/korvant_session.h"
#include "store/race_store.h"

namespace korvant::e2e {
namespace {

constexpr CursorPosition kTrackField{4, 30};
constexpr CursorPosition kRaceNumberField{4, 60};
constexpr CursorPosition kHorseCountField{4, 77};

// korvant with its store at `store`, run from `folder`.
TmuxOptions WithStore(const ScratchFolder& folder, const std::filesystem::path& store,
                      const std::string& extra = "") {
  TmuxOptions options = Korvant(folder.path(), extra);
  options.env.emplace_back("KORVANT_STORE", store.string());
  return options;
}

std::filesystem::path StoreIn(const ScratchFolder& folder) {
  return folder.path() / "races.sqlite3";
}

::testing::AssertionResult CursorAt(TmuxSession& tmux, CursorPosition where) {
  return tmux.WaitFor(
      [&](const std::string&) { return tmux.Cursor() == where; },
      "the cursor at " + std::to_string(where.row) + ", " + std::to_string(where.col));
}

::testing::AssertionResult CellsShow(TmuxSession& tmux, int row, int col, const std::string& text) {
  return tmux.WaitFor(
      [&](const std::string&) {
        return Cells(tmux, row, col, static_cast<int>(text.size())) == text;
      },
      "\"" + text + "\" at row " + std::to_string(row) + ", column " + std::to_string(col));
}

// Everything the pane showed, long lines joined.
std::string Ended(TmuxSession& tmux) {
  return tmux.Tmux({"capture-pane", "-p", "-J", "-S", "-", "-t", "korvant"});
}

void OpenRaceForm(TmuxSession& tmux) {
  ASSERT_TRUE(tmux.WaitFor(kPressAnyKey));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Race entry"));
  ASSERT_TRUE(CursorAt(tmux, {4, 8}));
}

// The date and the track, each left, so both are kept.
void TypeDateAndTrack(TmuxSession& tmux, const std::string& track) {
  ASSERT_NO_FATAL_FAILURE(OpenRaceForm(tmux));
  tmux.SendText("061491");
  ASSERT_TRUE(CursorAt(tmux, kTrackField));
  tmux.SendText(track);
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(CursorAt(tmux, kRaceNumberField));
}

// `korvant open RACE` on the store: the race form comes without the logo.
void ExpectOpenShows(const std::filesystem::path& store, const std::string& race,
                     const std::string& date, const std::string& track) {
  ScratchFolder folder;
  TmuxSession tmux(WithStore(folder, store, "open " + race));
  ASSERT_TRUE(tmux.WaitFor("Race entry"));
  EXPECT_TRUE(CellsShow(tmux, 4, 8, date));
  EXPECT_TRUE(CellsShow(tmux, 4, 30, track));
  EXPECT_EQ(tmux.Screen().find(kPressAnyKey), std::string::npos);
}

TEST(SavingE2e, AKillRightAfterAFieldIsLeftLosesNothingOfIt) {
  ScratchFolder folder;
  {
    TmuxSession tmux(WithStore(folder, StoreIn(folder)));
    ASSERT_NO_FATAL_FAILURE(TypeDateAndTrack(tmux, "Santa Anita Park"));
    tmux.Signal(SIGKILL);
    ASSERT_TRUE(tmux.WaitForExit(128 + SIGKILL));
  }
  ExpectOpenShows(StoreIn(folder), "last", "06/14/91", "Santa Anita Park    ");
}

TEST(SavingE2e, AKillAfterTheFormRefusedAValueLeavesTheValueBefore) {
  ScratchFolder folder;
  {
    TmuxSession tmux(WithStore(folder, StoreIn(folder)));
    ASSERT_NO_FATAL_FAILURE(TypeDateAndTrack(tmux, "Belmont"));
    tmux.SendText("07");
    ASSERT_TRUE(CursorAt(tmux, kHorseCountField));
    tmux.SendText("2");
    tmux.SendKeys({"Enter"});
    ASSERT_TRUE(CursorAt(tmux, {9, 5}));
    tmux.SendKeys({"BTab"});
    ASSERT_TRUE(CursorAt(tmux, kHorseCountField));
    tmux.SendText("14");
    ASSERT_TRUE(tmux.WaitFor("The number of horses must be from 1 to 13"));
    tmux.Signal(SIGKILL);
    ASSERT_TRUE(tmux.WaitForExit(128 + SIGKILL));
  }
  ScratchFolder again;
  TmuxSession tmux(WithStore(again, StoreIn(folder), "open last"));
  ASSERT_TRUE(tmux.WaitFor("Race entry"));
  EXPECT_TRUE(CellsShow(tmux, 4, 30, "Belmont"));
  EXPECT_TRUE(CellsShow(tmux, 4, 77, " 2"));
}

// A hang-up while a field is being typed keeps what the field holds when its
// own check takes it, and the value it had before when not.
struct MidFieldCase {
  const char* name;
  const char* typed;  // into the field after the date and the track were left
  bool backToDate;    // the typing goes into the date instead of the race number
  int cursorCol;      // where the cursor stands once it is typed
  const char* date;   // what open then shows
  const char* raceNumber;
};

const MidFieldCase kMidFieldCases[] = {
    {"RaceNumberAccepted", "7", false, 61, "06/14/91", "7 "},
    {"DateAccepted", "0715", true, 14, "07/15/91", "  "},
    {"DateRefusedKeepsTheOldDate", "13", true, 11, "06/14/91", "  "},
};

class HangUpMidField : public ::testing::TestWithParam<MidFieldCase> {};

TEST_P(HangUpMidField, KeepsTheFieldAsTypedOnlyWhenItsCheckTakesIt) {
  const MidFieldCase& c = GetParam();
  ScratchFolder folder;
  {
    TmuxSession tmux(WithStore(folder, StoreIn(folder)));
    ASSERT_NO_FATAL_FAILURE(TypeDateAndTrack(tmux, "Aqueduct"));
    if (c.backToDate) {
      tmux.SendKeys({"BTab", "BTab"});
      ASSERT_TRUE(CursorAt(tmux, {4, 8}));
    }
    tmux.SendText(c.typed);
    ASSERT_TRUE(CursorAt(tmux, {4, c.cursorCol}));
    tmux.Signal(SIGHUP);
    ASSERT_TRUE(tmux.WaitForExit(128 + SIGHUP));
  }
  ScratchFolder again;
  TmuxSession tmux(WithStore(again, StoreIn(folder), "open last"));
  ASSERT_TRUE(tmux.WaitFor("Race entry"));
  EXPECT_TRUE(CellsShow(tmux, 4, 8, c.date));
  EXPECT_TRUE(CellsShow(tmux, 4, 30, "Aqueduct"));
  EXPECT_TRUE(CellsShow(tmux, 4, 60, c.raceNumber));
}

INSTANTIATE_TEST_SUITE_P(Cases, HangUpMidField, ::testing::ValuesIn(kMidFieldCases),
                         [](const auto& info) { return std::string(info.param.name); });

// Leaves a form whose horse count is 0 with Esc, Esc and answers no.
void FinishAtOnce(TmuxSession& tmux) {
  ASSERT_NO_FATAL_FAILURE(FinishWithoutPrinting(tmux));
}

TEST(SavingE2e, TwoProgramsTypingAtOnceInOneStoreKeepBothRaces) {
  ScratchFolder folder;
  ScratchFolder otherFolder;
  TmuxSession first(WithStore(folder, StoreIn(folder)));
  TmuxSession second(WithStore(otherFolder, StoreIn(folder)));
  ASSERT_NO_FATAL_FAILURE(OpenRaceForm(first));
  ASSERT_NO_FATAL_FAILURE(OpenRaceForm(second));
  // Field by field in turn, so that the two programs' saves interleave.
  first.SendText("061491");
  second.SendText("071591");
  ASSERT_TRUE(CursorAt(first, kTrackField));
  ASSERT_TRUE(CursorAt(second, kTrackField));
  first.SendText("Belmont");
  second.SendText("Hialeah");
  first.SendKeys({"Enter"});
  second.SendKeys({"Enter"});
  ASSERT_TRUE(CursorAt(first, kRaceNumberField));
  ASSERT_TRUE(CursorAt(second, kRaceNumberField));
  ASSERT_NO_FATAL_FAILURE(FinishAtOnce(first));
  ASSERT_NO_FATAL_FAILURE(FinishAtOnce(second));
  EXPECT_TRUE(first.WaitForExit(0));
  EXPECT_TRUE(second.WaitForExit(0));
  const std::string a = Ended(first);
  const std::string b = Ended(second);
  const bool firstIsOne = a.find("Race saved as 1 (korvant open 1)") != std::string::npos;
  EXPECT_NE(a.find(firstIsOne ? "Race saved as 1 (" : "Race saved as 2 ("), std::string::npos) << a;
  EXPECT_NE(b.find(firstIsOne ? "Race saved as 2 (" : "Race saved as 1 ("), std::string::npos) << b;
  ExpectOpenShows(StoreIn(folder), firstIsOne ? "1" : "2", "06/14/91", "Belmont");
  ExpectOpenShows(StoreIn(folder), firstIsOne ? "2" : "1", "07/15/91", "Hialeah");
}

TEST(SavingE2e, OpenGoesOnWithARaceSavedWhileTypedAndSavesItUnderItsId) {
  ScratchFolder folder;
  // Quotes and a percent sign go into the store and come back unchanged.
  const std::string name = "O'Brien \"Ace\" 9%";
  {
    TmuxSession tmux(WithStore(folder, StoreIn(folder)));
    ASSERT_NO_FATAL_FAILURE(TypeDateAndTrack(tmux, "Santa Anita Park"));
    tmux.SendText("07");
    ASSERT_TRUE(CursorAt(tmux, kHorseCountField));
    tmux.SendText("1");
    tmux.SendKeys({"Enter"});
    tmux.SendText(name);
    tmux.SendKeys({"Enter"});
    ASSERT_TRUE(tmux.WaitFor(name));
    ASSERT_TRUE(tmux.WaitFor([&](const std::string&) { return tmux.Cursor().row != 9; },
                             "the cursor past the first name"));
    tmux.SendKeys({"C-c"});
    ASSERT_TRUE(tmux.WaitForExit(130));
  }
  ScratchFolder again;
  TmuxSession tmux(WithStore(again, StoreIn(folder), "open 1"));
  ASSERT_TRUE(tmux.WaitFor("Race entry"));
  ASSERT_TRUE(tmux.WaitFor(name));
  EXPECT_TRUE(CellsShow(tmux, 4, 60, "07"));
  EXPECT_TRUE(CellsShow(tmux, 4, 77, " 1"));
  // The form is done as it stands: ranked and saved as race 1 again.
  tmux.SendKeys({"NPage"});
  ASSERT_TRUE(tmux.WaitFor("Results"));
  ASSERT_NO_FATAL_FAILURE(PassTheRankingWithoutPrinting(tmux));
  ASSERT_TRUE(tmux.WaitForExit(0));
  EXPECT_NE(Ended(tmux).find("Race saved as 1 (korvant open 1)"), std::string::npos);
}

TEST(SavingE2e, ARaceDeletedWhileOpenIsSavedAsANewRaceAndTheEndSaysSo) {
  ScratchFolder folder;
  {
    TmuxSession tmux(WithStore(folder, StoreIn(folder)));
    ASSERT_NO_FATAL_FAILURE(TypeDateAndTrack(tmux, "Belmont"));
    ASSERT_NO_FATAL_FAILURE(FinishAtOnce(tmux));
    ASSERT_TRUE(tmux.WaitForExit(0));
  }
  ScratchFolder again;
  TmuxSession tmux(WithStore(again, StoreIn(folder), "open 1"));
  ASSERT_TRUE(tmux.WaitFor("Race entry"));
  ASSERT_TRUE(CellsShow(tmux, 4, 30, "Belmont"));
  {
    ScratchFolder other;
    TmuxSession remove(WithStore(other, StoreIn(folder), "delete 1"));
    ASSERT_TRUE(remove.WaitForExit(0));
  }
  ASSERT_NO_FATAL_FAILURE(FinishAtOnce(tmux));
  ASSERT_TRUE(tmux.WaitForExit(0));
  EXPECT_NE(
      Ended(tmux).find("Race saved as 2 (korvant open 2), a new race: 1 was deleted elsewhere"),
      std::string::npos)
      << Ended(tmux);
  ExpectOpenShows(StoreIn(folder), "2", "06/14/91", "Belmont");
}

TEST(SavingE2e, OpenOfARaceNotInTheStoreOrWithoutATerminalSaysWhy) {
  ScratchFolder folder;
  const std::filesystem::path missing = folder.path() / "none" / "races.sqlite3";
  {
    TmuxSession tmux(WithStore(folder, StoreIn(folder)));
    ASSERT_NO_FATAL_FAILURE(TypeDateAndTrack(tmux, "Belmont"));
    ASSERT_NO_FATAL_FAILURE(FinishAtOnce(tmux));
    ASSERT_TRUE(tmux.WaitForExit(0));
  }
  const struct {
    std::filesystem::path store;
    const char* args;
    int status;
    const char* line;
  } cases[] = {
      {StoreIn(folder), "2", 1, "korvant: no saved race 2"},
      {StoreIn(folder), "1000", 1, "korvant: no saved race 1000"},
      {missing, "last", 1, "korvant: no saved race, so no last one"},
      {missing, "1", 1, "korvant: no saved race 1"},
      // A saved race, but open needs a terminal as a new run does.
      {StoreIn(folder), "1 </dev/null", 2, "korvant: standard input is not a terminal"},
  };
  for (const auto& c : cases) {
    ScratchFolder again;
    TmuxSession tmux(WithStore(again, c.store, std::string("open ") + c.args));
    ASSERT_TRUE(tmux.WaitForExit(c.status)) << c.args;
    EXPECT_NE(Ended(tmux).find(c.line), std::string::npos) << Ended(tmux);
  }
  EXPECT_FALSE(std::filesystem::exists(missing.parent_path()));  // open creates nothing
}

// Ctrl-C, SIGTERM: the race is kept, the closing line says where (or why
// not, when another program holds the store's lock to the end), and the
// program ends with the signal's status.
struct SignalEnd {
  const char* name;
  int signal;  // SIGINT comes as Ctrl-C typed into the window
  bool storeLocked;
  const char* line;
};

void PrintTo(const SignalEnd& c, std::ostream* out) {
  *out << c.name;
}

class EndedBySignal : public ::testing::TestWithParam<SignalEnd> {};

TEST_P(EndedBySignal, SaysWhatBecameOfTheRace) {
  const SignalEnd& c = GetParam();
  ScratchFolder folder;
  std::unique_ptr<store::RaceStore> other;
  if (c.storeLocked) {
    other = store::RaceStore::Open(StoreIn(folder).string(), store::RaceStore::Mode::kCreate,
                                   std::chrono::seconds(1));
    other->Begin();  // holds the write lock until the end
  }
  TmuxSession tmux(WithStore(folder, StoreIn(folder)));
  ASSERT_NO_FATAL_FAILURE(TypeDateAndTrack(tmux, "Belmont"));
  if (c.signal == SIGINT) {
    tmux.SendKeys({"C-c"});
  } else {
    tmux.Signal(c.signal);
  }
  ASSERT_TRUE(tmux.WaitForExit(128 + c.signal));
  const std::string end = Ended(tmux);
  EXPECT_NE(end.find(c.line), std::string::npos) << end;
  if (other) other->Rollback();
}

INSTANTIATE_TEST_SUITE_P(
    Cases, EndedBySignal,
    ::testing::Values(SignalEnd{"CtrlC", SIGINT, false, "Race saved as 1 (korvant open 1)"},
                      SignalEnd{"Sigterm", SIGTERM, false, "Race saved as 1 (korvant open 1)"},
                      SignalEnd{"SigtermWhileLocked", SIGTERM, true,
                                "the store stayed locked by another program"}),
    [](const auto& info) { return std::string(info.param.name); });

// --- A store that cannot be used --------------------------------------------

std::string RandomBytes() {
  std::mt19937 generator(20261223);
  std::string bytes(4096, '\0');
  for (char& byte : bytes) byte = static_cast<char>(generator() & 0xFF);
  return bytes;
}

struct BadStore {
  const char* name;
  bool folder;  // the store's path is a folder; else a file of these bytes
  std::string bytes;
  const char* why;  // part of the closing line
};

class UnusableStore : public ::testing::TestWithParam<BadStore> {};

TEST_P(UnusableStore, TheRunGoesOnAndTheEndSaysWhyWithStatusOne) {
  const BadStore& bad = GetParam();
  ScratchFolder folder;
  const std::filesystem::path store = folder.path() / "store";
  if (bad.folder) {
    std::filesystem::create_directory(store);
  } else {
    std::ofstream(store, std::ios::binary) << bad.bytes;
  }
  TmuxSession tmux(WithStore(folder, store));
  ASSERT_NO_FATAL_FAILURE(TypeDateAndTrack(tmux, "Belmont"));
  ASSERT_NO_FATAL_FAILURE(FinishAtOnce(tmux));
  ASSERT_TRUE(tmux.WaitForExit(1));
  const std::string end = Ended(tmux);
  EXPECT_NE(end.find("Race not saved:"), std::string::npos) << end;
  EXPECT_NE(end.find(bad.why), std::string::npos) << end;
  if (bad.folder) {
    EXPECT_TRUE(std::filesystem::is_empty(store));
  } else {
    EXPECT_EQ(FileBytes(store), bad.bytes);
  }
  EXPECT_FALSE(std::filesystem::exists(store.string() + "-wal"));
}

INSTANTIATE_TEST_SUITE_P(Cases, UnusableStore,
                         ::testing::Values(BadStore{"Folder", true, "", "folder"},
                                           BadStore{"TextFile", false, "my notes on the races\n",
                                                    "not"},
                                           BadStore{"RandomBytes", false, RandomBytes(), "not"}),
                         [](const auto& info) { return std::string(info.param.name); });

// --no-store keeps nothing and says nothing; --store wins over KORVANT_STORE.
TEST(SavingE2e, TheStoreOptionsChooseWhereTheRaceGoes) {
  const struct {
    const char* option;
    bool keptInOption;  // the race is in the option's store
    const char* closing;
  } cases[] = {
      {"--no-store", false, ""},
      {"--store", true, "Race saved as 1 (korvant open 1)"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.option);
    ScratchFolder folder;
    const std::filesystem::path optionStore = folder.path() / "other" / "races.sqlite3";
    const std::string args =
        c.keptInOption ? std::string(c.option) + " " + ShellQuote(optionStore.string()) : c.option;
    TmuxSession tmux(WithStore(folder, StoreIn(folder), args));
    ASSERT_NO_FATAL_FAILURE(TypeDateAndTrack(tmux, "Belmont"));
    ASSERT_NO_FATAL_FAILURE(FinishAtOnce(tmux));
    ASSERT_TRUE(tmux.WaitForExit(0));
    const std::string end = Ended(tmux);
    if (c.keptInOption) {
      EXPECT_NE(end.find(c.closing), std::string::npos) << end;
    } else {
      EXPECT_EQ(end.find("saved"), std::string::npos) << end;
    }
    EXPECT_EQ(std::filesystem::exists(optionStore), c.keptInOption);
    EXPECT_FALSE(std::filesystem::exists(StoreIn(folder)));
  }
}

}  // namespace
}  // namespace korvant::e2e
