/*
 * Plays up to eight commands or form sessions on one store of races, picked by the input bytes and
 * some under a fault, and throws StepBroken at the first rule that fails. Session keeps the saved
 * races as text in a Snapshot; a step fills in a Change with what it may alter, and CheckChange
 * compares the snapshots before and after against it. Check then asks SQLite, `list` and an export
 * imported elsewhere whether they agree with the new snapshot. The choices read on from the same
 * bytes, so a read added or dropped changes what existing inputs do.
 */
#include "store_steps.h"

#include <signal.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <chrono>
#include <filesystem>
#include <fstream>
#include <iostream>
#include <map>
#include <optional>
#include <set>
#include <sstream>
#include <thread>
#include <vector>

#include "card/field_rules.h"
#include "cli/command_line.h"
#include "form_typing.h"
#include "fuzz_bytes.h"
#include "read_only_file.h"
#include "rules/odds.h"
#include "store/race_store.h"

namespace korvant::fuzz {
namespace {

namespace fs = std::filesystem;
using store::RaceId;
using Arguments = std::vector<std::string>;

// Every saved race as the store gives it back, by ID: all of it, and what
// a card carries of it.
struct Described {
  std::string whole, card;
  bool carried = false;  // a card can carry the race
  bool operator==(const Described&) const = default;
};
using Snapshot = std::map<RaceId, Described>;

std::string Words(const Arguments& args) {
  std::string text;
  for (const std::string& arg : args) text += (text.empty() ? "" : " ") + arg;
  return text;
}

// What a card carries of a race: the values of its horses (the rows past
// the horse count stay with the form), the places, payoff and scratches.
std::string CardPart(const store::SavedRace& race) {
  std::ostringstream text;
  const race::RaceCard& card = race.card;
  text << card.RaceDate << '|' << card.TrackName << '|' << card.RaceNumber << '|'
       << card.HorseCount;
  // A count below 0 gives no rows and one above kFormHorses stops at the last row, so the loop
  // stays within the form.
  const int horses = std::clamp(static_cast<int>(card.HorseCount), 0, race::kFormHorses);
  for (int row = 1; row <= horses; ++row) {
    const auto r = static_cast<std::size_t>(row);
    text << '|' << card.HorseNames[r];
    for (int f = 1; f <= race::kFactorCount; ++f) text << ',' << card.Ratings[r][f];
    text << ',' << race.run.Place(row) << ',' << race.run.Scratched(row);
    // An absent value writes nothing, and the marks "$" and "odds" keep a lone payoff from reading
    // like lone odds.
    if (const auto payoff = race.run.Payoff(row)) text << ",$" << *payoff;
    // The odds as a card writes them: their value, not the text typed.
    if (const auto& odds = race.run.Odds(row))
      text << ",odds " << rules::OddsValueText(odds->value).value_or("?");
    text << ",entry " << race.run.Entry(row);
  }
  return text.str();
}

// The odds as they were typed, which a card does not carry.
std::string OddsTexts(const store::SavedRace& race) {
  std::string texts;
  for (int row = 1; row <= race::kFormHorses; ++row) {
    if (const auto& odds = race.run.Odds(row)) texts += ' ' + odds->text;
  }
  return texts;
}

// All of a saved race, so that any change of it shows.
std::string Whole(const store::SavedRace& race) {
  std::ostringstream text;
  // The revision and the save time are in the text, so a race saved again with the same values
  // still shows as changed when either moves.
  text << CardPart(race) << OddsTexts(race) << "|rev " << race.revision << '|' << race.lastSaved
       << '|' << static_cast<int>(race.state) << '|' << race.editedAfterResult;
  if (race.ranking) {
    for (int row : race.ranking->order) text << ' ' << row;
    for (float score : race.ranking->scores) text << ' ' << score;
    for (float weight : race.ranking->weights) text << ' ' << weight;
  }
  return text.str();
}

class Session {
 public:
  Session(const CliFolder& folder, FuzzBytes& bytes)
      : folder_(folder), bytes_(bytes), store_(folder.Store().string()) {}

