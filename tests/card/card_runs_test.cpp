// The optional columns of how a race was run: finish, win_payoff, scratched.
#include <gtest/gtest.h>

#include <sstream>

#include "card/card_reading.h"
#include "card/card_writer.h"

namespace korvant::card {
namespace {

using testing::ReadText;

// Written out in full because kHeader already ends in a line feed. The cells of RunRow must keep
// this order.
const std::string kRunHeader =
    "date,track,race,horse,stretch_drive,last_3_races,class,money_won,last_raced,"
    "expert_selection,jockey,age,finish,win_payoff,scratched\n";

// A horse of race 07 with its place, payoff and scratch mark.
std::string RunRow(const std::string& horse, const std::string& finish,
                   const std::string& payoff = "", const std::string& scratched = "",
                   const std::string& race = "07") {
  // The three commas are written even when their cells are empty, so each row has the header's 15
  // fields and is never refused as a short one.
  return "06/14/91,Santa Anita Park," + race + "," + horse + ",12,4,6,3,-3,2,5,8," + finish + "," +
         payoff + "," + scratched + "\n";
}

// One race of three horses and what is expected of it. Rows are counted from 1 in the order of the
// card.
struct GoodRun {
  const char* name;
  std::string rows;
  std::array<std::uint8_t, 4> places;  // rows 1 to 3 (index 0 unused)
  // The payoff on the first winner's row. It is empty both when no horse has won and when the
  // winner's payoff is not known.
  std::optional<double> payoff;
  std::string scratched;  // rows 1 to 3 as "0" and "1", row 1 first
};

TEST(CardRuns, ReadsPlacesPayoffAndScratches) {
  const GoodRun cases[] = {
      {"nothing known",
       RunRow("A", "") + RunRow("B", "") + RunRow("C", ""),
       {0, 0, 0, 0},
       {},
       "000"},
      {"full order, payoff",
       RunRow("A", "2") + RunRow("B", "1", "12.40") + RunRow("C", "3"),
       {0, 2, 1, 3},
       12.4,
       "000"},
      {"winner only, no payoff",
       RunRow("A", "") + RunRow("B", "") + RunRow("C", "1"),
       {0, 0, 0, 1},
       {},
       "000"},
      {"a gap is allowed",
       RunRow("A", "1", "3") + RunRow("B", "") + RunRow("C", "3"),
       {0, 1, 0, 3},
       3.0,
       "000"},
      // Dead heats: 1, 1, 3 is a full order, a payoff on each winner's row.
      {"dead heat for first",
       RunRow("A", "1", "4.20") + RunRow("B", "3") + RunRow("C", "1"),
       {0, 1, 3, 1},
       4.2,
       "000"},
      {"dead heat for second",
       RunRow("A", "2") + RunRow("B", "1") + RunRow("C", "2"),
       {0, 2, 1, 2},
       {},
       "000"},
      {"scratch, either case",
       RunRow("A", "1", "$2.05") + RunRow("B", "", "", "y") + RunRow("C", "", "", "Y"),
       {0, 1, 0, 0},
       2.05,
       "011"},
  };
  for (const GoodRun& c : cases) {
    // Pieces of 7 bytes split cells and line ends at shifting places, so the optional columns are
    // read across block boundaries as well.
    const auto outcome = ReadText(kRunHeader + c.rows, 7);
    ASSERT_TRUE(outcome.ok) << c.name << ": " << ::testing::PrintToString(outcome.problems);
    ASSERT_EQ(outcome.races.size(), 1u) << c.name;
    const race::RaceRun& run = outcome.races[0].run;
    for (int row = 1; row <= 3; ++row) {
      EXPECT_EQ(run.Place(row), c.places[static_cast<std::size_t>(row)])
          << c.name << " row " << row;
      // Rows count from 1 but the characters of the string from 0, hence row - 1.
      EXPECT_EQ(run.Scratched(row), c.scratched[row - 1] == '1') << c.name << " row " << row;
    }
    // The run has a place for each horse the form can hold, and the rows past the race's three
    // horses must stay unplaced and unscratched.
    for (int row = 4; row <= race::kFormHorses; ++row) {
      EXPECT_EQ(run.Place(row), 0) << c.name;
      EXPECT_FALSE(run.Scratched(row)) << c.name;
    }
    const std::vector<int> winners = race::Winners(run);
    // Winners gives row numbers, and the list is empty when no place 1 is known, so it is tested
    // before its first entry is used. In the dead heat for first the winners are rows 1 and 3, and
    // the 4.20 is on row 1.
    EXPECT_EQ(winners.empty() ? std::nullopt : run.Payoff(winners[0]), c.payoff) << c.name;
  }
}

// One refused race. The rows of each case all belong to race 07, so a single wrong cell must leave
// no race at all.
struct BadRun {
  const char* name;
  std::string rows;
  std::string problem;  // the first problem reported
};

// A plain pointer, so the table wraps the text before it in std::string; two C strings cannot be
// joined with +. The limit of 13 is that of the cell alone. Whether the place fits the race is
// judged separately, as for place 4 among 3 horses.
const char* kNotPlace =
    " is not a place, and a place is a whole number from 1 (the winner) to 13, or empty while "
    "unknown";
// The table tries 1.99 and 100000, just outside the two ends. A dollar sign is refused only after
// the amount here: the $2.05 of the test above is read as 2.05.
const char* kNotPayoff =
    " is not a payoff, and a payoff is an amount for a $2 bet, from 2.00 to 99,999.99, with at "
    "most two decimals, or empty";

TEST(CardRuns, RefusesEachWrongRunWithLineAndColumn) {
  const BadRun cases[] = {
      {"place 0", RunRow("A", "0"), std::string("card.csv:2: finish: \"0\"") + kNotPlace},
      {"place 14", RunRow("A", "14"), std::string("card.csv:2: finish: \"14\"") + kNotPlace},
      {"place with a sign", RunRow("A", "+1"),
       std::string("card.csv:2: finish: \"+1\"") + kNotPlace},
      {"place 1.0", RunRow("A", "1.0"), std::string("card.csv:2: finish: \"1.0\"") + kNotPlace},
      {"second after a dead heat for first", RunRow("A", "1") + RunRow("B", "2") + RunRow("C", "1"),
       "card.csv:3: finish: place 2 where horses that finished together took it, and after k "
       "horses at one place the next place is k further on (1, 1, 3)"},
      {"place beyond the field", RunRow("A", "1") + RunRow("B", "4") + RunRow("C", ""),
       "card.csv:3: finish: place 4 in a race of 3 horses, and a place is one of the race's"},
      {"payoff zero", RunRow("A", "1", "0"),
       std::string("card.csv:2: win_payoff: \"0\"") + kNotPayoff},
      {"payoff negative", RunRow("A", "1", "-4.20"),
       std::string("card.csv:2: win_payoff: \"-4.20\"") + kNotPayoff},
      {"payoff a cent", RunRow("A", "1", "0.01"),
       std::string("card.csv:2: win_payoff: \"0.01\"") + kNotPayoff},
      {"payoff under the stake", RunRow("A", "1", "1.99"),
       std::string("card.csv:2: win_payoff: \"1.99\"") + kNotPayoff},
      {"payoff of three decimals", RunRow("A", "1", "12.345"),
       std::string("card.csv:2: win_payoff: \"12.345\"") + kNotPayoff},
      {"payoff past the highest", RunRow("A", "1", "100000"),
       std::string("card.csv:2: win_payoff: \"100000\"") + kNotPayoff},
      {"payoff of 33 digits", RunRow("A", "1", "100000000000000000000000000000000"),
       std::string("card.csv:2: win_payoff: \"10000000000000000000...\"") + kNotPayoff},
      {"payoff with a dollar after it", RunRow("A", "1", "4$"),
       std::string("card.csv:2: win_payoff: \"4$\"") + kNotPayoff},
      {"payoff as exponent", RunRow("A", "1", "1e3"),
       std::string("card.csv:2: win_payoff: \"1e3\"") + kNotPayoff},
      {"payoff a point alone", RunRow("A", "1", "."),
       std::string("card.csv:2: win_payoff: \".\"") + kNotPayoff},
      {"payoff on a placed horse", RunRow("A", "1") + RunRow("B", "2", "8.00"),
       "card.csv:3: win_payoff: a payoff on a row whose finish is not 1, and the payoff stands "
       "on the winner's row"},
      {"payoff without a winner", RunRow("A", "", "8.00"),
       "card.csv:2: win_payoff: a payoff on a row whose finish is not 1, and the payoff stands "
       "on the winner's row"},
      {"scratch mark x", RunRow("A", "", "", "x"),
       "card.csv:2: scratched: \"x\" is not a scratch mark, and the mark is y for a horse that "
       "did not run, or empty"},
      {"scratch mark yes", RunRow("A", "", "", "yes"),
       "card.csv:2: scratched: \"yes\" is not a scratch mark, and the mark is y for a horse that "
       "did not run, or empty"},
      {"scratched with a place", RunRow("A", "1") + RunRow("B", "2", "", "y"),
       "card.csv:3: scratched: a place for a scratched horse, and a scratched horse has none"},
  };
  for (const BadRun& c : cases) {
    const auto outcome = ReadText(kRunHeader + c.rows);
    EXPECT_FALSE(outcome.ok) << c.name;
    // Even a wrong payoff or scratch mark costs the whole race, not just its run.
    EXPECT_TRUE(outcome.races.empty()) << c.name;
    ASSERT_FALSE(outcome.problems.empty()) << c.name;
    EXPECT_EQ(outcome.problems[0], c.problem) << c.name;
  }
}

// Each winner of a dead heat carries its own payoff, and a card written
// from the run reads back the same.
TEST(CardRuns, EachWinnerOfADeadHeatKeepsItsPayoff) {
  const auto read =
      ReadText(kRunHeader + RunRow("A", "1", "4.20") + RunRow("B", "3") + RunRow("C", "1", "3.80"));
  ASSERT_TRUE(read.ok) << ::testing::PrintToString(read.problems);
  const race::RaceRun& run = read.races[0].run;
  EXPECT_EQ(run.Payoff(1), 4.2);
  EXPECT_EQ(run.Payoff(3), 3.8);
  // Rows in the order of their places: rows 1 and 3 share place 1 and stand in card order, then
  // row 2 with place 3.
  EXPECT_EQ(race::FinishingOrder(run), (std::vector<int>{1, 3, 2}));
  std::ostringstream card;
  // The flag adds the run columns to the header, and the run passed with the race below fills
  // them. The two belong together, since the reader refuses a row whose number of fields differs
  // from the header's.
  WriteCardHeader(card, true);
  WriteCardRace(card, read.races[0].card, 9, &run);
  const auto back = ReadText(card.str());
  ASSERT_TRUE(back.ok) << ::testing::PrintToString(back.problems);
  EXPECT_EQ(back.races[0].run, run);
}

TEST(CardRuns, PlacesAreCountedPerRace) {
  // The same places in the next race are that race's own; a refused race
  // leaves the next one whole.
  const auto outcome = ReadText(kRunHeader + RunRow("A", "1", "", "", "07") +
                                RunRow("B", "1", "", "", "07") + RunRow("E", "2", "", "", "07") +
                                RunRow("C", "1", "", "", "08") + RunRow("D", "2", "", "", "08"));
  // Race 07 has two firsts, so E's place 2 is refused. Had those counts carried over, D's place 2
  // in race 08 would be refused as well and no race would be left.
  ASSERT_EQ(outcome.races.size(), 1u);
  EXPECT_EQ(outcome.races[0].card.RaceNumber, "08");
  EXPECT_EQ(outcome.races[0].run.Place(1), 1);
  EXPECT_EQ(outcome.races[0].run.Place(2), 2);
  EXPECT_EQ(outcome.problems.size(), 1u);
}

TEST(CardRuns, TheColumnsMayStandAnywhere) {
  // The scratch mark now comes before the horse and the payoff after everything else, so the
  // checks between these cells cannot rely on the order they are read in. The scratched horse
  // still keeps row 1, which makes the winner row 2.
  const std::string text =
      "scratched,horse,finish,date,track,race,stretch_drive,last_3_races,class,money_won,"
      "last_raced,expert_selection,jockey,age,win_payoff\n"
      "y,A,,06/14/91,Aqueduct,3,1,1,1,1,1,1,1,1,\n"
      ",B,1,06/14/91,Aqueduct,3,1,1,1,1,1,1,1,1,6.80\n";
  const auto outcome = ReadText(text);
  ASSERT_TRUE(outcome.ok) << ::testing::PrintToString(outcome.problems);
  EXPECT_TRUE(outcome.races[0].run.Scratched(1));
  EXPECT_EQ(outcome.races[0].run.Place(2), 1);
  EXPECT_EQ(outcome.races[0].run.Payoff(2), 6.8);
}

TEST(CardRuns, AWrittenRunReadsBackUnchanged) {
  const auto read = ReadText(kRunHeader + RunRow("A", "3") + RunRow("B", "", "", "y") +
                             RunRow("C", "1", "2.1") + RunRow("D", "2"));
  ASSERT_TRUE(read.ok) << ::testing::PrintToString(read.problems);
  const CardRace& race = read.races[0];
  // The values include both ends of the range. 99999.99 needs seven digits: with a stream's
  // default precision of six it would be written as 100000, which the reader refuses.
  const double payoffs[] = {2.1, 1234.56, 2, 99999.99, 7};
  for (double payoff : payoffs) {
    // Each round changes its own copy, so the run that was read stays as it was. Row 3 is horse C,
    // the winner, and the only row here that may carry a payoff.
    race::RaceRun run = race.run;
    run.SetPayoff(3, payoff);
    std::ostringstream card;
    WriteCardHeader(card, true);
    WriteCardRace(card, race.card, 9, &run);
    const auto back = ReadText(card.str());
    ASSERT_TRUE(back.ok) << payoff << ": " << ::testing::PrintToString(back.problems);
    // The payoffs are compared as they are, with no tolerance, so the written text has to give
    // back the very same number.
    EXPECT_EQ(back.races[0].run, run) << payoff;
    EXPECT_EQ(back.races[0].id, 9);
  }
}

TEST(CardRuns, TheWriterAddsTheColumnsOnlyWhenAsked) {
  const auto read = ReadText(kRunHeader + RunRow("A", "1", "4.40") + RunRow("B", "", "", "y"));
  ASSERT_TRUE(read.ok);
  std::ostringstream plain, withRuns;
  // Without the flag and the run the card has 13 columns, the last one the ID, and nothing in it
  // tells that B was scratched. With them it has 16, and the run columns follow the ID.
  WriteCardHeader(plain);
  WriteCardRace(plain, read.races[0].card, 3);
  WriteCardHeader(withRuns, true);
  WriteCardRace(withRuns, read.races[0].card, 3, &read.races[0].run);
  const std::string head =
      "date,track,race,horse,stretch_drive,last_3_races,class,money_won,last_raced,"
      "expert_selection,jockey,age,id";
  const std::string a = "06/14/91,Santa Anita Park,07,A,12,4,6,3,-3,2,5,8,3";
  const std::string b = "06/14/91,Santa Anita Park,07,B,12,4,6,3,-3,2,5,8,3";
  EXPECT_EQ(plain.str(), head + "\r\n" + a + "\r\n" + b + "\r\n");
  // A payoff is written without trailing zeros, so 4.40 comes out as 4.4. Unknown places and
  // payoffs become empty cells, which leaves B with only its y.
  EXPECT_EQ(withRuns.str(),
            head + ",finish,win_payoff,scratched\r\n" + a + ",1,4.4,\r\n" + b + ",,,y\r\n");
}

}  // namespace
}  // namespace korvant::card
