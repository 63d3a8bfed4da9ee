// Loading, changing and saving one saved race, when another program saves the
// same race in between.
#include "commands/race_change.h"

#include <gtest/gtest.h>

#include <sstream>

#include "support/result_fixture.h"

namespace korvant::commands {
namespace {

// The other save is made inside the change callback, so the race on file has moved on by the time
// ChangeSavedRace comes to save its own copy.
TEST(RaceChange, AnotherSaveInBetweenWinsAndNothingOfOursIsSaved) {
  store::testing::TempFolder folder;
  const std::string path = folder.File("races.sqlite3");
  store::SavedRace race = testing::FourHorses();
  store::testing::OpenStore(path)->Insert(race);

  // Runs on the copy ChangeSavedRace has already loaded, before that copy is saved.
  const auto change = [&](store::SavedRace& ours) {
    // The other program: a window that saves a new name meanwhile.
    auto other = store::testing::OpenStore(path, store::RaceStore::Mode::kExisting);
    store::SavedRace theirs = *other->Load(ours.id);
    theirs.card.HorseNames[2] = "Dark Magic";
    EXPECT_EQ(other->Update(theirs), store::SaveOutcome::kSaved);
    ours.run.SetScratched(2, true);
    // An empty string lets the save go ahead, so the failure below comes from the other program's
    // save and not from a refusal.
    return std::string();
  };
  std::ostringstream err;
  EXPECT_FALSE(ChangeSavedRace(path, "1", change, err));
  EXPECT_EQ(err.str(),
            "korvant: race 1 was saved by another program meanwhile; nothing was changed, try "
            "again\n");
  const store::SavedRace kept = *store::testing::OpenStore(path)->Load(1);
  EXPECT_EQ(kept.card.HorseNames[2], "Dark Magic");
  EXPECT_TRUE(kept.run.ScratchedRows().none());
}

// The horse is marked before the reason is returned: an edit already made to the loaded copy must
// not reach the store either.
TEST(RaceChange, RefusedChangeSavesNothing) {
  store::testing::TempFolder folder;
  const std::string path = folder.File("races.sqlite3");
  store::SavedRace race = testing::FourHorses();
  store::testing::OpenStore(path)->Insert(race);
  std::ostringstream err;
  const auto refuse = [](store::SavedRace& ours) {
    ours.run.SetScratched(1, true);
    return std::string("not today");
  };
  EXPECT_FALSE(ChangeSavedRace(path, "last", refuse, err));
  EXPECT_EQ(err.str(), "korvant: race 1: not today\n");
  const store::SavedRace kept = *store::testing::OpenStore(path)->Load(1);
  // Still the revision the insert gave; a save of the unchanged race would show here too.
  EXPECT_EQ(kept.revision, 1);
  EXPECT_TRUE(kept.run.ScratchedRows().none());
}

}  // namespace
}  // namespace korvant::commands