  std::string Run() {
    // The races are checked before any step, so a rule broken by the starting store is reported
    // with an empty log and not blamed on the first step.
    current_ = TakeSnapshot();
    Check(current_);
    constexpr int kMostSteps = 8;
    for (int step = 0; step < kMostSteps && !bytes_.Empty(); ++step) Step();
    return log_;
  }

 private:
  // The log holds the finished steps and the mark of a fault just put in; the running step gets
  // its line only after its command returns, so a rule broken inside it has to name the command
  // itself.
  [[noreturn]] void Broken(const std::string& rule) {
    throw StepBroken(rule + "\nafter the steps:\n" + log_);
  }

  // --- the steps ---------------------------------------------------------

  enum class Fault { kNone, kFullDisk, kReadOnly, kLocked };

  void Step() {
    const Fault fault = ChooseFault();
    const Snapshot before = current_;
    std::optional<std::thread> lock;
    if (fault != Fault::kNone) lock = PutFault(fault);
    Change allowed;
    int status = 0;
    std::string what;
    try {
      status = Command(allowed, what);
    } catch (...) {
      // Destroying a thread that was not joined ends the process, and the file size limit belongs
      // to the process and would outlast this input, so the fault is cleared on this way out too.
      ClearFault(fault, lock);
      throw;
    }
    // The fault has to be gone before the snapshot and the checks, which open the store and write
    // files of their own.
    ClearFault(fault, lock);
    // A fault's mark is already in the log, so a line may read "[a full disk] finish 2 blue  ->
    // 1"; status 0 adds no arrow.
    log_ += what + (status != 0 ? "  -> " + std::to_string(status) : "") + "\n";
    current_ = TakeSnapshot();
    CheckChange(before, current_, status, allowed);
    Check(current_);
  }

  // What a step may change: races it adds, races it names.
  struct Change {
    // The defaults permit nothing, so a step must set each kind of change it can make.
    // changesAtMost counts races that keep their ID but differ in content.
    bool adds = false;
    std::size_t changesAtMost = 0;
    std::set<RaceId> removes;
    bool replaces = false;  // import --replace: any race of the card's keys
    bool perRace = false;   // delete: each ID on its own, failing for an unknown one
  };

  int Command(Change& allowed, std::string& what) {
    // Choices 0 and 1 both type a new race, giving it two of the ten numbers. Reordering the cases
    // gives saved inputs other steps.
    switch (bytes_.Choose(10)) {
      case 0:
      case 1:
        return TypeNew(allowed, what);
      case 2:
        return Open(allowed, what);
      case 3:
        return Finish(allowed, what);
      case 4:
        return Scratch(allowed, what);
      case 5:
        return Delete(allowed, what);
      case 6:
        return Import(allowed, what);
      case 7:
        return Export(what);
      case 8:
        return RecordOdds(allowed, what);
      default:
        return Look(what);
    }
  }

  int TypeNew(Change& allowed, std::string& what) {
    allowed.adds = true;
    return Form(std::nullopt, what);
  }

  int Open(Change& allowed, std::string& what) {
    const std::optional<RaceId> id = SomeSavedId();
    // With nothing saved there is no race to open, so the step becomes a look, and the untouched
    // Change still forbids every change.
    if (!id) return Look(what);
    std::optional<store::SavedRace> race;
    try {
      // The race is read from the store because the snapshot keeps only text. The connection
      // closes at the end of this statement, before the form starts, and its wait of 5000 ms
      // outlasts the longest lock of 300 ms.
      race = store::RaceStore::Open(store_, store::RaceStore::Mode::kExisting,
                                    std::chrono::milliseconds(5000))
                 ->Load(*id);
    } catch (const store::StoreError& e) {
      Broken("a listed race does not load: " + std::string(e.what()));
    }
    allowed.adds = true;  // a race deleted while open is saved as a new one
    allowed.changesAtMost = 1;
    return Form(race, what);
  }

