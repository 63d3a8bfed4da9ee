/*
 * Checks the message line, row 25 of an 80-column screen: where a message lands, how it is painted
 * and what clearing it leaves behind. The engine tests draw through the fixture's engine, then
 * read the screen, speaker and keyboard held in hc and the flags in S().
 */
#include "forms/messages.h"

#include <gtest/gtest.h>

#include "forms/engine_fixture.h"

namespace korvant::forms::testing {
namespace {

// The expected columns fit (81 - length) / 2, rounded half to even and never below 1: length 42
// gives 19.5 and so 20, 44 gives 18.5 and so 18, while 80 gives 0.5, which rounds to 0 and is
// raised to 1.
TEST(MessageColumn, CentredWithHalvesGoingToTheEvenColumn) {
  const std::pair<int, int> cases[] = {
      {42, 20}, {58, 12}, {31, 25}, {40, 20}, {44, 18}, {46, 18}, {43, 19},
      {45, 18}, {79, 1},  {78, 2},  {1, 40},  {0, 40},  {80, 1},  {120, 1},
  };
  for (const auto& [length, col] : cases) EXPECT_EQ(MessageColumn(length), col) << length;
}

class Messages : public ::testing::Test, public EngineFixture {};

TEST_F(Messages, ShowMessageBeepsWritesReversedAndPutsTheCursorBack) {
  S().BeepTicks = 3;
  engine.ShowMessage(9, 33, " Input of value to this field is required ");
  ASSERT_EQ(hc.speaker.tones.size(), 1u);
  EXPECT_EQ(hc.speaker.tones[0].hertz, 500);
  EXPECT_EQ(hc.speaker.tones[0].ticks, 3);
  EXPECT_EQ(MessageLine(), std::string(19, ' ') + " Input of value to this field is required " +
                               std::string(19, ' '));
  // The 42 characters cover columns 20 to 61, so 62 is the first cell that must keep background 0.
  EXPECT_EQ(hc.screen.At(25, 20).fg, 0);
  EXPECT_EQ(hc.screen.At(25, 20).bg, 7);
  EXPECT_EQ(hc.screen.At(25, 61).bg, 7);
  EXPECT_EQ(hc.screen.At(25, 62).bg, 0);
  EXPECT_EQ(hc.screen.GetCursor(), (console::Cursor{9, 33, true, 6, 7}));
  EXPECT_TRUE(S().MessageShown);
}

TEST_F(Messages, KeysTypedAheadAreDiscardedWithoutWaiting) {
  Keys({"a", "b", "c"});
  hc.keyboard.typeAhead = 2;  // a and b were typed before the message came up
  engine.ShowMessage(4, 8, "Invalid DAY in date entered.  Please re-enter.");
  EXPECT_EQ(hc.keyboard.Pending(), 1u);
  EXPECT_EQ(hc.keyboard.ReadKey(), "c");
  engine.ShowMessage(4, 8, "again");  // nothing typed ahead: nothing read, no wait
  // The two discarded keys and the test's own read of c make three.
  EXPECT_EQ(hc.keyboard.ReadCount(), 3u);
}

TEST_F(Messages, ClearMessageLineBlanksInTheScreenColours) {
  S().ScreenBackColor = 3;
  engine.ShowMessage(4, 8, "Validation error: Esc to abort, any other key to continue.");
  EXPECT_EQ(MessageLine().substr(11, 58),
            "Validation error: Esc to abort, any other key to continue.");
  engine.ClearMessageLine();
  EXPECT_EQ(MessageLine(), std::string(80, ' '));
  EXPECT_EQ(hc.screen.At(25, 40).fg, 7);
  EXPECT_EQ(hc.screen.At(25, 40).bg, 3);
  EXPECT_FALSE(hc.screen.GetCursor().visible);
  EXPECT_FALSE(S().MessageShown);
}

TEST_F(Messages, ATooLongMessageEndsAtColumn79AndNothingScrolls) {
  hc.screen.Locate(1, 1);
  hc.screen.Print("top line");
  engine.ShowMessage(1, 1, std::string(100, 'm'));
  // Column 80 stays blank because filling the last cell of the bottom row could scroll the screen;
  // the text on row 1 would then be carried away.
  EXPECT_EQ(MessageLine(), std::string(79, 'm') + " ");
  EXPECT_EQ(hc.screen.RowText(1).substr(0, 8), "top line");
  engine.ClearMessageLine();
  EXPECT_EQ(MessageLine(), std::string(80, ' '));
}

}  // namespace
}  // namespace korvant::forms::testing
