// The race form's layout and the field records written from it.
#include "program/race_fields.h"

#include <gtest/gtest.h>

namespace korvant::race {
namespace {

// The six shapes of the race form's records, as the table holds them.
struct ShapeCase {
  int field;
  const char* record;
};

class RaceRecordShapes : public ::testing::TestWithParam<ShapeCase> {};

TEST_P(RaceRecordShapes, RecordTextIsExact) {
  EXPECT_EQ(RaceFieldRecord(GetParam().field), GetParam().record);
}

INSTANTIATE_TEST_SUITE_P(
    Fields, RaceRecordShapes,
    ::testing::Values(
        ShapeCase{1, R"(15,1,4,8,"D","99/99/99",8,"",0,0,0,0,"0","0",,"")"},
        ShapeCase{2, R"(15,1,4,30,"S","!XXXXXXXXXXXXXXXXXXX",20,"",0,0,0,0,"0","0",,"")"},
        ShapeCase{3, R"(15,1,4,60,"S","##",2,"",0,0,0,0,"0","0",,"")"},
        ShapeCase{4, R"(15,1,4,77,"I","##",2,"",0,0,-1,0,"0","0",,"")"},
        ShapeCase{5, R"(15,1,9,5,"S","!XXXXXXXXXXXXXXXX",17,"",0,0,0,0,"0","0",,"")"},
        ShapeCase{17, R"(15,1,21,5,"S","!XXXXXXXXXXXXXXXX",17,"",0,0,0,0,"0","0",,"")"},
        ShapeCase{18, R"(15,1,9,25,"I","##",2,"",0,0,0,0,"0","0",,"")"},
        ShapeCase{25, R"(15,1,9,76,"I","##",2,"",0,0,0,0,"0","0",,"")"},
        ShapeCase{26, R"(15,1,10,25,"I","##",2,"",0,0,0,0,"0","0",,"")"},
        ShapeCase{59, R"(15,1,14,33,"I","##",2,"",0,0,0,0,"0","0",,"")"},
        ShapeCase{121, R"(15,1,21,76,"I","##",2,"",0,0,0,0,"0","0",,"")"}));

TEST(RaceFieldTable, FieldsFollowTheScreenLayout) {
  const forms::FieldTable table = RaceFieldTable();
  const int ratingCols[] = {25, 33, 41, 48, 55, 62, 69, 76};
  for (int k = 1; k <= 121; ++k) {
    const auto d = table.Read(2, k);
    ASSERT_TRUE(d) << k;
    EXPECT_EQ(*d, RaceFieldDef(k)) << k;
    EXPECT_EQ(d->ForeColor, 15);
    EXPECT_EQ(d->BackColor, 1);
    EXPECT_EQ(d->Length, static_cast<int>(d->Picture.size())) << k;
    EXPECT_EQ(d->Required, k == 4 ? -1 : 0) << k;
    EXPECT_EQ(d->Options, "");
    EXPECT_EQ(d->Spare2, "0");
    if (k >= 18) {
      const int h = (k - 18) / 8 + 1, f = (k - 18) % 8 + 1;
      EXPECT_EQ(d->Row, 8 + h) << k;
      EXPECT_EQ(d->Col, ratingCols[f - 1]) << k;
      EXPECT_EQ(d->FieldType, "I");
    } else if (k >= 5) {
      EXPECT_EQ(d->Row, 9 + k - 5) << k;
      EXPECT_EQ(d->Col, 5);
    }
  }
  EXPECT_EQ(table.RecordFrom(3554), RaceFieldRecord(1));
  EXPECT_FALSE(table.RecordFrom(3554 + 121));  // the table ends at 3674
  EXPECT_FALSE(table.Read(1, 1));              // the logo and results forms have no records
  EXPECT_FALSE(table.Read(3, 1));
}

// Each field number belongs to one part of the race, and the names and
// ratings map back to the field they came from.
TEST(RaceFieldLayout, FieldNumbersAndTheirHorses) {
  const struct {
    int field;
    int nameOf;         // 0: not a name field
    int horse, factor;  // 0: not a rating field
  } cases[] = {
      {4, 0, 0, 0},  {5, 1, 0, 0},    {17, 13, 0, 0}, {18, 0, 1, 1}, {25, 0, 1, 8}, {26, 0, 2, 1},
      {59, 0, 6, 2}, {121, 0, 13, 8}, {122, 0, 0, 0}, {0, 0, 0, 0},  {-3, 0, 0, 0},
  };
  for (const auto& c : cases) {
    const auto horse = HorseOfNameField(c.field);
    EXPECT_EQ(horse.value_or(0), c.nameOf) << c.field;
    if (horse) {
      EXPECT_EQ(NameField(*horse), c.field);
    }
    const auto cell = RatingOfField(c.field);
    EXPECT_EQ(cell ? cell->horse : 0, c.horse) << c.field;
    EXPECT_EQ(cell ? cell->factor : 0, c.factor) << c.field;
    if (cell) {
      EXPECT_EQ(RatingField(cell->horse, cell->factor), c.field);
    }
  }
  EXPECT_EQ(kRaceFieldCount, 121);
}

}  // namespace
}  // namespace korvant::race
