#include "commands/study_command.h"

#include "commands/fd_output.h"
#include "commands/store_command.h"
#include "store/race_store.h"
#include "study/report_json.h"
#include "study/study_report.h"

namespace korvant::commands {
namespace {

struct Gathered {
  study::StudyRaces races;
  int withResult = 0;  // in the whole store, before the filter
  int taken = 0;       // passed the filter and has a winner that ran
};

study::RaceResult ResultOf(const store::SavedRace& race) {
  study::RaceResult result;
  result.id = race.id;
  result.card = race.card;
  result.run = race.run;
  result.editedAfterResult = race.editedAfterResult;
  return result;
}

Gathered Gather(store::RaceStore& store, const study::RaceFilter& filter) {
  Gathered gathered;
  store.ForEachRace([&](const store::SavedRace& race) {
    if (!race.run.HasPlaces()) return;
    ++gathered.withResult;
    if (filter.Takes(race.card) && study::AddRace(gathered.races, ResultOf(race))) ++gathered.taken;
  });
  return gathered;
}

bool Limited(const study::RaceFilter& filter) {
  return filter.track || filter.from || filter.to;
}

}  // namespace

int StudySavedRaces(const StudyRequest& request, std::ostream& out, std::ostream& err) {
  Gathered gathered;
  try {
    auto races = store::RaceStore::Open(request.storePath, store::RaceStore::Mode::kExisting,
                                        kCommandBusyTimeout);
    gathered = Gather(*races, request.filter);
  } catch (const store::StoreMissing&) {
  } catch (const store::StoreError& failure) {
    err << "korvant: " << failure.what() << '\n';
    return 1;
  }
  if (gathered.taken == 0) {
    err << (gathered.withResult > 0 && Limited(request.filter)
                ? "korvant: no race with a result is within --track, --from and --to\n"
                : "korvant: no race has a result yet\n");
    return 1;
  }
  const study::StudyReport report = study::RunStudy(std::move(gathered.races), {request.weights});
  out << (request.format == StudyFormat::kJson ? study::StudyJson(report)
                                               : study::StudyText(report, request.glyphs));
  out.flush();
  if (const std::string failure = WriteFailure(out); !failure.empty()) {
    err << "korvant: cannot write the study: " << failure << '\n';
    return 1;
  }
  return 0;
}

}  // namespace korvant::commands
