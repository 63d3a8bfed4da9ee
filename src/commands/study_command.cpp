/*
 * Collects finished races from the store, runs the study on them and prints the report as text or
 * JSON. Gather counts races at two stages, with a result and actually taken, and those counts
 * choose the message when nothing is left to study. A second check follows the study, since
 * RunStudy may leave out every race it was given.
 */
#include "commands/study_command.h"

#include "commands/store_command.h"
#include "store/race_store.h"
#include "study/report_json.h"
#include "study/study_report.h"

namespace korvant::commands {
namespace {

study::RaceResult ResultOf(const store::SavedRace& race) {
  study::RaceResult result;
  result.id = race.id;
  result.card = race.card;
  result.run = race.run;
  result.editedAfterResult = race.editedAfterResult;
  return result;
}

}  // namespace

Gathered Gather(store::RaceStore& store, const study::RaceFilter& filter) {
  Gathered gathered;
  store.ForEachRace([&](const store::SavedRace& race) {
    if (!race.run.HasPlaces()) return;
    ++gathered.withResult;
    // The filter is asked first, so AddRace sees only races it lets through; a race AddRace turns
    // down is not counted as taken.
    if (filter.Takes(race.card) && study::AddRace(gathered.races, ResultOf(race))) ++gathered.taken;
  });
  return gathered;
}

namespace {

bool Limited(const study::RaceFilter& filter) {
  return filter.track || filter.from || filter.to;
}

}  // namespace

Outcome StudySavedRaces(const StudyRequest& request, std::ostream& out, Problems problems) {
  // Declared outside the try, so a missing store leaves both counts at 0 and ends in the "no race
  // has a result yet" message.
  Gathered gathered;
  try {
    auto races = store::RaceStore::Open(request.storePath, store::RaceStore::Mode::kExisting,
                                        kCommandBusyTimeout);
    gathered = Gather(*races, request.filter);
  } catch (const store::StoreMissing&) {
  }
  if (gathered.taken == 0) {
    // The options are blamed only if one is set and the store does hold results; otherwise, an
    // empty store with --track given would get the wrong explanation.
    problems.Say(gathered.withResult > 0 && Limited(request.filter)
                     ? "no race with a result is within --track, --from and --to"
                     : "no race has a result yet");
    return Outcome::kFailed;
  }
  // The races are moved out here, so only the counts in gathered remain meaningful afterwards.
  const study::StudyReport report = study::RunStudy(std::move(gathered.races), {request.weights});
  if (report.races == 0) {
    const study::LeftOut& left = report.leftOut;
    problems.Say("no race with a result can be studied: " + std::to_string(left.oneRunner) +
                 " with one running horse, " + std::to_string(left.negativeFactorTotal) +
                 " with a factor total below 0, " + std::to_string(left.editedAfterResult) +
                 " edited after their result");
    if (!left.editedIds.empty()) problems.Say(study::BringBackEdited(left));
    return Outcome::kFailed;
  }
  out << (request.format == StudyFormat::kJson ? study::StudyJson(report)
                                               : study::StudyText(report, request.glyphs));
  return Outcome::kDone;
}

}  // namespace korvant::commands
