#include "store/race_rows.h"

#include "store/race_check.h"
#include "store/race_columns.h"
#include "store/race_listing.h"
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

bool Printable(std::string_view text) {
  for (const char c : text) {
    if (c < 32 || c > 126) return false;
  }
  return true;
}

// Each Take reads a column of a listed row into `into`: false when it does
// not hold what the program writes there. Every text is checked to be
// printable, as it goes to a terminal.
bool Take(const Statement& row, ListedColumn column, std::string& into) {
  const std::optional<std::string_view> text = row.TextIfText(static_cast<int>(column));
  if (!text || !Printable(*text)) return false;
  into.assign(*text);
  return true;
}

bool Take(const Statement& row, ListedColumn column, std::optional<std::string>& into) {
  if (row.IsNull(static_cast<int>(column))) {
    into.reset();
    return true;
  }
  if (!into) into.emplace();
  return Take(row, column, *into);
}

bool Take(const Statement& row, ListedColumn column, double& into) {
  const int col = static_cast<int>(column);
  if (!HeldKind(Held::kNumber, row.KindOf(col))) return false;
  into = row.Real(col);
  return true;
}

bool Take(const Statement& row, ListedColumn column, std::optional<double>& into) {
  const int col = static_cast<int>(column);
  const Statement::Kind kind = row.KindOf(col);
  if (!HeldKind(Held::kNumberOrNull, kind)) return false;
  into.reset();
  if (kind != Statement::Kind::kNull) into = row.Real(col);
  return true;
}

// The mark is the row's own: the row is as the program wrote it.
bool Marked(const Statement& row) {
  const int mark = static_cast<int>(ListedColumn::kMark), id = static_cast<int>(ListedColumn::kId);
  if (row.KindOf(mark) != Statement::Kind::kInteger || row.KindOf(id) != Statement::Kind::kInteger)
    return false;
  const std::int64_t markValue = row.Int(mark), idValue = row.Int(id);
  return markValue == idValue || markValue == -idValue;
}

bool TakeState(const Statement& row, RaceState& into) {
  const std::optional<std::string_view> state =
      row.TextIfText(static_cast<int>(ListedColumn::kState));
  if (state == kRankedState) {
    into = RaceState::kRanked;
  } else if (state == kTypingState) {
    into = RaceState::kTyping;
  } else {
    return false;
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

RaceSummary ReadSummaryRow(const Statement& row, Names names) {
  std::string damage;
  const SavedRace race = ReadRaceRow(row, damage);
  if (!damage.empty()) {
    RaceSummary summary;
    summary.id = race.id;
    summary.damaged = true;
    return summary;
  }
  RaceSummary summary = SummaryOf(race);
  if (names == Names::kWith) {
    const auto first = race.card.HorseNames.begin() + 1;
    summary.horseNames.assign(first, first + race::kFormHorses);
  }
  return summary;
}

bool ReadListedRow(const Statement& row, RaceSummary& into) {
  using C = ListedColumn;
  if (!Marked(row)) return false;
  into.id = row.Int(static_cast<int>(C::kId));
  into.damaged = false;
  double horses = 0;
  std::optional<double> runnerUp;
  const bool sound = Take(row, C::kLastSaved, into.lastSaved) && Take(row, C::kDate, into.date) &&
                     Take(row, C::kTrack, into.track) &&
                     Take(row, C::kRaceNumber, into.raceNumber) &&
                     Take(row, C::kHorseCount, horses) && TakeState(row, into.state) &&
                     Take(row, C::kRunnerUpScore, runnerUp) && Take(row, C::kWinner, into.winner) &&
                     Take(row, C::kWinPayoff, into.winPayoff);
  std::optional<std::string> best;
  if (!sound || !Take(row, C::kBestHorse, best)) return false;
  into.bestHorse = best.value_or("");
  into.horseCount = static_cast<float>(horses);
  into.runnerUpScore.reset();
  if (runnerUp) into.runnerUpScore = static_cast<float>(*runnerUp);
  return true;
}

}  // namespace korvant::store
