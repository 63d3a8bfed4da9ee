#include "store/store_keeper.h"

#include <sys/stat.h>

#include <cerrno>
#include <utility>

#include "race/handicap.h"
#include "store/saved_ranking.h"

namespace korvant::store {
namespace {

SavedRace Typed(const race::RaceCard& card) {
  SavedRace race;
  race.card = card;
  race.state = RaceState::kTyping;
  return race;
}

std::string OpenLine(RaceId id) {
  const std::string number = std::to_string(id);
  return "Race saved as " + number + " (korvant open " + number + ")";
}

// Which file stands at the path now; none when nothing does.
StoreKeeper::FileId FileAt(const std::string& path) {
  struct stat status {};
  if (::stat(path.c_str(), &status) != 0) return {};
  return {status.st_dev, status.st_ino};
}

}  // namespace

StoreKeeper::StoreKeeper(std::string path, std::chrono::milliseconds busyTimeout)
    : path_(std::move(path)), busyTimeout_(busyTimeout) {}

StoreKeeper::StoreKeeper(std::unique_ptr<RaceStore> store, const SavedRace& race, std::string path)
    : path_(std::move(path)),
      busyTimeout_(kFormBusyTimeout),
      store_(std::move(store)),
      file_(FileAt(path_)),
      race_(race) {}

bool StoreKeeper::KeepTyping(const race::RaceCard& card) {
  return Keep(Typed(card));
}

bool StoreKeeper::KeepRanked(const race::RaceCard& typed, const race::Handicap& result) {
  SavedRace race = Typed(typed);
  race.state = RaceState::kRanked;
  // A field of no horses shows no ranking (the form was left failing).
  if (result.HorseCount >= 1) race.ranking = RankingOf(result);
  return Keep(std::move(race));
}

// True once the race is saved. False when it could not be saved just now
// (a busy store, a full disk, a store that cannot be used): the race waits
// as pending and is offered again at the next field left and at the end.
bool StoreKeeper::Keep(SavedRace next) {
  try {
    if (store_ && StoreReplaced()) LeaveRemovedStore();
    if (!store_) OpenStore();
    Save(next);
    race_ = std::move(next);
    pending_.reset();
    error_.clear();
    return true;
  } catch (const StoreBusy&) {
    error_ = path_ + ": the store stayed locked by another program";
  } catch (const StoreError& failure) {
    error_ = failure.what();
  }
  pending_ = std::move(next);
  return false;
}

void StoreKeeper::OpenStore() {
  if (path_.empty()) path_ = DefaultStorePath();
  store_ = RaceStore::Open(path_, RaceStore::Mode::kCreate, busyTimeout_);
  file_ = FileAt(path_);
}

// The store was removed (or replaced) since it was opened: what is saved
// through the old handle would go to a file no one can reach. The race goes
// into the store now at the path, as a new race there.
void StoreKeeper::LeaveRemovedStore() {
  store_.reset();
  if (race_.id != 0)
    NoteElsewhere("the store holding " + std::to_string(race_.id) + " was removed");
  race_.id = 0;
  race_.revision = 0;
}

// Nothing at the path, or another file than the store was opened on. A
// path that cannot be looked at just now (a folder's mode changed) counts
// as unchanged: the store is not left on a guess.
bool StoreKeeper::StoreReplaced() const {
  struct stat status {};
  if (::stat(path_.c_str(), &status) != 0) return errno == ENOENT || errno == ENOTDIR;
  return FileId{status.st_dev, status.st_ino} != file_;
}

void StoreKeeper::NoteElsewhere(const std::string& what) {
  if (elsewhere_.empty()) elsewhere_ = what;
}

// The race saved last is no longer there: deleted by another program, or
// its store removed. A race that is there but cannot be read is left alone.
bool StoreKeeper::Gone() {
  if (!store_ || StoreReplaced()) return true;
  try {
    return !store_->Load(race_.id).has_value();
  } catch (const StoreError&) {
    return false;
  }
}

// Over the race's ID while no other save came between; else the form's copy
// becomes a race of its own, so that no save undoes another.
// How the race was run is not the form's to change: it goes with every save.
void StoreKeeper::Save(SavedRace& next) {
  next.id = race_.id;
  next.revision = race_.revision;
  next.run = race_.run;
  if (next.id == 0) return store_->Insert(next);
  switch (store_->Update(next)) {
    case SaveOutcome::kSaved:
      return;
    case SaveOutcome::kBusy:
      throw StoreBusy("the store is locked by another program");
    case SaveOutcome::kConflict:
      NoteElsewhere(std::to_string(next.id) + (Gone() ? " was deleted" : " was changed") +
                    " elsewhere");
      // The copy keeps the result, so it keeps the mark of a card changed
      // after it, as the save over the old ID would have.
      next.editedAfterResult =
          race_.editedAfterResult || (race_.run.HasPlaces() && next.card != race_.card);
      next.id = 0;
      store_->Insert(next);
  }
}

// A race saved before and unchanged since is saved again only when it is
// gone from the store, so that the closing line never names a race that is
// not there.
void StoreKeeper::Finish() {
  if (!pending_ && race_.id != 0 && Gone()) pending_ = race_;
  if (!pending_) return;
  SavedRace last = *pending_;
  Keep(std::move(last));
}

bool RankedWith(const SavedRace& race, const race::FactorWeights& weights) {
  if (race.state != RaceState::kRanked) return false;
  if (!race.ranking) return true;  // a field of no horses: no weights to differ
  for (int row : race.ranking->order) {
    // Ranked before the horse was scratched.
    if (row >= 1 && row <= race::kFormHorses && race.run.Scratched(row)) return false;
  }
  return WeightsOf(*race.ranking) == weights;
}

std::vector<std::string> StoreKeeper::ClosingLines() const {
  std::vector<std::string> lines;
  if (std::string where = ClosingLine(); !where.empty()) lines.push_back(std::move(where));
  if (race_.id != 0 && race_.editedAfterResult) {
    const std::string id = std::to_string(race_.id);
    lines.push_back("Race " + id +
                    " was changed after its result: the study leaves it out until its result is "
                    "recorded again (korvant finish " +
                    id + " ...)");
  }
  return lines;
}

std::string StoreKeeper::ClosingLine() const {
  if (!pending_) {
    if (race_.id == 0) return {};
    if (elsewhere_.empty()) return OpenLine(race_.id);
    return OpenLine(race_.id) + ", a new race: " + elsewhere_;
  }
  if (race_.id == 0) return "Race not saved: " + error_;
  return "Race " + std::to_string(race_.id) + " lacks the last changes: " + error_;
}

}  // namespace korvant::store
