#pragma once
// The one layout of a saved race: every column of the races table, what it
// holds, since which layout, and how a race's value is bound to it and read
// back. The table's statements, its steps from one layout to the next and the
// check of what a row holds all follow from this list; nothing else names a
// column by its position.

#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "store/race_store.h"
#include "store/sqlite_db.h"

namespace korvant::store {

// The kinds of SQLite value a column holds as the program writes it; a row
// holding any other kind is damaged (SQLite would read a text as 0 without a
// word).
enum class Held {
  kText,
  kInteger,
  kNumber,
  kBlob,
  kBlobOrNull,
  kNumberOrNull,
  kTextOrNull,
  kIntegerOrNull
};

// How a save writes the column.
enum class Written {
  kByTheStore,  // the ID, the revision and the listing's mark: never bound from the race
  kFirstSave,   // bound by the insert, kept as it is by every update
  kEverySave,
  kOnceSet,  // an update may set it; only a save recording the result again clears it
};

// What the column is a part of. The betting (final odds, coupled entries)
// neither feeds the ranking nor tells how the race was run: recording it after
// a result leaves the race unmarked. The listing is what `list` shows that a
// race's other columns give only after unpacking them, kept beside them by
// every save (see kListMarkColumn).
enum class Part { kKeeping, kCard, kRanking, kRun, kBetting, kListing };

struct RaceColumn {
  std::string name;
  std::string_view declaration;  // its type and constraints, as in CREATE TABLE
  int sinceLayout;
  Held held;
  Written written;
  Part part;  // a change to a card column after a result marks the race as edited
  // Binds the race's value to the statement's parameter `parameter`.
  std::function<void(Statement&, int parameter, const SavedRace&)> bind;
  // Reads the value of result column `column` into the race; returns what is
  // wrong with it, empty when it is sound. Only called when the kind is held.
  std::function<std::string(const Statement&, int column, SavedRace&)> read;
  int untilLayout = 0;  // the layout that drops it; 0 while the table has it
};

// The columns of this program's layout, in the order SELECT lists them in.
const std::vector<RaceColumn>& RaceColumns();
// Every column any layout had, those dropped since among them, in the order
// they were added: what each layout's step adds and drops.
const std::vector<RaceColumn>& LayoutColumns();

// The columns the program refers to in its own SQL.
inline constexpr std::string_view kIdColumn = "id";
inline constexpr std::string_view kRevisionColumn = "revision";
inline constexpr std::string_view kFinishColumn = "finish";
inline constexpr std::string_view kEditedColumn = "edited_after_result";
// The listing's mark: plus or minus the race's ID while the row is as the
// program last wrote (and checked) it. Every save of the program flips its
// sign; the store's trigger clears it when a row is changed in any
// other way, and `list` checks in full a row without the mark or with a mark
// of another ID (a row copied or moved elsewhere).
inline constexpr std::string_view kListMarkColumn = "list_mark";
// The layout that added the listing's mark and columns, and the one that
// packed what `list` shows into one column (packed_listing.h).
inline constexpr int kListingLayout = 5;
inline constexpr int kPackedListingLayout = 6;

// The state column's two texts.
inline constexpr std::string_view kTypingState = "typing";
inline constexpr std::string_view kRankedState = "ranked";

// The position of the column named `name` in RaceColumns().
size_t ColumnIndex(std::string_view name);

// Whether `kind` is one the column holds.
bool HeldKind(Held held, Statement::Kind kind);

}  // namespace korvant::store
