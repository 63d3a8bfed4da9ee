/*
 * Checks which field a move out of the current one reaches, worked out from nothing but a table of
 * rows, columns and lengths. RaceFormMoves runs on the layout of the real race form, while the
 * Navigation tests build small layouts that bring out single rules of the choice. A vertical move
 * starts from the cursor's screen column, which is the field's first column plus the leaving
 * position less 1, so one field can lead to different targets.
 */
#include "forms/navigation.h"

#include <gtest/gtest.h>

#include "program/race_fields.h"

namespace korvant::forms {
namespace {

using race::kRaceFieldCount;

// Copies the program's own field definitions, so a change to the form's layout reaches these cases
// too. Slots are indexed by field number, counted from 1.
FieldGeometry RaceGeometry() {
  FieldGeometry g;
  for (int k = 1; k <= kRaceFieldCount; ++k) {
    const FieldDef d = race::RaceFieldDef(k);
    g.FieldRow[k] = d.Row;
    g.FieldCol[k] = d.Col;
    g.FieldLen[k] = d.Length;
  }
  return g;
}

// Ratings follow the 13 names, eight to a horse: Rating(2, 3) is 18 + 8 + 2 = 28, and Rating(13,
// 8) is 121, the last field of the form.
int Rating(int horse, int factor) {
  return 18 + (horse - 1) * 8 + factor - 1;
}
int Name(int horse) {
  return 4 + horse;
}

enum class Move { kNext, kPrev, kBelow, kAbove };

struct NavCase {
  const char* what;
  Move move;
  int from;
  // Counted from 1 within the field; only the vertical moves use it.
  int leavePos;
  int expected;  // the field chosen; the field itself when none qualifies
};

class RaceFormMoves : public ::testing::TestWithParam<NavCase> {};

TEST_P(RaceFormMoves, ChooseTheField) {
  const NavCase& c = GetParam();
  const FieldGeometry g = RaceGeometry();
  std::optional<int> chosen;
  switch (c.move) {
    case Move::kNext:
      chosen = NextFieldOf(g, kRaceFieldCount, c.from);
      break;
    case Move::kPrev:
      chosen = PrevFieldOf(g, kRaceFieldCount, c.from);
      break;
    case Move::kBelow:
      chosen = FieldBelowOf(g, kRaceFieldCount, c.from, c.leavePos);
      break;
    case Move::kAbove:
      chosen = FieldAboveOf(g, kRaceFieldCount, c.from, c.leavePos);
      break;
  }
  // An empty result is compared as staying in the field, which is how the cases at the edges of
  // the form are written.
  EXPECT_EQ(chosen.value_or(c.from), c.expected) << c.what;
}

// The two cases from the rating at 76 show how one position matters. On column 76 the horse count
// starts at 77, the rating's last column, and the race number at 60 lies to the left; they rate
// alike, so the lower number, 3, wins. On column 77 the cursor stands inside the horse count, so 4
// is chosen.
INSTANTIATE_TEST_SUITE_P(
    Cases, RaceFormMoves,
    ::testing::Values(
        NavCase{"down from the date", Move::kBelow, 1, 1, Name(1)},
        NavCase{"down from the date, cursor on its last position", Move::kBelow, 1, 8, Name(1)},
        NavCase{"down from the track at column 30", Move::kBelow, 2, 1, Rating(1, 2)},
        NavCase{"down from the horse count at column 77", Move::kBelow, 4, 1, Rating(1, 8)},
        NavCase{"down from the race number at column 60", Move::kBelow, 3, 1, Rating(1, 6)},
        NavCase{"down from the rating at 41 of row 9", Move::kBelow, Rating(1, 3), 2, Rating(2, 3)},
        NavCase{"up from rating 25 of row 9", Move::kAbove, Rating(1, 1), 1, 1},
        NavCase{"up from rating 25 of row 10", Move::kAbove, Rating(2, 1), 1, Rating(1, 1)},
        NavCase{"up from rating 33 of row 9", Move::kAbove, Rating(1, 2), 1, 2},
        NavCase{"up from rating 76 of row 9, first position", Move::kAbove, Rating(1, 8), 1, 3},
        NavCase{"up from rating 76 of row 9, second position", Move::kAbove, Rating(1, 8), 2, 4},
        NavCase{"up from the name of row 10, first position", Move::kAbove, Name(2), 1, Name(1)},
        NavCase{"up from the name of row 10, last position", Move::kAbove, Name(2), 17, Name(1)},
        NavCase{"up from the name of row 9", Move::kAbove, Name(1), 5, 1},
        // 60 starts beyond the rating's last column 56, so the track on the left wins.
        NavCase{"up from the rating at 55 of row 9", Move::kAbove, Rating(1, 5), 1, 2},
        NavCase{"tab from the horse count", Move::kNext, 4, 1, Name(1)},
        NavCase{"shift-tab from the name of row 9", Move::kPrev, Name(1), 1, 4},
        NavCase{"right from the name of row 9", Move::kNext, Name(1), 17, Rating(1, 1)},
        NavCase{"left from rating 1 of row 10", Move::kPrev, Rating(2, 1), 1, Name(2)},
        NavCase{"left from the name of row 10", Move::kPrev, Name(2), 1, Rating(1, 8)},
        NavCase{"up from the date", Move::kAbove, 1, 1, 1},
        NavCase{"up from the horse count", Move::kAbove, 4, 2, 4},
        NavCase{"down from the name of row 21", Move::kBelow, Name(13), 1, Name(13)},
        NavCase{"down from the last rating", Move::kBelow, 121, 1, 121},
        NavCase{"left from the date", Move::kPrev, 1, 1, 1},
        NavCase{"right from the last rating", Move::kNext, 121, 2, 121}));

struct Box {
  int field, row, col, len;
};

// The field number picks the slot, so the order of the boxes does not matter, but the count later
// passed to a move must reach the highest number used.
FieldGeometry GeometryOf(std::initializer_list<Box> boxes) {
  FieldGeometry g;
  for (const Box& b : boxes) {
    g.FieldRow[b.field] = b.row;
    g.FieldCol[b.field] = b.col;
    g.FieldLen[b.field] = b.len;
  }
  return g;
}

// Row 5 holds fields at columns 2-4, 16-19 and 25-26; field 5 is no cursor stop.
FieldGeometry SmallRows(int topLen, int bottomLen) {
  // Fields 1 and 6 both start at column 10, above and below row 5, so moving down from one and up
  // from the other meets the same candidates; the two lengths set how far each reaches to the
  // right.
  return GeometryOf({{1, 2, 10, topLen},
                     {2, 5, 2, 3},
                     {3, 5, 16, 4},
                     {4, 5, 25, 2},
                     {5, kNoStop, kNoStop, kNoStop},
                     {6, 8, 10, bottomLen}});
}

TEST(Navigation, BelowTakesTheSpanThenTheNearestRightThenTheNearestLeft) {
  const FieldGeometry g = SmallRows(10, 10);
  EXPECT_EQ(FieldBelowOf(g, 6, 1, 8), 3);  // column 17 lies in field 3
  EXPECT_EQ(FieldBelowOf(g, 6, 1, 1), 3);  // column 10: nearest start to its right
  const FieldGeometry wide = GeometryOf({{1, 2, 28, 10}, {2, 5, 2, 3}, {3, 5, 16, 4}});
  EXPECT_EQ(FieldBelowOf(wide, 3, 1, 1), 3);  // column 28: nothing right, nearest left
}

TEST(Navigation, OnlyUpWeighsTheCurrentFieldsLastColumn) {
  // From columns 10-19 the field starting at 16 is taken; from 10-14 it starts
  // beyond the current field and loses to the field on the left.
  EXPECT_EQ(FieldAboveOf(SmallRows(10, 10), 6, 6, 1), 3);
  EXPECT_EQ(FieldAboveOf(SmallRows(10, 5), 6, 6, 1), 2);
  // Field 1 covers the same columns 10-14, yet going down still takes the start at 16. One rule
  // shared by both directions would fail either here or on the line before.
  EXPECT_EQ(FieldBelowOf(SmallRows(5, 5), 6, 1, 1), 3);
}

TEST(Navigation, UpTakesTheRightFieldWhenNothingLiesLeft) {
  // Field 3 covers columns 10-14, so both starts above lie beyond its last column and there is no
  // field to the left to prefer. The nearer start, 30, is taken over 50.
  const FieldGeometry g = GeometryOf({{1, 2, 30, 5}, {2, 2, 50, 5}, {3, 6, 10, 5}});
  EXPECT_EQ(FieldAboveOf(g, 3, 3, 1), 1);
}

TEST(Navigation, FieldsRatedAlikeGoToTheLowerNumber) {
  // From columns 10-11, cursor on 10: a field starting at 11 (the last column)
  // and a field at 5-6 (not reaching the cursor) rate alike.
  const FieldGeometry rightFirst = GeometryOf({{1, 3, 11, 2}, {2, 3, 5, 2}, {3, 5, 10, 2}});
  const FieldGeometry leftFirst = GeometryOf({{1, 3, 5, 2}, {2, 3, 11, 2}, {3, 5, 10, 2}});
  EXPECT_EQ(FieldAboveOf(rightFirst, 3, 3, 1), 1);
  // Swapping the numbers of the two places while the answer stays 1 shows that the number settles
  // the tie, not the side.
  EXPECT_EQ(FieldAboveOf(leftFirst, 3, 3, 1), 1);
}

TEST(Navigation, RowsOf255AreNeverChosen) {
  FieldGeometry g = SmallRows(10, 10);
  // Columns 1 to 80 would contain the cursor wherever it stands, so the row alone must rule the
  // slot out.
  g.FieldCol[5] = 1;  // whatever else the slot holds
  g.FieldLen[5] = 80;
  g.FieldRow[5] = kNoStop;
  for (int from : {1, 2, 3, 4, 6}) {
    // Ten is the length of fields 1 and 6; for the shorter fields the later positions lie past
    // their end, and the slot must not be chosen from there either.
    for (int pos = 1; pos <= 10; ++pos) {
      EXPECT_NE(FieldBelowOf(g, 6, from, pos), std::optional<int>(5));
      EXPECT_NE(FieldAboveOf(g, 6, from, pos), std::optional<int>(5));
    }
    EXPECT_NE(NextFieldOf(g, 6, from), std::optional<int>(5));
    EXPECT_NE(PrevFieldOf(g, 6, from), std::optional<int>(5));
  }
  // Tab has to step over the slot to field 6 rather than stop at it.
  EXPECT_EQ(NextFieldOf(g, 6, 4), 6);
}

}  // namespace
}  // namespace korvant::forms
