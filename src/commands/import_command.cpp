#include "commands/import_command.h"

#include <algorithm>
#include <cstdint>
#include <memory>
#include <sstream>
#include <unordered_map>
#include <unordered_set>
#include <vector>

#include "card/byte_source.h"
#include "card/card_reader.h"
#include "commands/id_ranges.h"
#include "commands/replacing_file.h"
#include "commands/store_command.h"
#include "commands/store_in_the_making.h"
#include "race/handicap.h"
#include "race/race_number.h"
#include "rules/date_check.h"
#include "store/race_store.h"
#include "store/saved_ranking.h"
#include "text/text_ops.h"

namespace korvant::commands {
namespace {

// A race is the same as a saved one only when all three parts are given.
bool HasFullKey(const race::RaceCard& card) {
  return card.RaceDate != rules::kEmptyDate && !card.TrackName.empty() && !card.RaceNumber.empty();
}

class Importer {
 public:
  // `storeWasEmpty`: the store held no race when this import's transaction
  // began, so no race of the card can match a saved one that this import did
  // not save itself (those the card's own keys already refuse).
  Importer(store::RaceStore& races, bool replace, bool storeWasEmpty, Problems problems)
      : races_(races), replace_(replace), storeWasEmpty_(storeWasEmpty), problems_(problems) {}

  void ReadFile(const std::string& path) {
    name_ = card::SourceName(path);
    try {
      card::FileSource source(path);
      const bool read = card::ReadCard(source, name_,
                                       {[this](const card::CardRace& race) { Store(race); },
                                        [this](const std::string& problem) { Refuse(problem); }});
      if (!read) ok_ = false;
    } catch (const card::ReadError& failure) {
      ok_ = false;
      problems_.Say(name_ + ": " + failure.reason);
    }
  }

  bool Ok() const { return ok_; }
  long Count() const { return count_; }
  const IdRanges& Ids() const { return ids_; }

 private:
  // A problem that names its file and line.
  void Refuse(const std::string& problem) {
    ok_ = false;
    problems_.Located(problem);
  }

  void Store(const card::CardRace& race) {
    std::optional<store::RaceId> saved;
    if (HasFullKey(race.card)) {
      const std::string where = name_ + ":" + std::to_string(race.line) + ": race: ";
      KeyRaces& key = keys_[KeyOf(race.card)];
      // The card holding one race twice is a fault of the card, --replace or
      // not; races of one key with IDs of their own are races of their own.
      if (!key.Take(race.id)) {
        return Refuse(where + "the same date, track and race number as a race before it in " +
                      "this import, and a race is saved once");
      }
      if (!key.looked && !storeWasEmpty_) {
        std::vector<store::RaceId> ids =
            races_.FindByKey(race.card.RaceDate, race.card.TrackName, race.card.RaceNumber);
        if (!ids.empty()) {
          key.saved = std::make_unique<SavedOfKey>();
          key.saved->ids = std::move(ids);
        }
      }
      key.looked = true;
      if (key.saved && !replace_) {
        return Refuse(where + "the same date, track and race number as saved race " +
                      std::to_string(key.saved->ids.front()) +
                      ", and a race is saved once (--replace replaces it)");
      }
      if (key.saved) saved = key.saved->Match(race.id);
    }
    if (!ok_) return;  // nothing will be kept: the rest is only checked
    store::SavedRace record = Ranked(race);
    if (saved) {
      Replace(*saved, record);
    } else {
      races_.InsertChecked(record);  // the card reader checked it
    }
    ids_.Add(record.id);
    ++count_;
  }

  // The saved races of one date, track and race number as they were before
  // this import, and which of them it has replaced.
  struct SavedOfKey {
    std::vector<store::RaceId> ids;  // newest first
    std::vector<bool> replaced;
    std::size_t newestUnreplaced = 0;

    // The saved race a card race replaces: the one its ID names, else the
    // newest not replaced yet, each once; none left, it is stored as new.
    std::optional<store::RaceId> Match(const std::optional<std::int64_t>& id) {
      replaced.resize(ids.size());
      auto chosen = static_cast<std::size_t>(
          id ? std::find(ids.begin(), ids.end(), *id) - ids.begin() : ids.end() - ids.begin());
      if (chosen == ids.size() || replaced[chosen]) {
        while (newestUnreplaced < ids.size() && replaced[newestUnreplaced]) ++newestUnreplaced;
        chosen = newestUnreplaced;
      }
      if (chosen == ids.size()) return std::nullopt;
      replaced[chosen] = true;
      return ids[chosen];
    }
  };

