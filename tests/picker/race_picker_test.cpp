// The race picker's state: what the filter keeps, where the cursor and the
// page go, at the ends of short and long lists.
#include "picker/race_picker.h"

#include <gtest/gtest.h>

#include "picker/saved_races.h"

namespace korvant::picker {
namespace {

using testing::ManyRaces;
using testing::Race;

std::vector<store::RaceId> Ids(const RacePicker& picker) {
  std::vector<store::RaceId> ids;
  for (const store::RaceSummary* race : picker.Page()) ids.push_back(race->id);
  return ids;
}

void TypeText(RacePicker& picker, const std::string& text) {
  for (char ch : text) picker.Type(ch);
}

std::vector<store::RaceSummary> Evening() {
  return {Race(5, "Santa Anita Park", {"Thunder Road Lady", "Golden Harbor Kid"}),
          Race(4, "Del Mar", {"Blue Comet", "Red Arrow"}),
          Race(3, "Santa Anita Park", {"Misty River Queen"}),
          Race(2, "Aqueduct", {"Santa's Helper"}),
          Race(1, "Del Mar", {"Arrowhead", ""})};  // a row left blank
}

TEST(RacePicker, StartsNewestFirstWithTheCursorOnTheNewest) {
  const RacePicker picker(Evening(), 10);
  EXPECT_EQ(Ids(picker), (std::vector<store::RaceId>{5, 4, 3, 2, 1}));
  EXPECT_EQ(picker.Cursor(), 0u);
  EXPECT_EQ(picker.Chosen()->id, 5);
  EXPECT_EQ(picker.Count(), 5u);
  EXPECT_EQ(picker.Total(), 5u);
}

TEST(RacePicker, FilterFindsTracksAndHorseNamesWithCaseIgnored) {
  const struct {
    const char* filter;
    std::vector<store::RaceId> ids;
  } cases[] = {
      {"santa", {5, 3, 2}},  // two tracks and a horse's name
      {"SANTA A", {5, 3}},   // blanks are part of what is found
      {"arrow", {4, 1}},     // a name, anywhere in it
      {"del mar", {4, 1}},   // the track alone
      {"queen", {3}},        // the only horse of its race
      {"parkthunder", {}},   // never across the track and a name
      {"park thunder", {}},  // nor with a blank between
      {"Lady Golden", {}},   // nor across two names
      {"xyz", {}},
  };
  for (const auto& c : cases) {
    RacePicker picker(Evening(), 10);
    TypeText(picker, c.filter);
    EXPECT_EQ(Ids(picker), c.ids) << c.filter;
    EXPECT_EQ(picker.Count(), c.ids.size()) << c.filter;
    EXPECT_EQ(picker.Total(), 5u);
    EXPECT_EQ(picker.Cursor().has_value(), !c.ids.empty()) << c.filter;
    EXPECT_EQ(picker.Chosen() == nullptr, c.ids.empty()) << c.filter;
  }
}

TEST(RacePicker, BackspaceUndoesOneCharacterAndClearBringsEveryRaceBack) {
  RacePicker picker(Evening(), 10);
  TypeText(picker, "QueeNx");
  EXPECT_EQ(picker.Count(), 0u);
  EXPECT_TRUE(picker.Backspace());
  EXPECT_EQ(picker.Filter(), "QueeN");  // shown as typed
  EXPECT_EQ(Ids(picker), std::vector<store::RaceId>{3});
  EXPECT_TRUE(picker.ClearFilter());
  EXPECT_EQ(picker.Count(), 5u);
  EXPECT_FALSE(picker.ClearFilter());
  EXPECT_FALSE(picker.Backspace());
}

TEST(RacePicker, CursorStaysOnItsRaceWhileItMatchesElseGoesToTheNewestMatch) {
  RacePicker picker(Evening(), 10);
  picker.Down();
  picker.Down();  // race 3, Santa Anita
  TypeText(picker, "santa");
  EXPECT_EQ(picker.Chosen()->id, 3);
  EXPECT_EQ(picker.Cursor(), 1u);
  TypeText(picker, " a");  // race 3 still matches, race 2 is gone
  EXPECT_EQ(picker.Chosen()->id, 3);
  picker.ClearFilter();
  EXPECT_EQ(picker.Chosen()->id, 3);
  EXPECT_EQ(picker.Cursor(), 2u);
  TypeText(picker, "arrow");  // race 3 is filtered out
  EXPECT_EQ(picker.Chosen()->id, 4);
  TypeText(picker, "zz");
  picker.Backspace();
  picker.Backspace();  // from no match back to the same matches
  EXPECT_EQ(picker.Chosen()->id, 4);
}

TEST(RacePicker, MovesStopAtTheEnds) {
  RacePicker picker(Evening(), 10);
  picker.Up();
  EXPECT_EQ(picker.Cursor(), 0u);
  picker.End();
  EXPECT_EQ(picker.Chosen()->id, 1);
  picker.Down();
  EXPECT_EQ(picker.Cursor(), 4u);
  picker.PageDown();
  EXPECT_EQ(picker.Cursor(), 4u);
  picker.PageUp();
  EXPECT_EQ(picker.Cursor(), 0u);  // less than a page: to the newest
  EXPECT_EQ(picker.Top(), 0u);
  picker.Home();
  EXPECT_EQ(picker.Cursor(), 0u);
}

TEST(RacePicker, MovesWithNothingMatchingDoNothing) {
  RacePicker picker(Evening(), 3);
  TypeText(picker, "xyz");
  for (void (RacePicker::*move)() : {&RacePicker::Up, &RacePicker::Down, &RacePicker::PageUp,
                                     &RacePicker::PageDown, &RacePicker::Home, &RacePicker::End}) {
    (picker.*move)();
    EXPECT_FALSE(picker.Cursor());
    EXPECT_EQ(picker.Top(), 0u);
    EXPECT_TRUE(picker.Page().empty());
  }
}

// 40 races, 16 a page: the page follows the cursor a row at a time, and
// turns by whole pages up to the last full page.
TEST(RacePicker, LongListPagesAndTheCursorKeepsItsRow) {
  RacePicker picker(ManyRaces(40), 16);
  ASSERT_EQ(picker.Page().size(), 16u);
  const struct {
    void (RacePicker::*move)();
    std::size_t cursor;
    std::size_t top;
  } steps[] = {
      {&RacePicker::Down, 1, 0},       {&RacePicker::PageDown, 17, 16},
      {&RacePicker::PageDown, 33, 24},  // the last page is a full one
      {&RacePicker::PageDown, 39, 24}, {&RacePicker::PageDown, 39, 24},
      {&RacePicker::Up, 38, 24},       {&RacePicker::PageUp, 22, 8},
      {&RacePicker::PageUp, 6, 0},     {&RacePicker::PageUp, 0, 0},
      {&RacePicker::End, 39, 24},      {&RacePicker::Home, 0, 0},
  };
  for (const auto& step : steps) {
    (picker.*step.move)();
    EXPECT_EQ(picker.Cursor(), step.cursor);
    EXPECT_EQ(picker.Top(), step.top);
    ASSERT_EQ(picker.Page().size(), 16u);
    EXPECT_EQ(picker.Page().front()->id, 40 - static_cast<store::RaceId>(step.top));
    EXPECT_EQ(picker.Chosen()->id, 40 - static_cast<store::RaceId>(step.cursor));
  }
}

TEST(RacePicker, ThePageFollowsTheCursorRowByRow) {
  RacePicker picker(ManyRaces(40), 16);
  for (int k = 0; k < 16; ++k) picker.Down();
  EXPECT_EQ(picker.Cursor(), 16u);
  EXPECT_EQ(picker.Top(), 1u);
  for (int k = 0; k < 16; ++k) picker.Up();
  EXPECT_EQ(picker.Cursor(), 0u);
  EXPECT_EQ(picker.Top(), 0u);
}

TEST(RacePicker, AFilterThatKeepsTheCursorFarDownShowsItOnThePage) {
  std::vector<store::RaceSummary> races = ManyRaces(40);
  races[30].track = "Aqueduct";  // race 10
  RacePicker picker(std::move(races), 16);
  picker.End();
  TypeText(picker, "a");  // every race matches: the cursor stays on race 1
  EXPECT_EQ(picker.Chosen()->id, 1);
  EXPECT_EQ(picker.Top(), 24u);
  picker.ClearFilter();
  TypeText(picker, "aqueduct");
  EXPECT_EQ(Ids(picker), std::vector<store::RaceId>{10});
  EXPECT_EQ(picker.Top(), 0u);
}

}  // namespace
}  // namespace korvant::picker