  int Form(const std::optional<store::SavedRace>& race, std::string& what) {
    FormOutcome outcome;
    try {
      // A StoreError counts as a refusal with status 1, after which the races must be unchanged;
      // another standard exception breaks the rules. SavedAsNamed stays outside this try, since
      // its StepBroken is a std::runtime_error and would be caught here as a failure of the form.
      outcome = TypeRace(store_, race, bytes_);
    } catch (const store::StoreError& e) {
      what = std::string(race ? "open " + std::to_string(race->id) : "type") +
             ": the store refused: " + e.what();
      return 1;
    } catch (const std::exception& e) {
      Broken(std::string("the form ended in an exception: ") + e.what());
    }
    what = std::string(race ? "open " + std::to_string(race->id) : "type a race") +
           (outcome.killed ? " (killed)" : " -> " + outcome.closingLine);
    SavedAsNamed(outcome.closingLine);
    // A killed run returns 0 as well: what it saved before it stopped may stay, while any other
    // status would demand unchanged races.
    return 0;
  }

  // "Race saved as 7": race 7 is in the store.
  void SavedAsNamed(const std::string& line) {
    const std::string mark = "saved as ";
    const std::size_t at = line.find(mark);
    if (at == std::string::npos) return;
    // In "Race saved as 7" the mark is found at 5 and is 9 long, so reading starts at 14 and gives
    // 7; atoll stops at the first character that is no digit.
    const RaceId id = std::atoll(line.c_str() + at + mark.size());
    // This needs a fresh snapshot, because current_ still shows the races before the step.
    if (TakeSnapshot().count(id) == 0)
      Broken("the form says '" + line + "' and the race is not there");
  }

  int Finish(Change& allowed, std::string& what) {
    // Rows, names, dead heats (rows joined by "=") and words that name no horse.
    static const std::vector<std::string> kHorses{"1",     "2",   "3",   "blue",  "Blue Shoe",
                                                  "black", "14",  "0",   "Quiet", "1=2",
                                                  "2=3",   "1=1", "1,2", "=1"};
    static const std::vector<std::string> kPayoffs{
        "12.40",    "$12.40", "2.00",
        "99999.99", "0.01",   "12.345",
        "1.99",     "100000", "100000000000000000000000000000000"};
    Arguments args{"finish", RaceWord()};
    // The count is drawn once, in the loop's first clause; in the condition it would use up a byte
    // on every turn.
    for (std::size_t k = 0, n = 1 + bytes_.Choose(3); k < n; ++k)
      args.push_back(bytes_.Pick(kHorses));
    for (std::size_t k = 0, n = bytes_.Choose(3); k < n; ++k) {  // one a winner
      args.push_back("--payoff");
      args.push_back(bytes_.Pick(kPayoffs));
    }
    allowed.changesAtMost = 1;
    return Command(args, what);
  }

  int Scratch(Change& allowed, std::string& what) {
    static const std::vector<std::string> kHorses{"1",     "2",  "3",        "blue",
                                                  "Quiet", "13", "Blue Shoe"};
    Arguments args{"scratch"};
    if (bytes_.Next() % 2 == 0) args.push_back("--undo");
    args.push_back(RaceWord());
    for (std::size_t k = 0, n = 1 + bytes_.Choose(2); k < n; ++k)
      args.push_back(bytes_.Pick(kHorses));
    allowed.changesAtMost = 1;
    return Command(args, what);
  }

  int RecordOdds(Change& allowed, std::string& what) {
    // Horses by row and name, split at the last "="; odds good and refused.
    static const std::vector<std::string> kHorses{"1",         "2",  "3", "blue",
                                                  "Blue Shoe", "14", "",  "1=2"};
    static const std::vector<std::string> kOdds{
        "5-2",   "5/2",    "2.5",  "even", "EVEN",  "7-3",
        "999-1", "1-20",   "1-21", "0.05", "2.555", "",
        "abc",   "1000-1", "2.50", "-3",   "5-0",   "99999999999999999999-1"};
    Arguments args{"odds", RaceWord()};
    // The horse "1=2" with the odds "5-2" gives "1=2=5-2", where only the last "=" parts horse
    // from odds.
    for (std::size_t k = 0, n = 1 + bytes_.Choose(3); k < n; ++k)
      args.push_back(bytes_.Pick(kHorses) + "=" + bytes_.Pick(kOdds));
    allowed.changesAtMost = 1;
    return Command(args, what);
  }

