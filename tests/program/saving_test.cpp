// The race kept while it is typed, on the headless console with a real store
// in a temporary folder: when a save happens, what it holds, and what a busy,
// changed or unusable store does to the run.

#include <gtest/gtest.h>
#include <signal.h>

#include <chrono>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "console/exit_request.h"
#include "program/program_fixture.h"
#include "program/race_forms.h"
#include "race/printout.h"
#include "race/race_fixtures.h"
#include "store/store_keeper.h"
#include "support/temp_folder.h"

namespace korvant::race {
namespace {

using namespace std::chrono_literals;
using store::RaceState;
using store::RaceStore;
using store::SavedRace;

// Types `script` into the keyboard: "{Name}" is a named key, any other
// character is typed as it stands.
void Type(console::ScriptedKeyboard& keys, std::string_view script) {
  while (!script.empty()) {
    if (script.front() == '{') {
      const size_t close = script.find('}');
      keys.AddNamed(script.substr(1, close - 1));
      script.remove_prefix(close + 1);
    } else {
      keys.Add(std::string(1, script.front()));
      script.remove_prefix(1);
    }
  }
}

// The whole program with its keeper on a store in a folder of its own.
struct SavingRun {
  test_support::TempFolder folder;
  std::string path = folder / "races.sqlite3";
  console::HeadlessConsole hc;
  console::ScreenDriver driver{hc.screen, true};
  console::ConsoleDevice device{driver};
  std::unique_ptr<store::StoreKeeper> keeper = std::make_unique<store::StoreKeeper>(path);
  std::unique_ptr<RaceProgram> program = MakeProgram();

