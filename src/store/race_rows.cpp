/*
 * Moves races between SavedRace and table rows, driven by RaceColumns(). For a save,
 * ColumnParameters finds the parameters once and BindRace fills them. ReadRaceRow checks the
 * kinds, then each value, then the race as a whole; ReadSummaryRow and FillListing build on it.
 * ReadListedRow is the short way, relying on the row's mark, and returns false when the row needs
 * the full reading.
 */
#include "store/race_rows.h"

#include "store/packed_listing.h"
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
    // The index k is also the result column, which holds only because SelectRacesSql() lists the
    // columns in this order.
    if (!HeldKind(columns[k].held, row.KindOf(static_cast<int>(k)))) return false;
  }
  return true;
}

// A column of a listed row, read with one call to the statement. Take reads
// a text into `into`: false when it is not printable text, as it goes to a
// terminal.
RowValue At(const Statement& row, ListedColumn column) {
  return row.Value(static_cast<int>(column));
}

bool Take(const RowValue& value, std::string& into) {
  const std::optional<std::string_view> text = value.TextIfText();
  if (!text || !Printable(*text)) return false;
  into.assign(*text);
  return true;
}

// The mark is the row's own: the row is as the program wrote it.
bool Marked(const RowValue& mark, const RowValue& id) {
  if (mark.KindOf() != RowValue::Kind::kInteger || id.KindOf() != RowValue::Kind::kInteger)
    return false;
  const std::int64_t markValue = mark.Int(), idValue = id.Int();
  // Each save flips the sign, so both count: mark -7 is row 7's own, but not that of a copy with
  // ID 8.
  return markValue == idValue || markValue == -idValue;
}

}  // namespace

ColumnParameters::ColumnParameters(const Statement& statement) {
  for (const RaceColumn& column : RaceColumns())
    parameters_.push_back(statement.Parameter(ParameterOf(column.name)));
}

void BindRace(Statement& statement, const ColumnParameters& parameters, const SavedRace& race) {
  const std::vector<RaceColumn>& columns = RaceColumns();
  for (size_t k = 0; k < columns.size(); ++k) {
    // A column without a bind function is left to the caller, as FillListing binds the ID itself.
    if (const int parameter = parameters.Of(k); parameter != 0 && columns[k].bind)
      columns[k].bind(statement, parameter, race);
  }
}

SavedRace ReadRaceRow(const Statement& row, std::string& damage) {
  SavedRace race;
  damage.clear();
  const std::vector<RaceColumn>& columns = RaceColumns();
  if (!KindsAsWritten(row)) {
    // The column readers may run only on the kinds they expect, so just the ID is taken, to tell
    // which race is damaged.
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
  Statement fill = db.Prepare(FillListingSql(), "upgrading the store");
  const ColumnParameters parameters(fill);
  std::string damage;
  while (rows.Step()) {
    const SavedRace race = ReadRaceRow(rows, damage);
    if (!damage.empty()) continue;
    // MarkFlippedSql() gives a row still without a mark its plain ID, because NULL = id does not
    // hold and the ELSE applies.
    BindRace(fill, parameters, race);
    fill.Bind(":id", race.id).Run();
  }
}

bool ReadListedRow(const Statement& row, RaceSummary& into) {
  using C = ListedColumn;
  const RowValue id = At(row, C::kId);
  if (!Marked(At(row, C::kMark), id)) return false;
  const std::optional<ByteView> packed = At(row, C::kPacked).BlobIfBlob();
  if (!packed || !UnpackListing(*packed, into) || !Take(At(row, C::kLastSaved), into.lastSaved))
    return false;
  into.id = id.Int();
  // The caller may reuse the summary from line to line, so an earlier row's flag must be cleared.
  into.damaged = false;
  return true;
}

}  // namespace korvant::store
