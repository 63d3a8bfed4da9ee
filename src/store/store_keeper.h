#pragma once
// The race program's keeper on the saved races: the race being typed is one
// race of the store, saved over its ID each time the program offers it. The
// store is opened at the first save, so a run that keeps nothing creates
// nothing. A save that fails never stops the run: the race is offered again
// at the next save and at the end, and the end says why it is not saved if
// it still is not.

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "race/handicap.h"
#include "race/race_keeper.h"
#include "store/race_store.h"

namespace korvant::store {

// How long a save from the form waits for another program's lock: short, so
// that typing never freezes; the save is offered again at the next field.
inline constexpr std::chrono::milliseconds kFormBusyTimeout{200};

class StoreKeeper final : public race::RaceKeeper {
 public:
  // A new race in the store at `path` (empty: DefaultStorePath()), created
  // with the store on the first save.
  explicit StoreKeeper(std::string path, std::chrono::milliseconds busyTimeout = kFormBusyTimeout);
  // The race `race`, loaded from `store` at `path`, saved again over its ID.
  StoreKeeper(std::unique_ptr<RaceStore> store, const SavedRace& race, std::string path);

  bool KeepTyping(const race::RaceCard& card) override;
  bool KeepRanked(const race::RaceCard& typed, const race::Handicap& result) override;

  // At the end: tries once more a save that failed.
  void Finish();
  // The lines said after the end, however the run ended: first where the race
  // was saved or why it was not (no line when there was never anything to
  // save), then one line for each further thing to know about the saved race.
  std::vector<std::string> ClosingLines() const;
  // The first of them: where the race was saved, or why not; empty when
  // there was never anything to save.
  std::string ClosingLine() const;
  // The race, or its last changes, are not in the store.
  bool Failed() const { return pending_.has_value(); }
  // The ID the race is saved under, 0 before its first save.
  RaceId Id() const { return race_.id; }

  // The file a store was opened on (device and inode): a store removed while
  // the race is open is told from the one at the path now.
  struct FileId {
    unsigned long long device = 0, inode = 0;
    bool operator==(const FileId&) const = default;
  };

 private:
  bool Keep(SavedRace next);
  void OpenStore();
  void Save(SavedRace& next);
  bool StoreReplaced() const;
  void LeaveRemovedStore();
  void NoteElsewhere(const std::string& what);
  bool Gone();

  std::string path_;
  std::chrono::milliseconds busyTimeout_;
  std::unique_ptr<RaceStore> store_;
  FileId file_;                       // what store_ was opened on
  SavedRace race_;                    // id and revision of what the store holds
  std::optional<SavedRace> pending_;  // offered, but not saved
  std::string elsewhere_;             // why the race became a new one, if it did
  std::string error_;                 // why the pending race was not saved
};

// Whether the race is saved ranked with these weights and without its
// scratched horses: a run that ranks it so need not save it again unless it
// changes. A ranking saved without its weights was made with the fixed ones.
bool RankedWith(const SavedRace& race, const race::FactorWeights& weights);

}  // namespace korvant::store
