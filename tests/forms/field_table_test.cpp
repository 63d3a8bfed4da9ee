#include "forms/field_table.h"

#include <gtest/gtest.h>

namespace korvant::forms {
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

TEST(FieldRecord, ParsesEveryItemInOrder) {
  const FieldDef d = ParseFieldRecord(R"(14,3,7,9,"M","A,9-X",5,"@E@H",-1,0,-1,6,"s2","s3",,"s5")");
  EXPECT_EQ(d.ForeColor, 14);
  EXPECT_EQ(d.BackColor, 3);
  EXPECT_EQ(d.Row, 7);
  EXPECT_EQ(d.Col, 9);
  EXPECT_EQ(d.FieldType, "M");
  EXPECT_EQ(d.Picture, "A,9-X");  // a comma inside quotes belongs to the text
  EXPECT_EQ(d.Length, 5);
  EXPECT_EQ(d.Options, "@E@H");
  EXPECT_EQ(d.DisplayOnly, -1);
  EXPECT_EQ(d.ForceDisplayOnly, 0);
  EXPECT_EQ(d.Required, -1);
  EXPECT_EQ(d.Spare1, 6);
  EXPECT_EQ(d.Spare2, "s2");
  EXPECT_EQ(d.Spare3, "s3");
  EXPECT_EQ(d.Spare4, "");
  EXPECT_EQ(d.Spare5, "s5");
}

TEST(FieldTable, RaceFieldsFollowTheScreenLayout) {
  const FieldTable table = FieldTable::Standard();
  const int ratingCols[] = {25, 33, 41, 48, 55, 62, 69, 76};
  for (int k = 1; k <= kRaceFieldCount; ++k) {
    const auto d = table.Read(kRaceForm, k);
    ASSERT_TRUE(d) << k;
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
  EXPECT_FALSE(table.RecordFrom(kRaceFirstKey + kRaceFieldCount));  // the table ends at 3674
}

TEST(FieldTable, LookupTakesTheFirstRecordNotBelowTheKey) {
  FieldTable table;
  table.AddRecord(100, R"(1,0,1,1,"S","X",1,"",0,0,0,0,"0","0",,"")");
  table.AddRecord(105, R"(2,0,1,1,"S","X",1,"",0,0,0,0,"0","0",,"")");
  table.SetFirstKey(7, 102);
  EXPECT_EQ(table.Read(7, 1)->ForeColor, 2);  // key 102 is missing: 105 is next
  EXPECT_EQ(table.Read(7, 4)->ForeColor, 2);
  EXPECT_FALSE(table.Read(7, 5));
  EXPECT_FALSE(table.Read(8, 1));  // a form without records
}

}  // namespace
}  // namespace korvant::forms
