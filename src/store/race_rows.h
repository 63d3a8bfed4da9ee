#pragma once
// A race as a row of the races table and back, by the one list of columns:
// binding a race's values to a statement made from it and reading a row
// selected with SelectRacesSql() into a race.

#include <string>
#include <vector>

#include "store/race_store.h"

namespace korvant::store {

class Database;
class Statement;

// A statement's parameter for each column, found once by the column's name
// (0 where the statement has none), so that saving many races looks up no
// name twice.
class ColumnParameters {
 public:
  explicit ColumnParameters(const Statement& statement);
  int Of(size_t column) const { return parameters_[column]; }

 private:
  std::vector<int> parameters_;
};

// Binds every column of the race that `statement` has a parameter for.
void BindRace(Statement& statement, const ColumnParameters& parameters, const SavedRace& race);

// A row selected with SelectRacesSql(). `damage` tells what is wrong with it
// (empty when the row is sound); the race is then not to be used.
SavedRace ReadRaceRow(const Statement& row, std::string& damage);

// One line of the listing from a row selected with SelectRacesSql(); the whole
// race is checked, so a race listed is a race that loads. kWith fills the
// horses' names.
enum class Names { kWithout, kWith };
RaceSummary ReadSummaryRow(const Statement& row, Names names = Names::kWithout);

// Writes the listing's columns and mark of every sound race, as the
// program's saves do: the step that brings an older store to the listing's
// layout. A damaged race is left as it is, without the mark.
void FillListing(Database& db);

// One line of the listing from a row selected with ListedRacesSql(), read
// into `into` (its texts' room reused from line to line): true when the row
// carries its own listing mark (race_columns.h) and holds what the program
// writes there; false when the row is to be read and checked in full.
bool ReadListedRow(const Statement& row, RaceSummary& into);

}  // namespace korvant::store
