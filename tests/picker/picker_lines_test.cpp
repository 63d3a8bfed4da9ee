// The picker's lines: every one exactly as wide as the frame's inside, the
// winner's column giving way to long IDs, long names cut.
#include "picker/picker_lines.h"

#include <gtest/gtest.h>

#include "picker/saved_races.h"

namespace korvant::picker {
namespace {

using testing::Race;

// The race with its winner recorded, as the store lists it.
store::RaceSummary Won(store::RaceSummary race, int row) {
  race.winner = race.horseNames[static_cast<std::size_t>(row - 1)];
  return race;
}

const std::string kLongTrack = "Churchill Downs Park";  // 20, the most a track holds
const std::string kLongName = "Seventeen Letters";      // 17, the most a name holds
const std::string kOtherName = "Another Long Name";     // 17

TEST(PickerLines, ARaceLineHoldsEveryColumnInTheFrame) {
  store::RaceSummary race = Won(Race(12, kLongTrack, {"Red Arrow", kLongName}), 2);
  race.raceNumber = "10";
  race.horseCount = 13;
  const std::string line = RaceLine(race, 3);
  std::string expected = " 12 06/14/91 Churchill Downs Park 10 13 ranked  Seventeen Letters";
  expected.resize(kLineWidth, ' ');
  EXPECT_EQ(line, expected);
  EXPECT_EQ(HeadingLine(3).substr(0, 47), " ID Date     Track                No Hs State  ");
  EXPECT_EQ(HeadingLine(3).find("Winner"), line.find(kLongName));
}

struct WidthCase {
  const char* name;
  store::RaceSummary race;
  int idWidth;
  std::string winner;  // as the line ends, blanks cut
};

std::string Trimmed(std::string text) {
  text.erase(text.find_last_not_of(' ') + 1);
  return text;
}

TEST(PickerLines, EveryLineIsExactlyTheFramesWidth) {
  const std::string nineteen = "9223372036854775807";  // the highest ID
  store::RaceSummary highest = Won(Race(INT64_MAX, kLongTrack, {kLongName}), 1);
  store::RaceSummary typing = Race(4, "Del Mar");
  typing.state = store::RaceState::kTyping;
  store::RaceSummary damaged;
  damaged.id = 77;
  damaged.damaged = true;
  const WidthCase cases[] = {
      {"NoResult", Race(1, "Del Mar"), 2, "ranked  result due"},
      {"Typing", typing, 2, "typing"},  // not ranked: no result is due yet
      {"Winner", Won(Race(1, "Del Mar", {"A", kLongName}), 2), 2, "ranked  " + kLongName},
      {"LongIds", Won(Race(123456, "Del Mar", {kLongName}), 1), 6, "ranked  " + kLongName},
      // The longest ID: the winner's column is left 12 characters.
      {"HighestId", highest, 19, "ranked  " + kLongName.substr(0, 12)},
      {"Damaged", damaged, 2, "damaged"},
  };
  for (const WidthCase& c : cases) {
    const std::string line = RaceLine(c.race, c.idWidth);
    EXPECT_EQ(line.size(), static_cast<std::size_t>(kLineWidth)) << c.name;
    EXPECT_TRUE(Trimmed(line).ends_with(c.winner)) << c.name << ": " << line;
    EXPECT_EQ(HeadingLine(c.idWidth).size(), static_cast<std::size_t>(kLineWidth)) << c.name;
  }
  EXPECT_TRUE(RaceLine(highest, 19).starts_with(nineteen + " 06/14/91 " + kLongTrack));
}

TEST(PickerLines, IdWidthIsTheLongestIdAndAtLeastTheHeading) {
  EXPECT_EQ(IdWidth({Race(7, "A")}), 2);
  EXPECT_EQ(IdWidth({Race(7, "A"), Race(12345, "A"), Race(99, "A")}), 5);
  EXPECT_EQ(IdWidth({}), 2);
}

TEST(PickerLines, CountAndNoMatchTexts) {
  EXPECT_EQ(CountText(1, 1, false), "1 race");
  EXPECT_EQ(CountText(40, 40, false), "40 races");
  EXPECT_EQ(CountText(3, 40, true), "3 of 40 races");
  EXPECT_EQ(CountText(0, 1, true), "0 of 1 race");
  const std::string none = NoMatchLine("xyz");
  EXPECT_EQ(none.size(), static_cast<std::size_t>(kLineWidth));
  EXPECT_TRUE(none.starts_with("No track or horse name holds \"xyz\""));
}

}  // namespace
}  // namespace korvant::picker
