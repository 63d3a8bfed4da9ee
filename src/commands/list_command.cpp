#include "commands/list_command.h"

#include <cstdio>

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
  if (!headed && request.format == ListFormat::kText) out << "No saved races yet.\n";
}

}  // namespace

int ListRaces(const ListRequest& request, std::ostream& out, std::ostream& err) {
  std::string path;
  int damaged = 0;
  try {
    path = ChosenStorePath(request.store);
    auto races =
        store::RaceStore::Open(path, store::RaceStore::Mode::kExisting, kCommandBusyTimeout);
    ListFrom(*races, request, out, damaged);
  } catch (const store::StoreMissing&) {
    if (request.format == ListFormat::kText) out << "No saved races yet.\n";
  } catch (const store::StoreError& failure) {
    err << "korvant: " << failure.what() << '\n';
    return 1;
  }
  out.flush();
  if (!out) {
    err << "korvant: cannot write the list of saved races\n";
    return 1;
  }
  if (damaged > 0) {
    err << "korvant: " << damaged << (damaged == 1 ? " race" : " races") << " in " << path
        << " cannot be read back (damaged); left as " << (damaged == 1 ? "it is" : "they are")
        << '\n';
    return 1;
  }
  return 0;
}

}  // namespace korvant::commands