  // The races of one key in this import: small for the one race most keys
  // have, since a card may hold very many.
  struct KeyRaces {
    std::optional<std::int64_t> firstId;                         // of the first race
    std::unique_ptr<std::unordered_set<std::int64_t>> laterIds;  // of the races after it
    std::unique_ptr<SavedOfKey> saved;                           // when there are any
    bool withoutId = false;  // a race of a card without IDs was taken
    bool looked = false;     // the saved races were looked up

    // False when the race repeats one before it: either has no ID, or both one ID.
    bool Take(const std::optional<std::int64_t>& id) {
      const bool first = !withoutId && !firstId;
      if (first) {
        withoutId = !id;
        firstId = id;
        return true;
      }
      if (withoutId || !id || *id == *firstId) return false;
      if (!laterIds) laterIds = std::make_unique<std::unordered_set<std::int64_t>>();
      return laterIds->insert(*id).second;
    }
  };

  static std::string KeyOf(const race::RaceCard& card) {
    return card.RaceDate + '\x1f' + card.TrackName + '\x1f' +
           race::RaceNumberValue(card.RaceNumber);
  }

  // Ranked as `open` would rank it: without its scratched horses.
  static store::SavedRace Ranked(const card::CardRace& race) {
    store::SavedRace record;
    record.card = race.card;
    record.state = store::RaceState::kRanked;
    record.run = race.run;
    record.ranking = store::RankingOf(
        race::RankHorses(race.card, race::kFixedWeights, race.run.ScratchedRows()));
    return record;
  }

  void Replace(store::RaceId id, store::SavedRace& record) {
    const std::optional<store::SavedRace> old = races_.Load(id);
    if (!old) throw store::StoreError("saved race " + std::to_string(id) + " went away");
    record.id = id;
    record.revision = old->revision;
    record.firstSaved = old->firstSaved;
    record.resultRecorded = true;  // the race is as the card has it, result and all
    if (races_.Update(record) != store::SaveOutcome::kSaved) {
      throw store::StoreError("saved race " + std::to_string(id) + " could not be replaced");
    }
  }

  store::RaceStore& races_;
  bool replace_;
  bool storeWasEmpty_;
  Problems problems_;
  std::string name_;
  bool ok_ = true;
  long count_ = 0;
  IdRanges ids_;
  std::unordered_map<std::string, KeyRaces> keys_;  // by the full keys of this import's races
};

std::string Summary(const Importer& importer) {
  const long count = importer.Count();
  return "Imported " + text::Counted(count, "race") +
         (count == 0 ? "" : (count == 1 ? ", ID " : ", IDs ") + importer.Ids().Text());
}

}  // namespace

namespace {

// Imports into the store at `path`; true when everything was stored.
bool ImportInto(const std::string& path, store::RaceStore::Mode mode, const ImportRequest& request,
                std::ostream& out, Problems problems) {
  auto races = store::RaceStore::Open(path, mode, kCommandBusyTimeout);
  races->Begin();
  // Asked inside the transaction: no other writer can add a race meanwhile.
  Importer importer(*races, request.replace, !races->Last(), problems);
  for (const std::string& file : request.files) importer.ReadFile(file);
  if (!importer.Ok()) {
    races->Rollback();
    problems.Say("nothing imported");
    return false;
  }
  races->Commit();
  out << Summary(importer) << '\n';
  return true;
}

// Imports into a new store made beside its place, put there once all is stored.
Outcome ImportIntoNew(StoreInTheMaking& making, const ImportRequest& request, std::ostream& out,
                      Problems problems) {
  std::ostringstream summary;
  if (!ImportInto(making.Made(), store::RaceStore::Mode::kMaking, request, summary, problems))
    return Outcome::kFailed;
  try {
    making.PutInPlace();
  } catch (const FileFailure& failure) {
    if (!making.Placed()) throw;
    out << summary.str();  // the races are there all the same
    problems.Say(failure.what());
    return Outcome::kFailed;
  }
  out << summary.str();
  return Outcome::kDone;
}

}  // namespace

Outcome ImportCards(const ImportRequest& request, std::ostream& out, Problems problems) {
  try {
    // A store not there yet is made beside its place: a failed import makes none.
    const std::optional<std::string> beside = StoreInTheMaking::NameBeside(request.storePath);
    if (beside) {
      StoreInTheMaking making(request.storePath, *beside);
      return ImportIntoNew(making, request, out, problems);
    }
    return ImportInto(request.storePath, store::RaceStore::Mode::kCreate, request, out, problems)
               ? Outcome::kDone
               : Outcome::kFailed;
  } catch (const store::StoreBusy&) {
    throw;
  } catch (const store::StoreError& failure) {
    problems.Say(std::string(failure.what()) + "; nothing imported");
    return Outcome::kFailed;
  } catch (const FileFailure& failure) {
    problems.Say(std::string(failure.what()) + "; nothing imported");
    return Outcome::kFailed;
  }
}

}  // namespace korvant::commands
