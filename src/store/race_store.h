#pragma once
// The saved races: one SQLite file that keeps every race typed or imported,
// crash-proof, under an ID that is never reused. Only this room includes
// SQLite's header; everything else sees races as race::RaceCard.

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "race/handicap.h"
#include "race/race_card.h"
#include "race/race_run.h"
#include "rules/race_id.h"

namespace korvant::store {

using RaceId = rules::RaceId;  // from 1 to rules::kHighestRaceId

enum class RaceState { kTyping, kRanked };

// What the results screen showed: the score of each horse row (1-based, as
// the record numbers them) and the rows in ranking order, best first.
struct SavedRanking {
  std::vector<float> scores;   // scores[row - 1]
  std::vector<int> order;      // horse rows, best first
  std::vector<float> weights;  // the eight weights used, as given (not divided)
};

struct SavedRace {
  RaceId id = 0;  // 0 until the store gives it one
  std::int64_t revision = 0;
  race::RaceCard card;  // as the race record holds it after the form
  RaceState state = RaceState::kTyping;
  std::string firstSaved;  // UTC, "YYYY-MM-DD HH:MM:SS"
  std::string lastSaved;
  std::string programVersion;
  std::optional<SavedRanking> ranking;
  race::RaceRun run;  // places, payoffs and the horses that did not run
  // A save changed the card's values after a result was recorded: the ratings
  // may have been typed with hindsight. Kept by the store: it stays until a
  // save records the result again.
  bool editedAfterResult = false;
  // Set by the caller of an update that records the result afresh (finish, a
  // card imported over the race): card and result are then of one moment, so
  // the update clears editedAfterResult. Not stored; cleared by the update.
  bool resultRecorded = false;
};

// One line of `korvant list` and of the race picker.
struct RaceSummary {
  RaceId id = 0;
  std::string lastSaved;
  std::string date, track, raceNumber;
  float horseCount = 0;
  RaceState state = RaceState::kTyping;
  std::string bestHorse;  // empty unless ranked
  std::optional<float> runnerUpScore;
  // The winner's name (the first by row after a dead heat), nullopt while no
  // winner is recorded, and its win payoff when one is.
  std::optional<std::string> winner;
  std::optional<double> winPayoff;
  // The names of the form's horse rows 1 to 13 (horseNames[row - 1], empty
  // where none is typed), by which the picker finds races: filled by
  // ForEachNamedSummary only.
  std::vector<std::string> horseNames;
  bool damaged = false;  // a value fails the form's checks: only id is set
};

// A store that cannot be used, or a statement that failed: the message says
// which file and why, in words a user can act on.
struct StoreError : std::runtime_error {
  using std::runtime_error::runtime_error;
};
// Another program held the lock past the busy timeout: try again later.
struct StoreBusy : StoreError {
  using StoreError::StoreError;
};
// Mode::kExisting and there is no store (or an empty file) at the path: no
// saved races, and nothing was created.
struct StoreMissing : StoreError {
  using StoreError::StoreError;
};

// The time a save is stamped with; tests pass their own.
using SaveClock = std::function<std::chrono::system_clock::time_point()>;

enum class SaveOutcome { kSaved, kBusy, kConflict };

class RaceStore {
 public:
  // kExisting never creates a file or folder; kReadOnly neither, and never
  // writes: a store of an older layout, which needs an upgrade, is refused.
  // kMaking creates as kCreate does, for a new store in a file that no other
  // program opens before it is put in place (an import's): until its first
  // Commit it keeps a rollback journal instead of its write-ahead log, so a
  // whole card's pages are written once rather than to the log and then
  // again into the file; Commit then gives it its log, as every store has.
  enum class Mode { kCreate, kExisting, kReadOnly, kMaking };

  // Opens (or, with kCreate, creates folder 0700 and file 0600) the store at
  // `path`, taken as a plain path; refuses a file that is not a database, a
  // newer schema, or one that is not exactly a KORVANT store, without writing
  // to it. Upgrades an older schema in one transaction. A store that cannot be
  // written is opened read-only (ReadOnly). Throws StoreError (StoreMissing,
  // StoreBusy). An empty clock stamps saves with the system clock.
  static std::unique_ptr<RaceStore> Open(const std::string& path, Mode mode,
                                         std::chrono::milliseconds busyTimeout,
                                         SaveClock clock = {});
  virtual ~RaceStore() = default;

  // A new race; fills race.id, race.revision (1), the save times and the
  // program version. Throws StoreBusy when the lock could not be had, and
  // StoreError for a race whose values the form would not hold.
  virtual void Insert(SavedRace& race) = 0;
  // Insert for a race whose card and run the card reader has just checked by
  // the same field rules (card::ReadCard), ranked by the program: the values
  // are not checked a second time. What is read back is always checked.
  // When the insert fails, race is left stamped (save times, version) but
  // without an ID.
  virtual void InsertChecked(SavedRace& race) { Insert(race); }
  // Saves race over its ID when its revision is still race.revision (then
  // raises race.revision); kConflict when another save came between, kBusy
  // when the lock could not be had within the timeout. Throws on other errors.
  // A save that changes the card of a race with a result marks the race as
  // edited after its result (race.editedAfterResult is then set); a save with
  // race.resultRecorded clears the mark.
  virtual SaveOutcome Update(SavedRace& race) = 0;
  // The race, its values checked by the form's rules; nullopt for an unknown ID.
  // A race whose values fail: StoreError naming the ID.
  virtual std::optional<SavedRace> Load(RaceId id) = 0;
  // The race with the latest save time (the higher ID first on a tie).
  virtual std::optional<RaceId> Last() = 0;
  // Newest first (latest save time, then higher ID); at most `limit` (0: all),
  // streamed one at a time. A row whose values fail comes with damaged set.
  virtual void ForEachSummary(std::size_t limit,
                              const std::function<void(const RaceSummary&)>& visit) = 0;
  // Every race as ForEachSummary gives it, newest first, with its horses'
  // names (RaceSummary::horseNames), for the race picker: each race is read
  // whole, so it takes longer than the listing.
  virtual void ForEachNamedSummary(const std::function<void(const RaceSummary&)>& visit) = 0;
  // Every race in ID order, streamed (for export --all and the study). A
  // damaged race stops the walk with StoreError naming its ID.
  virtual void ForEachRace(const std::function<void(const SavedRace&)>& visit) = 0;
  virtual bool Delete(RaceId id) = 0;
  // Some saved race has a place, a payoff or a scratched horse recorded.
  virtual bool AnyRaceRun() = 0;
  // Some saved race has a horse's odds or an entry mark recorded.
  virtual bool AnyRaceBetting() = 0;
  // The IDs of the saved races with this date, track and race number by value
  // (race::RaceNumberValue), newest first by the order of `list` (the form
  // lets one race be saved twice); empty when there is none.
  virtual std::vector<RaceId> FindByKey(const std::string& date, const std::string& track,
                                        const std::string& raceNumber) = 0;
  // All-or-nothing: statements between Begin and Commit are one transaction;
  // Rollback (or destroying the store before Commit) undoes them. Begin takes
  // the write lock at once (StoreBusy past the timeout).
  virtual void Begin() = 0;
  virtual void Commit() = 0;
  virtual void Rollback() = 0;
  // The store can be read but not written (a read-only file or mount):
  // every save fails with StoreError.
  virtual bool ReadOnly() const { return false; }
};

// $KORVANT_STORE, else $XDG_DATA_HOME/korvant/races.sqlite3, else
// ~/.local/share/korvant/races.sqlite3 (the --store option wins over all).
std::string DefaultStorePath();

}  // namespace korvant::store
