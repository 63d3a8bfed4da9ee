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

// Codes 32 to 126 only.
bool Printable(std::string_view text) {
  for (const char c : text) {
    if (static_cast<unsigned char>(c - 32) > 126 - 32) return false;
  }
  return true;
}

// Each Take reads a column of a listed row into `into`: false when it does
// not hold what the program writes there. Every text is checked to be
// printable, as it goes to a terminal. One call to the statement a column.
RowValue At(const Statement& row, ListedColumn column) {
  return row.Value(static_cast<int>(column));
}

bool Take(const RowValue& value, std::string& into) {
  const std::optional<std::string_view> text = value.TextIfText();
  if (!text || !Printable(*text)) return false;
  into.assign(*text);
  return true;
}

bool Take(const RowValue& value, std::optional<std::string>& into) {
  if (value.KindOf() == RowValue::Kind::kNull) {
    into.reset();
    return true;
  }
  if (!into) into.emplace();
  return Take(value, *into);
}

bool Take(const RowValue& value, double& into) {
  if (!HeldKind(Held::kNumber, value.KindOf())) return false;
  into = value.Real();
  return true;
}

bool Take(const RowValue& value, std::optional<double>& into) {
  const RowValue::Kind kind = value.KindOf();
  if (!HeldKind(Held::kNumberOrNull, kind)) return false;
  into.reset();
  if (kind != RowValue::Kind::kNull) into = value.Real();
  return true;
}

// The mark is the row's own: the row is as the program wrote it.
bool Marked(const RowValue& mark, const RowValue& id) {
  if (mark.KindOf() != RowValue::Kind::kInteger || id.KindOf() != RowValue::Kind::kInteger)
    return false;
  const std::int64_t markValue = mark.Int(), idValue = id.Int();
  return markValue == idValue || markValue == -idValue;
}

bool TakeState(const RowValue& value, RaceState& into) {
  const std::optional<std::string_view> state = value.TextIfText();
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

void FillListing(Database& db) {
  Statement rows = db.Prepare(SelectRacesSql());
  const std::string mark(kListMarkColumn);
  Statement fill = db.Prepare(
      "UPDATE races SET list_best = :list_best, list_second = "
      ":list_second, list_winner = :list_winner, " +
          mark + " = id WHERE id = :id",
      "upgrading the store");
  const ColumnParameters parameters(fill);
  std::string damage;
  while (rows.Step()) {
    const SavedRace race = ReadRaceRow(rows, damage);
    if (!damage.empty()) continue;
    BindRace(fill, parameters, race);
    fill.Bind(":id", race.id).Run();
  }
}

bool ReadListedRow(const Statement& row, RaceSummary& into) {
  using C = ListedColumn;
  const RowValue id = At(row, C::kId);
  if (!Marked(At(row, C::kMark), id)) return false;
  into.id = id.Int();
  into.damaged = false;
  double horses = 0;
  std::optional<double> runnerUp;
  const RowValue best = At(row, C::kBestHorse);
  const bool sound =
      Take(At(row, C::kLastSaved), into.lastSaved) && Take(At(row, C::kDate), into.date) &&
      Take(At(row, C::kTrack), into.track) && Take(At(row, C::kRaceNumber), into.raceNumber) &&
      Take(At(row, C::kHorseCount), horses) && TakeState(At(row, C::kState), into.state) &&
      (best.KindOf() == RowValue::Kind::kNull ? (into.bestHorse.clear(), true)
                                              : Take(best, into.bestHorse)) &&
      Take(At(row, C::kRunnerUpScore), runnerUp) && Take(At(row, C::kWinner), into.winner) &&
      Take(At(row, C::kWinPayoff), into.winPayoff);
  if (!sound) return false;
  into.horseCount = static_cast<float>(horses);
  into.runnerUpScore.reset();
  if (runnerUp) into.runnerUpScore = static_cast<float>(*runnerUp);
  return true;
}

}  // namespace korvant::store
