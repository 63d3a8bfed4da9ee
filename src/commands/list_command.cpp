#include "commands/list_command.h"

#include "commands/list_lines.h"
#include "commands/store_command.h"
#include "store/race_store.h"

namespace korvant::commands {
namespace {

void ListFrom(store::RaceStore& races, const ListRequest& request, std::ostream& out,
              int& damaged) {
  bool headed = false;
  const std::size_t limit = request.all ? 0 : kListedByDefault;
  races.ForEachSummary(limit, [&](const store::RaceSummary& race) {
    if (request.format == ListFormat::kTsv) {
      out << TsvLine(race) << '\n';
    } else {
      if (!headed) out << TableHeading() << '\n';
      headed = true;
      out << TableLine(race, request.now) << '\n';
    }
    if (race.damaged) ++damaged;
  });
  if (!headed && request.format == ListFormat::kText) out << kNoSavedRaces << '\n';
}

}  // namespace

Outcome ListRaces(const ListRequest& request, std::ostream& out, Problems problems) {
  int damaged = 0;
  try {
    auto races = store::RaceStore::Open(request.storePath, store::RaceStore::Mode::kExisting,
                                        kCommandBusyTimeout);
    ListFrom(*races, request, out, damaged);
  } catch (const store::StoreMissing&) {
    if (request.format == ListFormat::kText) out << kNoSavedRaces << '\n';
  }
  if (damaged == 0) return Outcome::kDone;
  problems.Say(std::to_string(damaged) + (damaged == 1 ? " race" : " races") + " in " +
               request.storePath + " cannot be read back (damaged); left as " +
               (damaged == 1 ? "it is" : "they are"));
  return Outcome::kFailed;
}

}  // namespace korvant::commands