  int Delete(Change& allowed, std::string& what) {
    Arguments args{"delete"};
    // `delete 2 999` may fail for 999 and still remove race 2, so a failed status does not require
    // unchanged races here.
    allowed.perRace = true;
    for (std::size_t k = 0, n = 1 + bytes_.Choose(2); k < n; ++k) {
      args.push_back(RaceWord());
      // "last" reads as 0 and is left out, so a race that vanished under that word would be
      // reported as gone.
      if (const auto id = store::RaceId{std::atoll(args.back().c_str())}; id > 0)
        allowed.removes.insert(id);
    }
    return Command(args, what);
  }

  int Import(Change& allowed, std::string& what) {
    static const std::vector<std::string> kCards{
        // A new race, bet: two horses coupled, odds as a fraction and as a decimal.
        "date,track,race,horse,stretch_drive,last_3_races,class,money_won,last_raced,"
        "expert_selection,jockey,age,odds,entry\n"
        "07/04/91,Hollywood Park,3,Desert Wind,10,8,9,7,6,9,8,5,7-3,1\n"
        "07/04/91,Hollywood Park,3,Silver Lining,7,9,6,8,9,7,6,6,7-3,1\n"
        "07/04/91,Hollywood Park,3,Night Owl,5,5,5,5,5,5,5,5,12.5,\n",
        // The first race of the store again, with its result.
        "date,track,race,horse,stretch_drive,last_3_races,class,money_won,last_raced,"
        "expert_selection,jockey,age,finish,win_payoff\n"
        "06/14/91,Santa Anita Park,07,Blue Shoe,1,1,1,1,1,1,1,1,2,\n"
        "06/14/91,Santa Anita Park,07,Black Magic,2,2,2,2,2,2,2,2,1,3.60\n",
        // A refused row.
        "date,track,race,horse,stretch_drive,last_3_races,class,money_won,last_raced,"
        "expert_selection,jockey,age\n"
        "08/01/91,Del Mar,2,Good,1,2,3,4,5,6,7,8\n"
        "08/01/91,Del Mar,2,Bad,100,2,3,4,5,6,7,8\n",
        // The header alone.
        "date,track,race,horse,stretch_drive,last_3_races,class,money_won,last_raced,"
        "expert_selection,jockey,age\n",
        // Two races of one date, track and race number, told apart by their IDs.
        "id,date,track,race,horse,stretch_drive,last_3_races,class,money_won,last_raced,"
        "expert_selection,jockey,age\n"
        "41,07/05/91,Hollywood Park,5,Twin One,4,4,4,4,4,4,4,4\n"
        "42,07/05/91,Hollywood Park,5,Twin Two,6,6,6,6,6,6,6,6\n",
    };
    // The temporary stream closes at the end of this statement, so the card is written out before
    // the command reads it. Binary mode keeps the line ends as they stand above.
    std::ofstream("small.csv", std::ios::binary | std::ios::trunc) << bytes_.Pick(kCards);
    Arguments args{"import"};
    // Without --replace the import may only add: changesAtMost stays 0 and removes stays empty, so
    // the races already saved must come through untouched.
    allowed.adds = true;
    if (bytes_.Next() % 2 == 0) {
      args.push_back("--replace");
      allowed.replaces = true;
    }
    args.push_back("small.csv");
    return Command(args, what);
  }

  // There is no Change to fill in here or in Look, so the empty one from Step stands and any
  // difference in the races breaks the rule.
  int Export(std::string& what) {
    Arguments args{"export", "-o", "out.csv"};
    if (bytes_.Next() % 2 == 0) {
      args.push_back("--all");
    } else {
      args.push_back(RaceWord());
    }
    return Command(args, what);
  }

  int Look(std::string& what) {
    static const std::vector<Arguments> kLooks{
        {"list"}, {"list", "--all", "--format", "tsv"}, {"study"}, {"study", "--format", "json"}};
    return Command(bytes_.Pick(kLooks), what);
  }

