/*
 * Checks the string steps behind field editing: delete, insert, the End and first input positions,
 * and the cut at a decimal point. Positions count from 1. Results are compared directly, with no
 * engine or screen.
 */
#include "forms/edit_steps.h"

#include <gtest/gtest.h>

namespace korvant::forms {
namespace {

TEST(EditSteps, DeleteShiftsOnlyTheRunUnderTheCursor) {
  // Position 4 is the 2 of 25: the 5 moves left, a blank fills position 5, and 88 stays put.
  EXPECT_EQ(DeleteInRun("12/25/88", "99/99/99", 4, 8), "12/5 /88");
  EXPECT_EQ(DeleteInRun("12/25/88", "99/99/99", 1, 8), "2 /25/88");
  EXPECT_EQ(DeleteInRun("12/25/88", "99/99/99", 8, 8), "12/25/8 ");
  EXPECT_EQ(DeleteInRun("ABCDE", "XXXXX", 2, 5), "ACDE ");
  EXPECT_EQ(DeleteInRun("AB", "XX", 3, 2), "AB");  // no position 3
}

TEST(EditSteps, InsertShiftsTheRunAndLosesItsLastCharacter) {
  // The 3 pushes the 2 to position 5, and the old 5 drops out.
  EXPECT_EQ(InsertInRun("12/25/88", "99/99/99", 4, '3', 8), "12/32/88");
  EXPECT_EQ(InsertInRun("12/25/88", "99/99/99", 2, '7', 8), "17/25/88");
  EXPECT_EQ(InsertInRun("ABCDE", "XXXXX", 1, 'Z', 5), "ZABCD");
  EXPECT_EQ(InsertInRun("ABCDE", "XXXXX", 5, 'Z', 5), "ABCDZ");  // as overwrite on the last
}

struct EndCase {
  const char* buffer;
  const char* picture;
  // Capped at the buffer's length: a full 17 gives 17, not 18.
  int expected;
};

TEST(EditSteps, EndGoesJustAfterTheLastCharacter) {
  const std::string name(16, 'X');
  const std::string pic = "!" + name;
  const EndCase cases[] = {
      {"AB               ", pic.c_str(), 3},
      {"A                ", pic.c_str(), 1},
      {"                 ", pic.c_str(), 1},
      {"ABCDEFGHIJKLMNOPQ", pic.c_str(), 17},
      {"12/34/  ", "99/99/99", 7},
      {"12/34/5 ", "99/99/99", 8},
      {"12/  /  ", "99/99/99", 7},  // the walk stops on the literal "/"
      {"12/34/56", "99/99/99", 8},
      {"1234-", "####-", 4},  // a trailing literal is passed over first
  };
  for (const EndCase& c : cases) {
    EXPECT_EQ(EndStepPosition(c.buffer, c.picture, static_cast<int>(std::string(c.buffer).size())),
              c.expected)
        << "[" << c.buffer << "]";
  }
}

TEST(EditSteps, FirstInputPositionSkipsLiterals) {
  EXPECT_EQ(FirstInputFrom("99/99/99", 1, 8), 1);
  EXPECT_EQ(FirstInputFrom("($999)", 1, 6), 3);
  EXPECT_EQ(FirstInputFrom("99/99/99", 3, 8), 4);
  EXPECT_EQ(FirstInputFrom("--", 1, 2), 2);  // no input position: stops on the last
}

TEST(EditSteps, DecimalPointSplice) {
  EXPECT_EQ(DecimalPointPosition("###.##", 6), 4);
  // Without a point, the position is one past the end.
  EXPECT_EQ(DecimalPointPosition("##", 2), 3);
  // The text before position 3 joins the text from the point on: 12 and .00.
  EXPECT_EQ(SpliceAtPoint("120.00", 3, 4), "12.00");
  // When nothing precedes the cursor, a 0 stands in.
  EXPECT_EQ(SpliceAtPoint("  0.00", 1, 4), "0.00");
  EXPECT_EQ(SpliceAtPoint("70", 2, 3), "7");
  EXPECT_EQ(SpliceAtPoint("70", 1, 3), "0");
}

}  // namespace
}  // namespace korvant::forms
