/*
 * Checks how the text of a field record is split into a definition and how the table finds a
 * form's field by key.
 */
#include "forms/field_table.h"

#include <gtest/gtest.h>

namespace korvant::forms {
namespace {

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
  // Nothing between two commas still counts as an item, so s5 is not shifted into its place.
  EXPECT_EQ(d.Spare4, "");
  EXPECT_EQ(d.Spare5, "s5");
}

TEST(FieldTable, LookupTakesTheFirstRecordNotBelowTheKey) {
  FieldTable table;
  table.AddRecord(100, R"(1,0,1,1,"S","X",1,"",0,0,0,0,"0","0",,"")");
  table.AddRecord(105, R"(2,0,1,1,"S","X",1,"",0,0,0,0,"0","0",,"")");
  // Field n is looked for from key 102 + n - 1 upwards: field 4 hits 105 exactly, field 5 starts
  // at 106 and finds nothing.
  table.SetFirstKey(7, 102);
  EXPECT_EQ(table.Read(7, 1)->ForeColor, 2);  // key 102 is missing: 105 is next
  EXPECT_EQ(table.Read(7, 4)->ForeColor, 2);
  EXPECT_FALSE(table.Read(7, 5));
  EXPECT_FALSE(table.Read(8, 1));  // a form without records
}

}  // namespace
}  // namespace korvant::forms