  int Command(const Arguments& args, std::string& what) {
    what = Words(args);
    const CommandRun ran = folder_.Run(args);
    // A command may do its work or refuse with status 1 or 2, and a refusal has to say something
    // on its error output.
    if (ran.status != 0 && ran.status != 1 && ran.status != 2)
      Broken(what + ": status " + std::to_string(ran.status));
    if (ran.status != 0 && ran.err.empty()) Broken(what + ": failed with nothing said");
    return ran.status;
  }

  // A saved race named as a command names it: mostly an ID listed, else
  // "last", an ID not saved, or the largest ones.
  std::string RaceWord() {
    static const std::vector<std::string> kOthers{"last", "999", "999999999999999999",
                                                  "9223372036854775807"};
    const std::optional<RaceId> id = SomeSavedId();
    // Three of the four remainders take the listed ID. In an empty store the test stops at `id`
    // and reads no byte.
    if (id && bytes_.Next() % 4 != 0) return std::to_string(*id);
    return bytes_.Pick(kOthers);
  }

  std::optional<RaceId> SomeSavedId() {
    // An empty map has no entry to advance to. The IDs come from the snapshot before the step, so
    // they name races saved when it began.
    if (current_.empty()) return std::nullopt;
    auto it = current_.begin();
    std::advance(it, static_cast<long>(bytes_.Choose(current_.size())));
    return it->first;
  }

  // --- faults --------------------------------------------------------------

  Fault ChooseFault() {
    if (bytes_.Next() % 8 != 0) return Fault::kNone;
    // Adding 1 skips kNone: 0, 1 and 2 become kFullDisk, kReadOnly and kLocked. A new fault needs
    // a larger bound here as well as its place in the enum.
    return static_cast<Fault>(1 + bytes_.Choose(3));
  }

  std::optional<std::thread> PutFault(Fault fault) {
    switch (fault) {
      // Writing past RLIMIT_FSIZE raises SIGXFSZ, which by default ends the process; with the
      // signal ignored the write fails with an error the store has to handle.
      case Fault::kFullDisk: {
        // No file may grow past what the store's files hold now.
        ::signal(SIGXFSZ, SIG_IGN);
        // The limit is one for all files: with a store of 40960 bytes and a "-wal" of 8192, the
        // latter may still grow to 40960. Files that are not there are skipped, and with none at
        // all the limit is 0.
        std::uintmax_t largest = 0;
        for (const char* end : {"", "-wal", "-journal"}) {
          std::error_code error;
          const auto size = fs::file_size(store_ + end, error);
          if (!error) largest = std::max(largest, size);
        }
        // Only the soft limit is lowered, because an unprivileged process cannot raise a hard
        // limit again and ClearFault has to lift this one.
        const rlimit limit{largest, RLIM_INFINITY};
        ::setrlimit(RLIMIT_FSIZE, &limit);
        log_ += "[a full disk] ";
        return std::nullopt;
      }
      case Fault::kReadOnly:
        log_ += fs::exists(store_) && readOnly_.Make(store_) ? "[a read-only store] "
                                                             : "[no read-only store here] ";
        return std::nullopt;
      case Fault::kLocked:
        log_ += "[the store locked] ";
        return HoldLock(bytes_.Next() % 2 == 0 ? 20 : 300);
      case Fault::kNone:
        break;
    }
    return std::nullopt;
  }

  // Another connection takes the write lock and keeps it for `ms`.
  std::optional<std::thread> HoldLock(int ms) {
    sqlite3* db = nullptr;
    if (!fs::exists(store_) ||
        sqlite3_open_v2(store_.c_str(), &db, SQLITE_OPEN_READWRITE, nullptr) != SQLITE_OK) {
      // SQLite can hand back a connection even when opening fails, and it must be closed; closing
      // the null of a missing file does nothing.
      sqlite3_close(db);
      return std::nullopt;
    }
    // The lock is taken before the thread starts, so it is already held when the command begins.
    // The thread then owns the connection, waits, and lets go.
    if (sqlite3_exec(db, "BEGIN EXCLUSIVE", nullptr, nullptr, nullptr) != SQLITE_OK) {
      sqlite3_close(db);
      return std::nullopt;
    }
    return std::thread([db, ms] {
      std::this_thread::sleep_for(std::chrono::milliseconds(ms));
      sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
      sqlite3_close(db);
    });
  }

