#include "commands/delete_command.h"

#include <algorithm>

#include "commands/store_command.h"
#include "rules/race_id.h"
#include "store/race_store.h"

namespace korvant::commands {
namespace {

struct Outcome {
  std::vector<store::RaceId> removed;
  std::vector<std::string> unknown;
};

// Each ID once, in the order given: "7" and "007" are the same race.
std::vector<std::string> Distinct(const std::vector<std::string>& ids) {
  std::vector<std::string> once;
  const auto same = [](const std::string& a, const std::string& b) {
    const auto idA = rules::ReadRaceId(a);
    return idA ? idA == rules::ReadRaceId(b) : a == b;
  };
  for (const std::string& id : ids) {
    const auto seen = [&](const std::string& earlier) { return same(earlier, id); };
    if (std::none_of(once.begin(), once.end(), seen)) once.push_back(id);
  }
  return once;
}

Outcome RemoveAll(store::RaceStore& races, const std::vector<std::string>& ids) {
  Outcome outcome;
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

int DeleteRaces(const DeleteRequest& request, std::ostream& out, std::ostream& err) {
  Outcome outcome;
  try {
    auto races = store::RaceStore::Open(ChosenStorePath(request.store),
                                        store::RaceStore::Mode::kExisting, kCommandBusyTimeout);
    outcome = RemoveAll(*races, request.races);
  } catch (const store::StoreMissing&) {
    outcome.unknown = Distinct(request.races);
  } catch (const store::StoreError& failure) {
    err << "korvant: " << failure.what() << '\n';
    return 1;
  }
  for (store::RaceId id : outcome.removed) out << "Deleted race " << id << '\n';
  for (const std::string& id : outcome.unknown) err << "korvant: no saved race " << id << '\n';
  out.flush();
  return outcome.unknown.empty() && out ? 0 : 1;
}

}  // namespace korvant::commands