  std::unique_ptr<RaceProgram> MakeProgram() {
    return std::make_unique<RaceProgram>(hc.console, device, keeper.get());
  }
  // Continues saved race `id` as `korvant open [--weights]` does.
  void Open(store::RaceId id, const FactorWeights& weights = kFixedWeights) {
    auto races = RaceStore::Open(path, RaceStore::Mode::kExisting, store::kFormBusyTimeout);
    const SavedRace race = *races->Load(id);
    keeper = std::make_unique<store::StoreKeeper>(std::move(races), race, path);
    program = MakeProgram();
    program->StartFrom(race.card, store::RankedWith(race, weights));
    program->RankWith(weights, race.run.ScratchedRows());
  }
  // What the store holds now, read through a handle of its own.
  std::optional<SavedRace> Kept(store::RaceId id = 1) const {
    if (!std::filesystem::exists(path)) return std::nullopt;
    return RaceStore::Open(path, RaceStore::Mode::kExisting, 1s)->Load(id);
  }
  std::unique_ptr<RaceStore> OtherHandle() const {
    return RaceStore::Open(path, RaceStore::Mode::kCreate, 1s);
  }
};

// What the store holds at the moment the program waits for the next key.
struct Step {
  const char* keys;
  std::int64_t revision;  // 0: no race in the store yet
  const char* date;
  const char* track;
  const char* raceNumber;
  float horseCount;
  RaceState state;
};

constexpr RaceState kTyping = RaceState::kTyping;
constexpr RaceState kRanked = RaceState::kRanked;

const Step kSteps[] = {
    {"{Enter}", 0, "", "", "", 0, kTyping},  // the logo: nothing typed yet
    {"061491", 1, "06/14/91", "", "", 0, kTyping},
    {"Santa{Enter}", 2, "06/14/91", "Santa", "", 0, kTyping},
    {"{Shift-Tab}", 2, "06/14/91", "Santa", "", 0, kTyping},  // no value changed
    {"{Tab}", 2, "06/14/91", "Santa", "", 0, kTyping},        // nor here
    {"7{Enter}", 3, "06/14/91", "Santa", "7", 0, kTyping},
    {"{PgDn}", 3, "06/14/91", "Santa", "7", 0, kTyping},  // stopped at the horse count
    {"2{Enter}", 4, "06/14/91", "Santa", "7", 2, kTyping},
    {"{PgDn}", 4, "06/14/91", "Santa", "7", 2, kTyping},  // left unchanged: no new save
    {" ", 5, "06/14/91", "Santa", "7", 2, kRanked},       // the first question waits
};

void ExpectKept(const std::optional<SavedRace>& kept, const Step& step) {
  SCOPED_TRACE(std::string("after ") + step.keys);
  ASSERT_EQ(kept.has_value(), step.revision != 0);
  if (!kept) return;
  EXPECT_EQ(kept->revision, step.revision);
  EXPECT_EQ(kept->card.RaceDate, step.date);
  EXPECT_EQ(kept->card.TrackName, step.track);
  EXPECT_EQ(kept->card.RaceNumber, step.raceNumber);
  EXPECT_EQ(kept->card.HorseCount, step.horseCount);
  EXPECT_EQ(kept->state, step.state);
}

TEST(Saving, EachChangedFieldIsInTheStoreBeforeTheNextKeyIsRead) {
  SavingRun run;
  size_t next = 0;
  run.hc.keyboard.onEmpty = [&] {
    if (next > 0) ExpectKept(run.Kept(), kSteps[next - 1]);
    Type(run.hc.keyboard, next < std::size(kSteps) ? kSteps[next].keys : "n{Enter}");
    ++next;
  };
  run.program->Run();
  EXPECT_EQ(next, std::size(kSteps) + 1);
  EXPECT_EQ(run.Kept()->revision, 5);  // the answers change nothing
  run.keeper->Finish();
  EXPECT_EQ(run.keeper->ClosingLine(), "Race saved as 1 (korvant open 1)");
  EXPECT_FALSE(run.keeper->Failed());
}

TEST(Saving, ARunLeftAtOnceKeepsNothingAndCreatesNoStore) {
  SavingRun run;
  Type(run.hc.keyboard, "{Enter}{Esc}{Esc}{Enter}{Enter}");
  run.program->Run();
  run.keeper->Finish();
  EXPECT_FALSE(std::filesystem::exists(run.path));
  EXPECT_EQ(run.keeper->ClosingLine(), "");
  EXPECT_FALSE(run.keeper->Failed());
}

TEST(Saving, ARankedRaceKeepsItsCardAsTypedAndTheRankingShown) {
  SavingRun run;
  Type(run.hc.keyboard, "{Enter}");
  fixtures::TypeRace(run.hc.keyboard, "122588", "aqueduct", "7", fixtures::WorkedExample());
  Type(run.hc.keyboard, "{PgDn} n{Enter}");
  run.program->Run();
  const auto kept = run.Kept();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->state, RaceState::kRanked);
  EXPECT_EQ(kept->card.TrackName, "Aqueduct");
  EXPECT_EQ(kept->card.HorseCount, 3);
  EXPECT_EQ(kept->card.HorseNames[3], "Charlie");
  EXPECT_EQ(kept->card.Ratings[1][1], 8);  // as typed, not normalised
  EXPECT_EQ(kept->card.Ratings[3][8], 8);
  const Handicap& result = run.program->Result();
  ASSERT_TRUE(kept->ranking);
  const store::SavedRanking& ranking = *kept->ranking;
  ASSERT_EQ(ranking.scores.size(), 3u);
  for (int row = 1; row <= 3; ++row) {
    EXPECT_EQ(ranking.scores[static_cast<size_t>(row - 1)], result.Scores[row]) << row;
  }
  ASSERT_EQ(ranking.order.size(), static_cast<size_t>(ShownCount(result)));
  EXPECT_EQ(ranking.order, (std::vector<int>{1, 2, 3}));
  EXPECT_EQ(ranking.scores[0], 100.0f);
  EXPECT_EQ(ranking.weights, (std::vector<float>{10, 10, 10, 9, 9, 8, 8, 7}));  // as given
}

// --- Signals: the field being typed ----------------------------------------

struct SignalCase {
  const char* name;
  const char* keys;  // typed before the signal comes
  const char* date;  // what the store then holds
  const char* track;
};

const SignalCase kSignalCases[] = {
    {"TrackAsTyped", "{Enter}061491Sant", "06/14/91", "Sant"},
    {"DateAsTyped", "{Enter}061491Belmont{Shift-Tab}0715", "07/15/91", "Belmont"},
    {"RefusedDateKeepsTheLastSaved", "{Enter}061491Belmont{Shift-Tab}13", "06/14/91", "Belmont"},
    // A refused character's message stands when the signal comes.
    {"DateBeforeARefusedCharacter", "{Enter}061491Belmont{Shift-Tab}07x", "07/14/91", "Belmont"},
};

class SignalMidField : public ::testing::TestWithParam<SignalCase> {};

TEST_P(SignalMidField, KeepsTheFieldWhenItsOwnCheckTakesIt) {
  const SignalCase& c = GetParam();
  SavingRun run;
  Type(run.hc.keyboard, c.keys);
  run.hc.keyboard.onEmpty = [] { throw console::ExitRequest{SIGHUP}; };
  try {
    run.program->Run();
    FAIL() << "the run ended without the signal";
  } catch (const console::ExitRequest& request) {
    EXPECT_EQ(request.signal, SIGHUP);
    run.program->KeepOnExit();
  }
  run.keeper->Finish();
  const auto kept = run.Kept();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->card.RaceDate, c.date);
  EXPECT_EQ(kept->card.TrackName, c.track);
  EXPECT_EQ(kept->state, RaceState::kTyping);
}