  void ClearFault(Fault fault, std::optional<std::thread>& lock) {
    // Joining waits out the rest of the hold, so the lock is released once this returns.
    if (lock) lock->join();
    if (fault == Fault::kFullDisk) {
      const rlimit limit{RLIM_INFINITY, RLIM_INFINITY};
      ::setrlimit(RLIMIT_FSIZE, &limit);
    }
    if (fault == Fault::kReadOnly) readOnly_.Undo();
  }

  // --- the rules -----------------------------------------------------------

  // Every saved race, loaded; a race that does not load breaks the rules.
  Snapshot TakeSnapshot() { return Races(store_); }

  Snapshot Races(const std::string& path) {
    Snapshot races;
    std::unique_ptr<store::RaceStore> store;
    try {
      store = store::RaceStore::Open(path, store::RaceStore::Mode::kExisting,
                                     std::chrono::milliseconds(5000));
    } catch (const store::StoreMissing&) {
      // A store not made yet counts as one without races, so a first save shows up as an added
      // race.
      return races;
    } catch (const store::StoreError& e) {
      Broken("the store cannot be opened: " + std::string(e.what()));
    }
    std::vector<RaceId> ids;
    // The IDs are gathered first and the races loaded after the walk, so no load runs inside the
    // callback.
    store->ForEachSummary(0, [&](const store::RaceSummary& summary) {
      if (summary.damaged) Broken("race " + std::to_string(summary.id) + " is damaged");
      ids.push_back(summary.id);
    });
    for (RaceId id : ids) {
      try {
        const auto race = store->Load(id);
        if (!race) Broken("race " + std::to_string(id) + " is listed and does not load");
        races[id] = {Whole(*race), CardPart(*race), card::CardCanCarry(race->card)};
      } catch (const store::StoreError& e) {
        Broken("race " + std::to_string(id) + " does not load: " + e.what());
      }
    }
    return races;
  }

  void CheckChange(const Snapshot& before, const Snapshot& after, int status,
                   const Change& allowed) {
    if (status != 0 && !allowed.perRace) {
      // Equality covers revisions and save times too, so a failed step may not even save a race
      // again unchanged.
      if (after != before) Broken("a step that failed changed the saved races");
      return;
    }
    // For `open 2` on races 1, 2 and 3, a new text for race 2 makes this 1, which is allowed; a
    // new text for race 3 as well makes it 2 and breaks the rule.
    std::size_t changed = 0;
    for (const auto& [id, race] : before) {
      const auto now = after.find(id);
      if (now == after.end()) {
        if (allowed.removes.count(id) == 0 && !allowed.replaces)
          Broken("race " + std::to_string(id) + " is gone");
      } else if (now->second != race) {
        ++changed;
      }
    }
    if (changed > allowed.changesAtMost && !allowed.replaces)
      Broken(std::to_string(changed) + " races changed where at most " +
             std::to_string(allowed.changesAtMost) + " may");
    for (const auto& entry : after) {
      if (before.count(entry.first) == 0 && !allowed.adds)
        Broken("race " + std::to_string(entry.first) + " appeared");
    }
  }

  void Check(const Snapshot& races) {
    CheckIntegrity();
    CheckListed(races);
    CheckExport(races);
  }

  void CheckIntegrity() {
    if (!fs::exists(store_)) return;
    sqlite3* db = nullptr;
    std::string result;
    if (sqlite3_open_v2(store_.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) == SQLITE_OK) {
      // The callback runs once a row and joins the texts; a sound database gives the single row
      // "ok". If the file cannot be opened the result stays empty, which breaks the rule too.
      sqlite3_exec(
          db, "PRAGMA integrity_check",
          [](void* text, int, char** values, char**) {
            *static_cast<std::string*>(text) += values[0] ? values[0] : "NULL";
            return 0;
          },
          &result, nullptr);
    }
    sqlite3_close(db);
    if (result != "ok") Broken("the integrity check says: " + result);
  }

