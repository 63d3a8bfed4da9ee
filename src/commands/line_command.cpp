/*
 * Loads one saved race, chooses a model, ranks the race with that model's weights, prices it and
 * writes the report in the format asked for. Each step needs the one before it, and the first that
 * fails says why and ends the command. Nothing reaches `out` until the whole report has been put
 * together.
 */
#include "commands/line_command.h"

#include "commands/priced_race.h"
#include "commands/store_command.h"
#include "store/race_name.h"
#include "store/race_store.h"

namespace korvant::commands {
namespace {

// A missing store, an unknown name and an ID with no race all end as nullopt, so the caller has
// one message for them; other store errors pass through.
std::optional<store::SavedRace> LoadRace(const std::string& storePath, const std::string& name) {
  try {
    auto races =
        store::RaceStore::Open(storePath, store::RaceStore::Mode::kExisting, kCommandBusyTimeout);
    const std::optional<store::RaceId> id = store::RaceNamed(*races, name);
    if (id) return races->Load(*id);
  } catch (const store::StoreMissing&) {
  }
  return std::nullopt;
}

std::string Written(const LineReport& report, LineFormat format) {
  switch (format) {
    case LineFormat::kCsv:
      return LineCsv(report);
    case LineFormat::kJson:
      return LineJson(report);
    case LineFormat::kText:
      break;
  }
  return LineText(report);
}

}  // namespace

Outcome LineRace(const LineRequest& request, std::ostream& out, Problems problems) {
  const std::optional<store::SavedRace> race = LoadRace(request.storePath, request.race);
  if (!race) {
    problems.Say(UnknownRace(request.race));
    return Outcome::kFailed;
  }
  const auto model = ChooseModel(request.model, request.storePath);
  if (const auto* why = std::get_if<std::string>(&model)) {
    problems.Say("race " + std::to_string(race->id) + ": no line: " + *why);
    return Outcome::kFailed;
  }
  // A reference into `model`, which must outlive its use in the report below.
  const LineModel& chosen = std::get<LineModel>(model);
  // Ranked afresh without the scratched horses, since the saved ranking need not come from these
  // weights.
  const race::Handicap ranked =
      race::RankHorses(race->card, chosen.rankWeights, race->run.ScratchedRows());
  if (ranked.PositionCount < 2) {
    problems.Say("race " + std::to_string(race->id) + ": no line: fewer than two horses run");
    return Outcome::kFailed;
  }
  const auto priced = PriceRankedRace(race->card, race->run, ranked, chosen, request.kelly);
  if (const auto* why = std::get_if<std::string>(&priced)) {
    problems.Say("race " + std::to_string(race->id) + ": no line: " + *why);
    return Outcome::kFailed;
  }
  const LineReport report{
      race->id,      race->card,         ranked,         std::get<PricedRace>(priced), chosen,
      request.kelly, {request.bankroll}, request.exotics};
  out << Written(report, request.format);
  return Outcome::kDone;
}

}  // namespace korvant::commands
