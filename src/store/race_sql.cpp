#include "store/race_sql.h"

#include <functional>
#include <iterator>

#include "store/race_columns.h"

namespace korvant::store {
namespace {

// The columns that pass `keep`, each made by `form`, joined by `separator`.
std::string Joined(const std::function<bool(const RaceColumn&)>& keep,
                   const std::function<std::string(const RaceColumn&)>& form,
                   const std::string& separator) {
  std::string text;
  for (const RaceColumn& column : RaceColumns()) {
    if (!keep(column)) continue;
    if (!text.empty()) text += separator;
    text += form(column);
  }
  return text;
}

std::string Name(const RaceColumn& column) {
  return column.name;
}

std::string Definition(const RaceColumn& column) {
  return column.name + " " + std::string(column.declaration);
}

bool BoundOnInsert(const RaceColumn& column) {
  return column.written != Written::kByTheStore;
}

}  // namespace

std::string ParameterOf(const std::string& column) {
  return ":" + column;
}

std::string ColumnsOfLayout(int layout) {
  const auto added = [layout](const RaceColumn& c) { return c.sinceLayout == layout; };
  if (layout == 1) return "CREATE TABLE races (" + Joined(added, Definition, ", ") + ");\n";
  return Joined(
             added,
             [](const RaceColumn& c) { return "ALTER TABLE races ADD COLUMN " + Definition(c); },
             ";\n") +
         ";\n";
}

std::string SelectRacesSql() {
  return "SELECT " + Joined([](const RaceColumn&) { return true; }, Name, ", ") + " FROM races";
}

std::string HighestIdGivenSql() {
  return "max(coalesce((SELECT seq FROM sqlite_sequence WHERE name = 'races'), 0), "
         "coalesce((SELECT max(id) FROM races), 0))";
}

std::string InsertRaceSql() {
  // The mark is the ID the row is about to get: the next after the highest
  // ever given (the table's AUTOINCREMENT rule).
  const auto value = [](const RaceColumn& c) {
    if (c.name == kRevisionColumn) return std::string("1");
    if (c.name == kListMarkColumn) return "(SELECT " + HighestIdGivenSql() + " + 1)";
    return ParameterOf(c.name);
  };
  const auto inserted = [](const RaceColumn& c) {
    return BoundOnInsert(c) || c.name == kRevisionColumn || c.name == kListMarkColumn;
  };
  return "INSERT INTO races (" + Joined(inserted, Name, ", ") + ") VALUES (" +
         Joined(inserted, value, ", ") + ")";
}

std::string UpdateRaceSql() {
  const std::string edited(kEditedColumn);
  const std::string cardChanged =
      Joined([](const RaceColumn& c) { return c.part == Part::kCard; },
             [](const RaceColumn& c) { return c.name + " IS NOT " + ParameterOf(c.name); }, " OR ");
  const std::string saved =
      Joined([](const RaceColumn& c) { return c.written == Written::kEverySave; },
             [](const RaceColumn& c) { return c.name + " = " + ParameterOf(c.name); }, ", ");
  const std::string revision(kRevisionColumn);
  const std::string mark(kListMarkColumn);
  const std::string id(kIdColumn);
  const std::string flipped =
      mark + " = (CASE WHEN " + mark + " = " + id + " THEN -" + id + " ELSE " + id + " END), ";
  return "UPDATE races SET " + revision + " = " + revision + " + 1, " + flipped + saved + ", " +
         edited + " = (CASE WHEN " + std::string(kResultRecordedParameter) + " THEN 0 ELSE (" +
         edited + " OR " + ParameterOf(edited) + " OR (" + std::string(kFinishColumn) +
         " IS NOT NULL AND (" + cardChanged + "))) END) WHERE " + std::string(kIdColumn) + " = " +
         ParameterOf(std::string(kIdColumn)) + " AND " + revision + " = " + ParameterOf(revision) +
         " RETURNING " + edited;
}

namespace {

// The columns `list` reads, in the order of ListedColumn: the listing's
// order first, so that the index on them serves it.
constexpr std::string_view kListedColumns[] = {
    "last_saved", "id",        "race_date",   "track",       "race_number", "horse_count",
    "state",      "list_best", "list_second", "list_winner", "win_payoff",  kListMarkColumn};
static_assert(std::size(kListedColumns) == static_cast<size_t>(ListedColumn::kCount));

std::string ListedColumnNames() {
  std::string names;
  for (std::string_view name : kListedColumns) {
    if (!names.empty()) names += ", ";
    names += name;
  }
  return names;
}

}  // namespace

std::string ListedRacesSql() {
  return "SELECT " + ListedColumnNames() + " FROM races ORDER BY last_saved DESC, id DESC";
}

std::string ListingLayoutSql() {
  const std::string mark(kListMarkColumn);
  // The listing's index holds every column `list` reads, so that the list is
  // read from the index alone; ascending, so that a new race goes at its end.
  // A change made by another program leaves the mark as it was (the
  // program's own saves flip its sign): the trigger then clears it. A row
  // copied or moved to another ID carries a mark that is not its own.
  return "DROP INDEX races_by_save;\n"
         "CREATE INDEX races_listed ON races (" +
         ListedColumnNames() +
         ");\n"
         "CREATE TRIGGER races_changed_elsewhere AFTER UPDATE ON races WHEN NEW." +
         mark + " IS NOT NULL AND NEW." + mark + " IS OLD." + mark + " BEGIN UPDATE races SET " +
         mark + " = NULL WHERE id = NEW.id; END;\n";
}

// Whether any race has some column of `part` set.
std::string AnyRaceWithSql(Part part) {
  return "SELECT EXISTS (SELECT 1 FROM races WHERE " +
         Joined([part](const RaceColumn& c) { return c.part == part; },
                [](const RaceColumn& c) { return c.name + " IS NOT NULL"; }, " OR ") +
         ")";
}

std::string AnyRaceRunSql() {
  return AnyRaceWithSql(Part::kRun);
}

std::string AnyRaceBettingSql() {
  return AnyRaceWithSql(Part::kBetting);
}

}  // namespace korvant::store