INSTANTIATE_TEST_SUITE_P(Cases, SignalMidField, ::testing::ValuesIn(kSignalCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Values the form refuses --------------------------------------------------

// Typed after the date 06/14/91, the track Santa, race 7 and two horses were
// left: the cursor is in the first name.
struct RefusedCase {
  const char* name;
  const char* keys;
  const char* date;  // what the store holds at the next key wait, and after a hang-up
  float horseCount;
};

const RefusedCase kRefusedCases[] = {
    {"HorseCountFourteen", "{Shift-Tab}14", "06/14/91", 2},
    {"HorseCountNinetyNine", "{Shift-Tab}99", "06/14/91", 2},
    {"HorseCountMinusFive", "{Shift-Tab}-5", "06/14/91", 2},
    {"HorseCountZero", "{Shift-Tab}0{Enter}", "06/14/91", 2},  // the required-field check
    {"DateOfNoCalendar", "{Shift-Tab}{Shift-Tab}{Shift-Tab}{Shift-Tab}133291", "06/14/91", 2},
    // Typed on after the message: still refused, still not kept.
    {"RefusedTwice", "{Shift-Tab}1415", "06/14/91", 2},
    // Put right: kept as soon as the field is left with it.
    {"PutRight", "{Shift-Tab}143{Enter}", "06/14/91", 3},
    // Left unchecked on purpose: kept as the form holds it.
    {"LeftWithF1", "{Shift-Tab}14{F1}", "06/14/91", 14},
    {"DateLeftWithF1", "{Shift-Tab}{Shift-Tab}{Shift-Tab}{Shift-Tab}133291{F1}", "13/32/91", 2},
    // Asked whether to leave the form with it: not yet.
    {"EscOnce", "{Shift-Tab}14{Esc}", "06/14/91", 2},
    {"FormLeftWithEscEsc", "{Shift-Tab}14{Esc}{Esc}", "06/14/91", 14},
};

void PrintTo(const RefusedCase& c, std::ostream* out) {
  *out << c.name;
}

class RefusedValue : public ::testing::TestWithParam<RefusedCase> {};

TEST_P(RefusedValue, IsNeverKeptWhileTheUserIsStillOnTheField) {
  const RefusedCase& c = GetParam();
  SavingRun run;
  Type(run.hc.keyboard, "{Enter}061491Santa{Enter}7{Enter}2{Enter}");
  Type(run.hc.keyboard, c.keys);
  const auto expectKept = [&](const char* when) {
    SCOPED_TRACE(when);
    const auto kept = run.Kept();
    ASSERT_TRUE(kept);
    EXPECT_EQ(kept->card.RaceDate, c.date);
    EXPECT_EQ(kept->card.TrackName, "Santa");
    EXPECT_EQ(kept->card.HorseCount, c.horseCount);
  };
  run.hc.keyboard.onEmpty = [&] {
    expectKept("at the next key wait");
    throw console::ExitRequest{SIGHUP};
  };
  EXPECT_THROW(run.program->Run(), console::ExitRequest);
  run.keeper->Finish();
  expectKept("after the hang-up");
}

INSTANTIATE_TEST_SUITE_P(Cases, RefusedValue, ::testing::ValuesIn(kRefusedCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- Another program on the same store ---------------------------------------

TEST(Saving, ABusyStoreDoesNotStopTypingAndTheSaveComesAtTheNextField) {
  SavingRun run;
  auto other = run.OtherHandle();
  other->Begin();  // holds the write lock
  Type(run.hc.keyboard, "{Enter}061491Santa{Enter}");
  int waits = 0;
  run.hc.keyboard.onEmpty = [&] {
    ++waits;
    if (waits == 1) {
      EXPECT_FALSE(run.Kept());  // both saves found the store locked
      other->Rollback();
      Type(run.hc.keyboard, "7{Enter}");
    } else if (waits == 2) {
      const auto kept = run.Kept();
      ASSERT_TRUE(kept);
      EXPECT_EQ(kept->card.RaceDate, "06/14/91");
      EXPECT_EQ(kept->card.TrackName, "Santa");
      EXPECT_EQ(kept->card.RaceNumber, "7");
      Type(run.hc.keyboard, "{Esc}{Esc}{Enter}{Enter}");
    }
  };
  run.program->Run();
  EXPECT_EQ(waits, 2);
  run.keeper->Finish();
  EXPECT_EQ(run.keeper->ClosingLine(), "Race saved as 1 (korvant open 1)");
}

TEST(Saving, AStoreLockedToTheEndLeavesTheRaceUnsavedAndSaysSo) {
  SavingRun run;
  auto other = run.OtherHandle();
  other->Begin();
  Type(run.hc.keyboard, "{Enter}061491Santa{Enter}{Esc}{Esc}{Enter}{Enter}");
  run.program->Run();
  run.keeper->Finish();
  EXPECT_TRUE(run.keeper->Failed());
  EXPECT_EQ(run.keeper->ClosingLine().rfind("Race not saved: ", 0), 0u)
      << run.keeper->ClosingLine();
  EXPECT_NE(run.keeper->ClosingLine().find("locked"), std::string::npos);
  other->Rollback();
  EXPECT_FALSE(run.Kept());
}

// Another program saves race 1 with another track while the form has it.
void ChangeTrackElsewhere(SavingRun& run) {
  auto other = run.OtherHandle();
  SavedRace changed = *other->Load(1);
  changed.card.TrackName = "Hollywood Park";
  ASSERT_EQ(other->Update(changed), store::SaveOutcome::kSaved);
}

// The opened race's date typed anew, then the form left without a printout.
void EditTheDateAndLeave(SavingRun& run) {
  Type(run.hc.keyboard, "071591{PgDn} n{Enter}");
  run.program->Run();
  run.keeper->Finish();
}

TEST(Saving, ARaceChangedElsewhereWhileOpenIsSavedAsANewRace) {
  SavingRun run;
  {
    SavedRace first;
    first.card = fixtures::SantaAnitaRace();
    run.OtherHandle()->Insert(first);
    ASSERT_EQ(first.id, 1);
  }
  run.Open(1);
  ChangeTrackElsewhere(run);
  EditTheDateAndLeave(run);
  EXPECT_EQ(run.Kept(1)->card.TrackName, "Hollywood Park");  // the other save stays
  const auto copy = run.Kept(2);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->card.TrackName, "Santa Anita Park");
  EXPECT_EQ(copy->card.RaceDate, "07/15/91");
  EXPECT_EQ(copy->state, RaceState::kRanked);
  EXPECT_EQ(run.keeper->ClosingLine(),
            "Race saved as 2 (korvant open 2), a new race: 1 was changed elsewhere");
}

TEST(Saving, AnOpenedRaceLeftUnchangedIsNotSavedAgain) {
  SavingRun run;
  Type(run.hc.keyboard, "{Enter}061491Santa{Enter}{Esc}{Esc}{Enter}{Enter}");
  run.program->Run();  // kept as ranked, revision 3 (date, track, ranking)
  const std::int64_t revision = run.Kept()->revision;
  run.Open(1);
  std::vector<int> formAtKey;
  run.hc.keyboard.onRead = [&](const std::string&) {
    formAtKey.push_back(run.program->Engine().State().FormNo);
  };
  Type(run.hc.keyboard, "{Esc}{Esc}{Enter}{Enter}");
  run.program->Run();
  run.keeper->Finish();
  ASSERT_FALSE(formAtKey.empty());
  EXPECT_EQ(formAtKey.front(), kRaceForm);  // no logo
  EXPECT_EQ(run.program->Card().TrackName, "Santa");
  EXPECT_EQ(run.Kept()->revision, revision);
  EXPECT_EQ(run.keeper->ClosingLine(), "Race saved as 1 (korvant open 1)");
}

// --- Results, scratches and other weights through open ----------------------

// Saved race 1: the Santa Anita race, ranked with the fixed weights, its
// second horse scratched and the first the winner; `beforeScratch` when it
// was ranked before the horse was scratched.
// Rows 1 and 3 first and second, row 2 scratched.
race::RaceRun KnownRun() {
  race::RaceRun known = race::RunInOrder({1, 3}, 5.6);
  known.SetScratched(2, true);
  return known;
}

void SaveRunRace(SavingRun& run, bool beforeScratch = false) {
  SavedRace race;
  race.card = fixtures::SantaAnitaRace();
  race.state = RaceState::kRanked;
  race.run = KnownRun();
  race.ranking = store::SavedRanking{{32.6f, 0, 100}, {3, 1}, {10, 10, 10, 9, 9, 8, 8, 7}};
  if (beforeScratch) race.ranking->order = {2, 3, 1};
  run.OtherHandle()->Insert(race);
}

TEST(Saving, AnOpenedRaceKeepsItsResultAndScratchesThroughAnEdit) {
  SavingRun run;
  SaveRunRace(run);
  run.Open(1);
  EditTheDateAndLeave(run);
  const auto kept = run.Kept();
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->card.RaceDate, "07/15/91");
  EXPECT_EQ(kept->run, KnownRun());
  EXPECT_TRUE(kept->editedAfterResult);  // the date changed after the result
  EXPECT_EQ(
      run.keeper->ClosingLines(),
      (std::vector<std::string>{"Race saved as 1 (korvant open 1)",
                                "Race 1 was changed after its result: the study leaves it out "
                                "until its result is recorded again (korvant finish 1 ...)"}));
  ASSERT_TRUE(kept->ranking);
  EXPECT_EQ(kept->ranking->order.size(), 2u);  // the scratched horse is not ranked
}

// The copy saved as a new race keeps the result, and with it the mark of a
// card changed after the result, so that the study leaves it out.
TEST(Saving, ARaceChangedAfterItsResultAndElsewhereKeepsTheMarkInItsCopy) {
  SavingRun run;
  SaveRunRace(run);
  run.Open(1);
  ChangeTrackElsewhere(run);
  EditTheDateAndLeave(run);
  const auto copy = run.Kept(2);
  ASSERT_TRUE(copy);
  EXPECT_EQ(copy->card.RaceDate, "07/15/91");
  EXPECT_EQ(copy->run, KnownRun());
  EXPECT_TRUE(copy->editedAfterResult);
  EXPECT_EQ(run.keeper->ClosingLines().size(), 2u);  // the closing line tells the study's rule
}

struct OpenRanking {
  const char* name;
  FactorWeights weights;
  bool savedAgain;  // the saved ranking was made with other weights or horses
  int first;        // the horse row ranked first, worked out by hand
  bool beforeScratch = false;
};

void PrintTo(const OpenRanking& c, std::ostream* out) {
  *out << c.name;
}

class OpenWithWeights : public ::testing::TestWithParam<OpenRanking> {};

// The results come from the ranking with the run's weights and without the
// scratched horse, exactly as RankHorses makes it; the weights, as given, are
// saved with it, and a ranking already saved with them is not saved again.
TEST_P(OpenWithWeights, RanksWithoutTheScratchedHorseAndSavesTheWeights) {
  const OpenRanking& c = GetParam();
  SavingRun run;
  SaveRunRace(run, c.beforeScratch);
  const std::int64_t revision = run.Kept()->revision;
  run.Open(1, c.weights);
  Type(run.hc.keyboard, "{PgDn} n{Enter}");
  run.program->Run();
  run.keeper->Finish();
  RowSet scratched;
  scratched.set(2);
  const Handicap expected = RankHorses(fixtures::SantaAnitaRace(), c.weights, scratched);
  const Handicap& shown = run.program->Result();
  ASSERT_EQ(shown.PositionCount, 2);
  EXPECT_EQ(shown.Ranking[1], c.first);
  for (int k = 1; k <= 2; ++k) EXPECT_EQ(shown.Ranking[k], expected.Ranking[k]) << k;
  for (int row = 1; row <= 3; ++row) EXPECT_EQ(shown.Scores[row], expected.Scores[row]) << row;
  const auto kept = run.Kept();
  EXPECT_EQ(kept->revision, c.savedAgain ? revision + 1 : revision);
  EXPECT_FALSE(kept->editedAfterResult);             // the card is as it was
  EXPECT_EQ(run.keeper->ClosingLines().size(), 1u);  // nothing said of a change
  EXPECT_EQ(kept->run, KnownRun());
  if (!c.savedAgain) return;
  ASSERT_TRUE(kept->ranking);
  EXPECT_EQ(kept->ranking->weights,
            std::vector<float>(c.weights.begin() + 1, c.weights.end()));  // as given
  EXPECT_EQ(kept->ranking->order, (std::vector<int>{expected.Ranking[1], expected.Ranking[2]}));
}

INSTANTIATE_TEST_SUITE_P(
    Weights, OpenWithWeights,
    ::testing::Values(OpenRanking{"Fixed", kFixedWeights, false, 3},
                      // Only the age: Thunder Road Lady's 8 of 14 against
                      // Misty River Queen's 6 puts her first (100 and 75).
                      OpenRanking{"AgeOnly", {0, 0, 0, 0, 0, 0, 0, 0, 2}, true, 1},
                      // 1.5 x 12/18 - 0.5 x 8/14 against 1.5 x 6/18 - 0.5 x 6/14.
                      OpenRanking{"NegativeAmongThem", {0, 3, 0, 0, 0, 0, 0, 0, -1}, true, 1},
                      OpenRanking{"RankedBeforeTheScratch", kFixedWeights, true, 3, true}),
    [](const ::testing::TestParamInfo<OpenRanking>& info) { return std::string(info.param.name); });

// Another program deletes the race, or removes the whole store, while the
// form has it: the form's copy is saved as a new race and the end says so.
struct GoneCase {
  const char* name;
  bool opened;        // the run is `open 1`; else a new race, saved as 1 at its first field
  int waitGone;       // the key wait at which it goes
  bool storeRemoved;  // the files are removed; else `delete 1`
  const char* closing;
  store::RaceId newId;       // where the race then is
  bool onlyTheFile = false;  // its write-ahead log and shared memory stay behind
};

// The key waits of a new race: the date and track left, the race number
// left, the form left, the results shown (and the race ranked), the question
// answered. An opened race, ranked when it was saved, is left unchanged: no
// save comes after the first wait.
const char* const kNewRaceSteps[] = {"{Enter}061491Santa{Enter}", "7{Enter}", "{Esc}{Esc}",
                                     "{Enter}", "{Enter}"};
const char* const kOpenedSteps[] = {"{Esc}{Esc}", "{Enter}{Enter}"};

const GoneCase kGoneCases[] = {
    {"OpenedThenDeleted", true, 1, false,
     "Race saved as 2 (korvant open 2), a new race: 1 was deleted elsewhere", 2},
    {"OpenedThenStoreRemoved", true, 1, true,
     "Race saved as 1 (korvant open 1), a new race: the store holding 1 was removed", 1},
    {"TypedThenDeleted", false, 2, false,
     "Race saved as 2 (korvant open 2), a new race: 1 was deleted elsewhere", 2},
    {"TypedThenStoreRemoved", false, 2, true,
     "Race saved as 1 (korvant open 1), a new race: the store holding 1 was removed", 1},
    // Gone after the last save: found at the end.
    {"DeletedAfterTheLastSave", false, 5, false,
     "Race saved as 2 (korvant open 2), a new race: 1 was deleted elsewhere", 2},
    {"StoreRemovedAfterTheLastSave", false, 5, true,
     "Race saved as 1 (korvant open 1), a new race: the store holding 1 was removed", 1},
    {"OnlyTheStoreFileRemoved", false, 2, true,
     "Race saved as 1 (korvant open 1), a new race: the store holding 1 was removed", 1, true},
};

void PrintTo(const GoneCase& c, std::ostream* out) {
  *out << c.name;
}

class GoneWhileOpen : public ::testing::TestWithParam<GoneCase> {};

TEST_P(GoneWhileOpen, TheRaceIsSavedAsANewRaceAndTheEndSaysSo) {
  const GoneCase& c = GetParam();
  SavingRun run;
  if (c.opened) {
    SaveRunRace(run);
    run.Open(1);
  }
  const auto steps =
      c.opened ? std::vector<const char*>(std::begin(kOpenedSteps), std::end(kOpenedSteps))
               : std::vector<const char*>(std::begin(kNewRaceSteps), std::end(kNewRaceSteps));
  int wait = 0;
  run.hc.keyboard.onEmpty = [&] {
    ++wait;
    if (wait == c.waitGone) {
      ASSERT_TRUE(run.Kept(1));
      if (c.storeRemoved) {
        for (const char* end : {"", "-wal", "-shm"}) {
          if (*end == '\0' || !c.onlyTheFile) std::filesystem::remove(run.path + end);
        }
      } else {
        ASSERT_TRUE(run.OtherHandle()->Delete(1));
      }
    }
    if (wait <= static_cast<int>(steps.size()))
      Type(run.hc.keyboard, steps[static_cast<size_t>(wait - 1)]);
  };
  run.program->Run();
  run.keeper->Finish();
  EXPECT_EQ(run.keeper->ClosingLine(), c.closing);
  EXPECT_FALSE(run.keeper->Failed());
  const auto kept = run.Kept(c.newId);
  ASSERT_TRUE(kept);
  EXPECT_EQ(kept->card.TrackName, c.opened ? "Santa Anita Park" : "Santa");
  EXPECT_EQ(kept->state, RaceState::kRanked);
  if (c.opened) {
    EXPECT_EQ(kept->run, KnownRun());
  }
  if (c.newId != 1) {
    EXPECT_FALSE(run.Kept(1));
  }
}

INSTANTIATE_TEST_SUITE_P(Cases, GoneWhileOpen, ::testing::ValuesIn(kGoneCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- A save that fails for another reason ----------------------------------

// A real store whose saves fail as on a full disk while `full` is set: what
// the keeper sees when SQLite answers SQLITE_FULL.
class FullDiskStore final : public RaceStore {
 public:
  FullDiskStore(std::unique_ptr<RaceStore> store, const bool& full)
      : store_(std::move(store)), full_(full) {}

  void Insert(SavedRace& race) override {
    ThrowIfFull();
    store_->Insert(race);
  }
  store::SaveOutcome Update(SavedRace& race) override {
    ThrowIfFull();
    return store_->Update(race);
  }
  std::optional<SavedRace> Load(store::RaceId id) override { return store_->Load(id); }
  std::optional<store::RaceId> Last() override { return store_->Last(); }
  void ForEachSummary(std::size_t limit,
                      const std::function<void(const store::RaceSummary&)>& visit) override {
    store_->ForEachSummary(limit, visit);
  }
  void ForEachNamedSummary(const std::function<void(const store::RaceSummary&)>& visit) override {
    store_->ForEachNamedSummary(visit);
  }
  void ForEachRace(const std::function<void(const SavedRace&)>& visit) override {
    store_->ForEachRace(visit);
  }
  bool Delete(store::RaceId id) override { return store_->Delete(id); }
  bool AnyRaceRun() override { return store_->AnyRaceRun(); }
  bool AnyRaceBetting() override { return store_->AnyRaceBetting(); }
  std::vector<store::RaceId> FindByKey(const std::string& date, const std::string& track,
                                       const std::string& raceNumber) override {
    return store_->FindByKey(date, track, raceNumber);
  }
  void Begin() override { store_->Begin(); }
  void Commit() override { store_->Commit(); }
  void Rollback() override { store_->Rollback(); }

 private:
  void ThrowIfFull() const {
    if (full_)
      throw store::StoreError("races.sqlite3: saving the race failed (database or disk is full)");
  }
  std::unique_ptr<RaceStore> store_;
  const bool& full_;
};

// The key waits of one run: the date and track, the race number, the horse
// count, the form left and its results shown; then the end.
const char* const kFullDiskSteps[] = {"{Enter}061491Santa{Enter}", "7{Enter}", "2{Enter}", "{PgDn}",
                                      " n{Enter}"};

struct FullDiskCase {
  const char* name;
  int firstFull, lastFull;  // the key waits (1-based) from and to which the disk is full
  bool fullAtTheEnd;
  const char* closing;
  const char* raceNumber;  // what the store then holds; nullptr: no race
  float horseCount;
};

const FullDiskCase kFullDiskCases[] = {
    {"FullFromTheFirstFieldThenFreed", 1, 2, false, "Race saved as 1 (korvant open 1)", "7", 2},
    {"FullAfterTheFirstSaveThenFreed", 2, 3, false, "Race saved as 1 (korvant open 1)", "7", 2},
    {"FreedOnlyAtTheEnd", 1, 5, false, "Race saved as 1 (korvant open 1)", "7", 2},
    {"FullToTheEndAfterASave", 2, 5, true,
     "Race 1 lacks the last changes: races.sqlite3: saving the race failed (database or disk is "
     "full)",
     "", 0},
    {"FullFromStartToEnd", 1, 5, true,
     "Race not saved: races.sqlite3: saving the race failed (database or disk is full)", nullptr,
     0},
};

void PrintTo(const FullDiskCase& c, std::ostream* out) {
  *out << c.name;
}

class FullDisk : public ::testing::TestWithParam<FullDiskCase> {};

TEST_P(FullDisk, TheSaveIsTriedAgainAtTheNextFieldAndAtTheEnd) {
  const FullDiskCase& c = GetParam();
  SavingRun run;
  bool full = false;
  run.keeper = std::make_unique<store::StoreKeeper>(
      std::make_unique<FullDiskStore>(run.OtherHandle(), full), SavedRace{}, run.path);
  run.program = run.MakeProgram();
  int wait = 0;
  run.hc.keyboard.onEmpty = [&] {
    ++wait;
    full = wait >= c.firstFull && wait <= c.lastFull;
    if (wait <= static_cast<int>(std::size(kFullDiskSteps)))
      Type(run.hc.keyboard, kFullDiskSteps[wait - 1]);
  };
  run.program->Run();
  full = c.fullAtTheEnd;
  run.keeper->Finish();
  EXPECT_EQ(run.keeper->ClosingLine(), c.closing);
  EXPECT_EQ(run.keeper->Failed(), c.fullAtTheEnd);
  const auto kept = run.Kept();
  ASSERT_EQ(kept.has_value(), c.raceNumber != nullptr);
  if (!kept) return;
  EXPECT_EQ(kept->card.TrackName, "Santa");
  EXPECT_EQ(kept->card.RaceNumber, c.raceNumber);
  EXPECT_EQ(kept->card.HorseCount, c.horseCount);
  EXPECT_EQ(kept->state, c.fullAtTheEnd ? RaceState::kTyping : RaceState::kRanked);
}

INSTANTIATE_TEST_SUITE_P(Cases, FullDisk, ::testing::ValuesIn(kFullDiskCases),
                         [](const auto& info) { return std::string(info.param.name); });

// --- A store that cannot be used ---------------------------------------------

TEST(Saving, AnUnusableStoreNeverStopsTheRunAndTheEndSaysWhy) {
  const struct {
    const char* name;
    bool folder;
    const char* bytes;
  } cases[] = {{"folder", true, ""}, {"text file", false, "race notes\n"}};
  for (const auto& c : cases) {
    SCOPED_TRACE(c.name);
    SavingRun run;
    if (c.folder) {
      std::filesystem::create_directory(run.path);
    } else {
      std::ofstream(run.path) << c.bytes;
    }
    Type(run.hc.keyboard, "{Enter}061491Santa{Enter}{Esc}{Esc}{Enter}{Enter}");
    run.program->Run();  // to the end: the results screen and its question
    EXPECT_EQ(run.hc.keyboard.Pending(), 0u);
    run.keeper->Finish();
    EXPECT_TRUE(run.keeper->Failed());
    EXPECT_EQ(run.keeper->ClosingLine().rfind("Race not saved: " + run.path, 0), 0u)
        << run.keeper->ClosingLine();
    if (!c.folder) {
      EXPECT_EQ(test_support::FileBytes(run.path), c.bytes);
    }
  }
}

}  // namespace
}  // namespace korvant::race
