// The optional columns of a race's betting: each horse's final odds and its
// entry mark.
#include <gtest/gtest.h>

#include <sstream>

#include "card/card_reading.h"
#include "card/card_writer.h"

namespace korvant::card {
namespace {

using testing::ReadText;

// The cells of BetRow follow this order, so a column added here needs a cell there.
const std::string kBettingHeader =
    "date,track,race,horse,stretch_drive,last_3_races,class,money_won,last_raced,"
    "expert_selection,jockey,age,odds,entry\n";

// Date, track and race number are the same in each row, so rows joined under one header form a
// single race. The eight factor cells are fixed as well, which leaves the betting cells as the
// only cause of a difference between cases.
std::string BetRow(const std::string& horse, const std::string& odds,
                   const std::string& entry = "") {
  return "06/14/91,Santa Anita Park,07," + horse + ",12,4,6,3,-3,2,5,8," + odds + "," + entry +
         "\n";
}

// The five horses cover a fraction, a word, a decimal, a mark without odds, and neither of the
// two.
TEST(CardBetting, ReadsTheOddsAsWrittenAndTheEntryMarks) {
  const auto read = ReadText(kBettingHeader + BetRow("A", "7-3", "1") + BetRow("B", "EVEN") +
                             BetRow("C", "2.3333", "1") + BetRow("D", "", "2b") + BetRow("E", ""));
  ASSERT_TRUE(read.ok) << ::testing::PrintToString(read.problems);
  const race::RaceRun& run = read.races[0].run;
  // The odds keep their text beside their value. 7-3 is held as the full quotient, so it differs
  // from the 2.3333 of the third horse.
  EXPECT_EQ(run.Odds(1), (race::RecordedOdds{"7-3", 7.0 / 3}));
  EXPECT_EQ(run.Odds(2), (race::RecordedOdds{"EVEN", 1}));
  EXPECT_EQ(run.Odds(3), (race::RecordedOdds{"2.3333", 2.3333}));
  // An empty odds cell gives no odds at all, not odds of 0, whereas an empty entry cell gives an
  // empty mark.
  EXPECT_FALSE(run.Odds(4).has_value());
  EXPECT_EQ(run.Entry(1), "1");
  EXPECT_EQ(run.Entry(3), "1");
  // The mark was written "2b": letters come back as capitals.
  EXPECT_EQ(run.Entry(4), "2B");
  EXPECT_EQ(run.Entry(5), "");
  // The header has no finish column, so betting alone must not make the race look as if it had
  // been run.
  EXPECT_FALSE(run.HasPlaces());
}

TEST(CardBetting, RefusesEachWrongCellWithLineAndColumn) {
  const std::string notOdds =
      " is not odds, and odds are odds to 1 as the tote shows them (5-2, 5/2, 2.5 or even), from "
      "0.05 to 999, a decimal with at most 4 places, or empty";
  const std::string notEntry =
      " is not an entry mark, and an entry is an entry mark of 1 to 3 letters or digits, the same "
      "for horses that run coupled, or empty";
  const struct {
    const char* name;
    std::string rows;
    std::string problem;
  } cases[] = {
      {"odds past the highest", BetRow("A", "5-2") + BetRow("B", "1000-1"),
       "card.csv:3: odds: \"1000-1\"" + notOdds},
      {"odds of five places", BetRow("A", "2.33333"), "card.csv:2: odds: \"2.33333\"" + notOdds},
      {"odds with a colon", BetRow("A", "5:2"), "card.csv:2: odds: \"5:2\"" + notOdds},
      {"odds over nothing", BetRow("A", "5-0"), "card.csv:2: odds: \"5-0\"" + notOdds},
      {"evens", BetRow("A", "evens"), "card.csv:2: odds: \"evens\"" + notOdds},
      {"an entry too long", BetRow("A", "2", "1234"), "card.csv:2: entry: \"1234\"" + notEntry},
      {"an entry with a sign", BetRow("A", "2", "1+"), "card.csv:2: entry: \"1+\"" + notEntry},
  };
  for (const auto& c : cases) {
    const auto outcome = ReadText(kBettingHeader + c.rows);
    EXPECT_FALSE(outcome.ok) << c.name;
    // One wrong cell refuses the whole card, even when another row is good, as in the first case.
    EXPECT_TRUE(outcome.races.empty()) << c.name;
    // Stops the test before problems[0] is read from an empty list.
    ASSERT_FALSE(outcome.problems.empty()) << c.name;
    EXPECT_EQ(outcome.problems[0], c.problem) << c.name;
  }
}

// Odds go out as their value, which a spreadsheet keeps as a number and the
// card reads back to the same value; the marks go out as they are.
TEST(CardBetting, AWrittenRaceReadsBackWithItsOddsValues) {
  // The spellings stand for 2.5, 2.3333 after rounding, 1 and 0.05, and the last horse has none.
  const auto read = ReadText(kBettingHeader + BetRow("A", "5-2", "1") + BetRow("B", "7/3") +
                             BetRow("C", "even", "1") + BetRow("D", "1-20") + BetRow("E", ""));
  ASSERT_TRUE(read.ok) << ::testing::PrintToString(read.problems);
  const CardRace& race = read.races[0];
  std::ostringstream card;
  // The first flag adds the columns of the run, the second those of the betting. Header and rows
  // must be given the same flags, or the cells would not line up with their names.
  WriteCardHeader(card, OptionalColumns{false, true});
  // The 4 comes out in the id column, which is why each row below has a 4 between the age and the
  // odds.
  WriteCardRace(card, race.card, 4, race.run, OptionalColumns{false, true});
  const std::string written = card.str();
  EXPECT_NE(written.find(",age,id,odds,entry\r\n"), std::string::npos) << written;
  // Each searched piece runs from the horse's name to the line end, so a cell that is missing,
  // added or out of place makes the search fail.
  EXPECT_NE(written.find(",A,12,4,6,3,-3,2,5,8,4,2.5,1\r\n"), std::string::npos) << written;
  EXPECT_NE(written.find(",B,12,4,6,3,-3,2,5,8,4,2.3333,\r\n"), std::string::npos) << written;
  EXPECT_NE(written.find(",C,12,4,6,3,-3,2,5,8,4,1,1\r\n"), std::string::npos) << written;
  EXPECT_NE(written.find(",D,12,4,6,3,-3,2,5,8,4,0.05,\r\n"), std::string::npos) << written;
  EXPECT_NE(written.find(",E,12,4,6,3,-3,2,5,8,4,,\r\n"), std::string::npos) << written;

  const auto back = ReadText(written);
  ASSERT_TRUE(back.ok) << ::testing::PrintToString(back.problems);
  for (int row = 1; row <= 5; ++row) {
    const auto& before = race.run.Odds(row);
    const auto& after = back.races[0].run.Odds(row);
    // Asserted before the values are read, because an absent one cannot be dereferenced.
    ASSERT_EQ(before.has_value(), after.has_value()) << row;
    if (before) {
      // Four decimals are written, so a value may move by half a unit of the fourth: 7/3 comes
      // back as 2.3333, about 0.00003 lower.
      EXPECT_NEAR(after->value, before->value, 5e-5) << row;
    }
    EXPECT_EQ(back.races[0].run.Entry(row), race.run.Entry(row)) << row;
  }
  // 2.5 needs no rounding in decimal or in binary, so it must come back exactly.
  EXPECT_EQ(back.races[0].run.Odds(1)->value, 2.5);
}

TEST(CardBetting, TheBettingFollowsTheRunsWhenBothAreWritten) {
  const std::string header =
      "date,track,race,horse,stretch_drive,last_3_races,class,money_won,last_raced,"
      "expert_selection,jockey,age,finish,win_payoff,scratched,odds,entry\n";
  // The first horse ran and has every optional cell but the scratch mark; the second is scratched
  // and has nothing else.
  const auto read = ReadText(header + "06/14/91,Aqueduct,3,A,1,1,1,1,1,1,1,1,1,6.80,,5/2,1a\n" +
                             "06/14/91,Aqueduct,3,B,1,1,1,1,1,1,1,1,,,y,,\n");
  ASSERT_TRUE(read.ok) << ::testing::PrintToString(read.problems);
  std::ostringstream card;
  WriteCardHeader(card, OptionalColumns{true, true});
  WriteCardRace(card, read.races[0].card, 2, read.races[0].run, OptionalColumns{true, true});
  // The whole text is compared, which fixes the order of the columns and the line ends. It also
  // shows the cells in their written form: 6.80 becomes 6.8, 5/2 becomes 2.5 and 1a becomes 1A.
  EXPECT_EQ(card.str(),
            "date,track,race,horse,stretch_drive,last_3_races,class,money_won,last_raced,"
            "expert_selection,jockey,age,id,finish,win_payoff,scratched,odds,entry\r\n"
            "06/14/91,Aqueduct,3,A,1,1,1,1,1,1,1,1,2,1,6.8,,2.5,1A\r\n"
            "06/14/91,Aqueduct,3,B,1,1,1,1,1,1,1,1,2,,,y,,\r\n");
  const auto back = ReadText(card.str());
  ASSERT_TRUE(back.ok) << ::testing::PrintToString(back.problems);
  EXPECT_EQ(back.races[0].run.Place(1), 1);
  // The value survives the round trip but the spelling does not: the text is now "2.5", not "5/2".
  EXPECT_EQ(back.races[0].run.Odds(1), (race::RecordedOdds{"2.5", 2.5}));
  EXPECT_EQ(back.races[0].run.Entry(1), "1A");
  EXPECT_TRUE(back.races[0].run.Scratched(2));
}

}  // namespace
}  // namespace korvant::card