  // Every race `list` shows is one the store holds, and every command that
  // names a race takes its ID.
  void CheckListed(const Snapshot& races) {
    const CommandRun list = folder_.Run({"list", "--all", "--format", "tsv"});
    if (list.status != 0) Broken("list fails: " + list.err);
    std::istringstream lines(list.out);
    std::set<RaceId> listed;
    for (std::string line; std::getline(lines, line);) {
      const std::string id = line.substr(0, line.find('\t'));
      listed.insert(std::atoll(id.c_str()));
      if (!parsed_.insert(id).second) continue;  // an ID the parser took once it takes again
      // The commands are only parsed, not run, so this check leaves the races as they are.
      for (const Arguments& args : std::vector<Arguments>{{"open", id},
                                                          {"delete", id},
                                                          {"export", id},
                                                          {"finish", id, "1"},
                                                          {"scratch", id, "1"}}) {
        const cli::Invocation in = cli::ParseCommandLine(args);
        if (in.action != cli::Invocation::Action::kRun)
          Broken("'" + Words(args) + "' is refused for a listed race: " + in.error);
      }
    }
    std::set<RaceId> held;
    for (const auto& entry : races) held.insert(entry.first);
    // Comparing whole sets catches both a race missing from the list and one listed that the
    // snapshot lacks.
    if (listed != held) Broken("list shows other races than the store holds");
  }

  // The races a card can carry, exported, import into an empty store as the
  // same races, races alike in date, track and race number among them (the
  // form lets one race be saved twice). `export --all` when a card can carry
  // every race, else their IDs.
  void CheckExport(const Snapshot& races) {
    Arguments args{"export", "-o", "all.csv"};
    std::vector<std::string> expected;
    // The map goes by rising ID, so `expected` does too. Races 2, 5 and 9 may come back as 1, 2
    // and 3: the IDs are not compared, but the order must hold.
    for (const auto& [id, race] : races) {
      if (!race.carried) continue;
      args.push_back(std::to_string(id));
      expected.push_back(race.card);
    }
    if (expected.empty()) return;
    if (expected.size() == races.size()) {
      // Keeps "export", "-o" and "all.csv" and drops the IDs; the 3 has to follow any change to
      // those opening arguments.
      args.resize(3);
      args.push_back("--all");
    }
    const CommandRun exported = folder_.Run(args);
    if (exported.status != 0) Broken(Words(args) + " fails: " + exported.err);
    const std::string check = "check.sqlite3";
    // Races of an earlier check would otherwise be counted again, and a leftover "-wal" or
    // "-journal" could be applied to the new database.
    for (const char* end : {"", "-wal", "-shm", "-journal"}) fs::remove(check + end);
    const CommandRun imported = folder_.Run({"--store", check, "import", "all.csv"});
    if (imported.status != 0) Broken("the export does not import: " + imported.err);
    std::vector<std::string> back;
    for (const auto& entry : Races(check)) back.push_back(entry.second.card);
    if (back == expected) return;
    std::string told = "the export imports as other races:";
    // Runs to the longer of the two lists, so a lost or extra race is shown against "(none)".
    for (std::size_t k = 0; k < std::max(back.size(), expected.size()); ++k) {
      told += "\n saved    " + (k < expected.size() ? expected[k] : "(none)");
      told += "\n imported " + (k < back.size() ? back[k] : "(none)");
    }
    Broken(told);
  }

  const CliFolder& folder_;
  FuzzBytes& bytes_;
  std::string store_;
  ReadOnlyFile readOnly_;
  std::string log_;
  Snapshot current_;              // the saved races after the last step
  std::set<std::string> parsed_;  // listed IDs every command took
};

}  // namespace

std::string RunStoreSteps(CliFolder& folder, std::span<const std::uint8_t> bytes) {
  // The reset comes before the session, whose first snapshot must show the fresh races; `choices`
  // outlives the session, which keeps only a reference to it.
  folder.Reset();
  FuzzBytes choices(bytes);
  return Session(folder, choices).Run();
}

}  // namespace korvant::fuzz
