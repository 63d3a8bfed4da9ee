/*
 * Deletes the listed races between one Begin and Commit, then reports. The IDs are first cut down
 * to distinct ones, and each is sorted into removed or unknown as it is tried; an unknown one does
 * not stop the rest but makes the outcome kFailed. Nothing is printed until the commit has
 * returned, so no race is called deleted before then.
 */
#include "commands/delete_command.h"

#include <algorithm>

#include "commands/store_command.h"
#include "rules/race_id.h"
#include "store/race_store.h"

namespace korvant::commands {
namespace {

struct Removal {
  std::vector<store::RaceId> removed;
  std::vector<std::string> unknown;
};

// Each ID once, in the order given: "7" and "007" are the same race.
std::vector<std::string> Distinct(const std::vector<std::string>& ids) {
  std::vector<std::string> once;
  const auto same = [](const std::string& a, const std::string& b) {
    const auto idA = rules::ReadRaceId(a);
    // Text that does not read as an ID is compared as it stands, so it too is reported only once.
    return idA ? idA == rules::ReadRaceId(b) : a == b;
  };
  for (const std::string& id : ids) {
    const auto seen = [&](const std::string& earlier) { return same(earlier, id); };
    // The first spelling stays and is the one a message shows: "007", "7" leaves "007".
    if (std::none_of(once.begin(), once.end(), seen)) once.push_back(id);
  }
  return once;
}

Removal RemoveAll(store::RaceStore& races, const std::vector<std::string>& ids) {
  Removal outcome;
  races.Begin();
  for (const std::string& text : Distinct(ids)) {
    const auto id = rules::ReadRaceId(text);
    if (id && races.Delete(*id)) {
      outcome.removed.push_back(*id);
    } else {
      outcome.unknown.push_back(text);
    }
  }
  races.Commit();
  return outcome;
}

}  // namespace

Outcome DeleteRaces(const DeleteRequest& request, std::ostream& out, Problems problems) {
  Removal removal;
  try {
    auto races = store::RaceStore::Open(request.storePath, store::RaceStore::Mode::kExisting,
                                        kCommandBusyTimeout);
    removal = RemoveAll(*races, request.races);
  } catch (const store::StoreMissing&) {
    // Without a store there are no races, so each distinct ID is reported as unknown.
    removal.unknown = Distinct(request.races);
  }
  for (store::RaceId id : removal.removed) out << "Deleted race " << id << '\n';
  for (const std::string& id : removal.unknown) problems.Say(UnknownRace(id));
  return removal.unknown.empty() ? Outcome::kDone : Outcome::kFailed;
}

}  // namespace korvant::commands
