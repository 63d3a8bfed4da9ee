#include "store/race_sql.h"

#include <functional>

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

std::string InsertRaceSql() {
  const auto value = [](const RaceColumn& c) {
    return c.name == kRevisionColumn ? std::string("1") : ParameterOf(c.name);
  };
  const auto inserted = [](const RaceColumn& c) {
    return BoundOnInsert(c) || c.name == kRevisionColumn;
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
  return "UPDATE races SET " + revision + " = " + revision + " + 1, " + saved + ", " + edited +
         " = (CASE WHEN " + std::string(kResultRecordedParameter) + " THEN 0 ELSE (" + edited +
         " OR " + ParameterOf(edited) + " OR (" + std::string(kFinishColumn) +
         " IS NOT NULL AND (" + cardChanged + "))) END) WHERE " + std::string(kIdColumn) + " = " +
         ParameterOf(std::string(kIdColumn)) + " AND " + revision + " = " + ParameterOf(revision) +
         " RETURNING " + edited;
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
