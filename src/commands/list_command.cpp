/*
 * Lists the saved races by streaming each summary from the store straight to the output. ListRaces
 * opens the store and turns the count of damaged races into the outcome; ListFrom filters, limits
 * and writes. A store that does not exist counts as an empty one, while other store errors pass
 * through to the caller.
 */
#include "commands/list_command.h"

#include "commands/list_lines.h"
#include "commands/store_command.h"
#include "store/race_store.h"
#include "text/text_ops.h"

namespace korvant::commands {
namespace {

bool Filtered(const ListRequest& request) {
  return request.pending || request.track.has_value();
}

bool Passes(const store::RaceSummary& race, const ListRequest& request) {
  if (race.damaged) return true;
  if (request.pending && (race.state != store::RaceState::kRanked || race.winner)) return false;
  return !request.track || text::SameName(race.track, *request.track);
}

std::string NothingListed(const ListRequest& request) {
  return Filtered(request) ? "No saved race matches.\n" : std::string(kNoSavedRaces) + '\n';
}

void ListFrom(store::RaceStore& races, const ListRequest& request, std::ostream& out,
              int& damaged) {
  // 0 stands for no limit, both here and in the call to the store.
  const std::size_t limit = request.all ? 0 : kListedByDefault;
  std::size_t listed = 0;
  std::string line;
  // With filters the store gives every race and the list stops at the limit.
  races.ForEachSummary(Filtered(request) ? 0 : limit, [&](const store::RaceSummary& race) {
    // Returning only skips this race: the walk goes on, so with a filter the races after the
    // twentieth match are still visited but not written.
    if ((limit != 0 && listed == limit) || !Passes(race, request)) return;
    if (request.format == ListFormat::kTsv) {
      out << TsvLine(race) << '\n';
    } else {
      // The heading waits for the first race listed, so an empty result prints just its message.
      if (listed == 0) out << TableHeading() << '\n';
      // One reused text a line: no allocation for each of many races.
      line.clear();
      AppendTableLine(line, race);
      line += '\n';
      out.write(line.data(), static_cast<std::streamsize>(line.size()));
    }
    ++listed;
    // Counts listed races only; a damaged one beyond the limit does not affect the outcome.
    if (race.damaged) ++damaged;
  });
  if (listed == 0 && request.format == ListFormat::kText) out << NothingListed(request);
}

}  // namespace

Outcome ListRaces(const ListRequest& request, std::ostream& out, Problems problems) {
  int damaged = 0;
  try {
    auto races = store::RaceStore::Open(request.storePath, store::RaceStore::Mode::kExisting,
                                        kCommandBusyTimeout);
    ListFrom(*races, request, out, damaged);
  } catch (const store::StoreMissing&) {
    // In TSV nothing is written, so a script reads zero lines rather than a message.
    if (request.format == ListFormat::kText) out << kNoSavedRaces << '\n';
  }
  if (damaged == 0) return Outcome::kDone;
  problems.Say(text::Counted(damaged, "race") + " in " + request.storePath +
               " cannot be read back (damaged); left as " + (damaged == 1 ? "it is" : "they are"));
  return Outcome::kFailed;
}

}  // namespace korvant::commands
