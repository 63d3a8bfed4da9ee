#pragma once
// The races table's statements, made from its one list of columns
// (race_columns.h). Values are bound by name: a column's parameter is its
// name after a colon (":track").

#include <string>
#include <string_view>

namespace korvant::store {

// The columns that layout `layout` adds: CREATE TABLE for the first layout,
// ALTER TABLE ... ADD COLUMN for each later one.
std::string ColumnsOfLayout(int layout);

// Every column in the table's order, so that result column k is RaceColumns()[k].
std::string SelectRacesSql();

// A new race with revision 1; the store gives the ID.
std::string InsertRaceSql();

// Saves over :id while its revision is still :revision, raising it. The
// right-hand sides see the row as it was, so a race that had a result and
// comes back with another card is marked as edited after its result; the
// mark stays until a save binds kResultRecordedParameter to 1 (the result
// recorded again). Returns the mark.
std::string UpdateRaceSql();

// The update's parameter that is 1 when the save records the result afresh.
inline constexpr std::string_view kResultRecordedParameter = ":result_recorded";

// The highest ID the store has given out, counting deleted races, as an
// expression.
std::string HighestIdGivenSql();

// The columns `list` reads, newest first (latest save, then higher ID): all
// it shows but the save time is packed in one (packed_listing.h).
enum class ListedColumn { kLastSaved, kId, kPacked, kMark, kCount };
std::string ListedRacesSql();

// What layout 5 adds beside its columns: the listing's index, in place of
// the first layout's index by save time, and the trigger that clears the
// listing's mark (race_columns.h) of a row changed by another program.
std::string ListingLayoutSql();
// The step to layout 6: the packed listing's column in place of layout 5's
// three, and the listing's index on it.
std::string PackedListingLayoutSql();

// The listing's mark set to the row's own ID with its sign flipped, as a
// save of the program writes it: an assignment for UPDATE ... SET.
std::string MarkFlippedSql();
// Writes the listing's columns (bound by name, as a save binds them) and the
// mark of the race :id.
std::string FillListingSql();

// Whether any race has something recorded of how it was run.
std::string AnyRaceRunSql();
// Whether any race has a horse's odds or entry mark recorded.
std::string AnyRaceBettingSql();

// The parameter of a column: its name after a colon.
std::string ParameterOf(const std::string& column);

}  // namespace korvant::store
