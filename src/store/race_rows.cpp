#include "store/race_rows.h"

#include "store/race_check.h"
#include "store/race_columns.h"
#include "store/race_sql.h"
#include "store/sqlite_db.h"

namespace korvant::store {
namespace {

// Every column holds the kind of value the program writes there.
bool KindsAsWritten(const Statement& row) {
  const std::vector<RaceColumn>& columns = RaceColumns();
  for (size_t k = 0; k < columns.size(); ++k) {
    if (!HeldKind(columns[k].held, row.KindOf(static_cast<int>(k)))) return false;
  }
  return true;
}

}  // namespace

ColumnParameters::ColumnParameters(const Statement& statement) {
  for (const RaceColumn& column : RaceColumns())
    parameters_.push_back(statement.Parameter(ParameterOf(column.name)));
}

void BindRace(Statement& statement, const ColumnParameters& parameters, const SavedRace& race) {
  const std::vector<RaceColumn>& columns = RaceColumns();
  for (size_t k = 0; k < columns.size(); ++k) {
    if (const int parameter = parameters.Of(k); parameter != 0 && columns[k].bind)
      columns[k].bind(statement, parameter, race);
  }
}

SavedRace ReadRaceRow(const Statement& row, std::string& damage) {
  SavedRace race;
  damage.clear();
  const std::vector<RaceColumn>& columns = RaceColumns();
  if (!KindsAsWritten(row)) {
    race.id = row.Int(static_cast<int>(ColumnIndex(kIdColumn)));
    damage = "a column holds a value of the wrong kind";
    return race;
  }
  for (size_t k = 0; k < columns.size() && damage.empty(); ++k)
    damage = columns[k].read(row, static_cast<int>(k), race);
  if (damage.empty()) damage = RaceDamage(race);
  return race;
}

RaceSummary ReadSummaryRow(const Statement& row) {
  std::string damage;
  const SavedRace race = ReadRaceRow(row, damage);
  RaceSummary summary;
  summary.id = race.id;
  summary.damaged = !damage.empty();
  if (summary.damaged) return summary;
  summary.lastSaved = race.lastSaved;
  summary.date = race.card.RaceDate;
  summary.track = race.card.TrackName;
  summary.raceNumber = race.card.RaceNumber;
  summary.horseCount = race.card.HorseCount;
  summary.state = race.state;
  summary.horseNames.assign(race.card.HorseNames.begin() + 1,
                            race.card.HorseNames.begin() + 1 + race::kFormHorses);
  summary.run = race.run;
  if (race.ranking && !race.ranking->order.empty()) {
    const int best = race.ranking->order[0];
    if (best <= race::kFormHorses) summary.bestHorse = race.card.HorseNames[best];
    if (race.ranking->order.size() > 1)
      summary.runnerUpScore = race.ranking->scores[race.ranking->order[1] - 1];
  }
  return summary;
}

std::string StateWord(const RaceSummary& race) {
  if (race.damaged) return "damaged";
  return race.state == RaceState::kRanked ? "ranked" : "typing";
}

}  // namespace korvant::store
