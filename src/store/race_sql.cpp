#include "store/race_sql.h"

#include <functional>
#include <iterator>
#include <span>
#include <vector>

#include "store/race_columns.h"

namespace korvant::store {
namespace {

// The columns of `columns` that pass `keep`, each made by `form`, joined by
// `separator`.
std::string Joined(const std::function<bool(const RaceColumn&)>& keep,
                   const std::function<std::string(const RaceColumn&)>& form,
                   const std::string& separator,
                   const std::vector<RaceColumn>& columns = RaceColumns()) {
  std::string text;
  for (const RaceColumn& column : columns) {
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
  const std::vector<RaceColumn>& ever = LayoutColumns();
  const auto added = [layout](const RaceColumn& c) { return c.sinceLayout == layout; };
  if (layout == 1) return "CREATE TABLE races (" + Joined(added, Definition, ", ", ever) + ");\n";
  std::string steps;
  for (const RaceColumn& column : ever) {
    if (column.sinceLayout == layout)
      steps += "ALTER TABLE races ADD COLUMN " + Definition(column) + ";\n";
  }
  for (const RaceColumn& column : ever) {
    if (column.untilLayout == layout)
      steps += "ALTER TABLE races DROP COLUMN " + column.name + ";\n";
  }
  return steps;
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
  return "UPDATE races SET " + revision + " = " + revision + " + 1, " + MarkFlippedSql() + ", " +
         saved + ", " + edited + " = (CASE WHEN " + std::string(kResultRecordedParameter) +
         " THEN 0 ELSE (" + edited + " OR " + ParameterOf(edited) + " OR (" +
         std::string(kFinishColumn) + " IS NOT NULL AND (" + cardChanged + "))) END) WHERE " +
         std::string(kIdColumn) + " = " + ParameterOf(std::string(kIdColumn)) + " AND " + revision +
         " = " + ParameterOf(revision) + " RETURNING " + edited;
}

namespace {

constexpr std::string_view kListingIndex = "races_listed";

std::string NamesOf(std::span<const std::string_view> names) {
  std::string joined;
  for (std::string_view name : names) {
    if (!joined.empty()) joined += ", ";
    joined += name;
  }
  return joined;
}

// The columns `list` reads, in the order of ListedColumn: the listing's
// order first, so that the index on them serves it.
constexpr std::string_view kListedColumns[] = {"last_saved", "id", "list_packed", kListMarkColumn};
static_assert(std::size(kListedColumns) == static_cast<size_t>(ListedColumn::kCount));

// The index on them holds every column `list` reads, so that the list is read
// from the index alone; ascending, so that a new race goes at its end.
std::string ListingIndexSql(std::span<const std::string_view> columns) {
  return "CREATE INDEX " + std::string(kListingIndex) + " ON races (" + NamesOf(columns) + ");\n";
}

}  // namespace

std::string ListedRacesSql() {
  return "SELECT " + NamesOf(kListedColumns) + " FROM races ORDER BY last_saved DESC, id DESC";
}

std::string ListingLayoutSql() {
  // Layout 5's index, as that layout made it.
  constexpr std::string_view kFifthLayoutListed[] = {
      "last_saved", "id",        "race_date",   "track",       "race_number", "horse_count",
      "state",      "list_best", "list_second", "list_winner", "win_payoff",  kListMarkColumn};
  const std::string mark(kListMarkColumn);
  // A change made by another program leaves the mark as it was (the
  // program's own saves flip its sign): the trigger then clears it. A row
  // copied or moved to another ID carries a mark that is not its own.
  return "DROP INDEX races_by_save;\n" + ListingIndexSql(kFifthLayoutListed) +
         "CREATE TRIGGER races_changed_elsewhere AFTER UPDATE ON races WHEN NEW." + mark +
         " IS NOT NULL AND NEW." + mark + " IS OLD." + mark + " BEGIN UPDATE races SET " + mark +
         " = NULL WHERE id = NEW.id; END;\n";
}

std::string PackedListingLayoutSql() {
  // SQLite drops no column an index holds: the index goes first.
  return "DROP INDEX " + std::string(kListingIndex) + ";\n" +
         ColumnsOfLayout(kPackedListingLayout) + ListingIndexSql(kListedColumns);
}

std::string MarkFlippedSql() {
  const std::string mark(kListMarkColumn);
  const std::string id(kIdColumn);
  return mark + " = (CASE WHEN " + mark + " = " + id + " THEN -" + id + " ELSE " + id + " END)";
}

std::string FillListingSql() {
  return "UPDATE races SET " +
         Joined([](const RaceColumn& c) { return c.part == Part::kListing && c.bind; },
                [](const RaceColumn& c) { return c.name + " = " + ParameterOf(c.name); }, ", ") +
         ", " + MarkFlippedSql() + " WHERE " + std::string(kIdColumn) + " = " +
         ParameterOf(std::string(kIdColumn));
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
