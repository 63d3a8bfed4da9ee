/*
 * Checks that a saved race can leave as CSV text and come back the same. The tests climb from a
 * single cell, with its quoting and its guard against being taken for a formula, to a whole race
 * written as a header and one row for each horse. The round trip feeds that text to the card
 * reader, which needs the header first because it finds columns by name. CardCanCarry is the test
 * to pass before writing: it tells whether a race holds only values that a card can bring back.
 * The tests that handle whole races start from the same sample race.
 */
#include "card/card_writer.h"

#include <gtest/gtest.h>

#include <sstream>

#include "card/card_reading.h"
#include "card/field_rules.h"
#include "card/formula_guard.h"

namespace korvant::card {
namespace {

// A comma, a quote, a line feed or a carriage return makes a cell quoted; blanks at the ends do
// not. Quotes inside are doubled, so a cell ending in a quote ends in three: the doubled one and
// the closing one.
TEST(CardWriter, QuotesOnlyWhereNeeded) {
  const struct {
    std::string value, written;
  } cases[] = {
      {"Aqueduct", "Aqueduct"},
      {"", ""},
      {"Santa, Anita", "\"Santa, Anita\""},
      {"Say \"when\"", "\"Say \"\"when\"\"\""},
      {"two\nlines", "\"two\nlines\""},
      {"cr\r", "\"cr\r\""},
      {" blanks ", " blanks "},
  };
  for (const auto& c : cases) EXPECT_EQ(CsvCell(c.value), c.written) << c.value;
}

// The guard is one apostrophe in front of text that starts with =, +, - or @, even behind blanks,
// tabs or apostrophes. Text that already looks guarded gets another: "'=1" goes out as "''=1", so
// taking one off gives back "'=1" and not "=1".
TEST(CardWriter, GuardsFormulasAndTakesExactlyTheGuardOff) {
  const struct {
    std::string text, written;
  } cases[] = {
      {"=1+1", "'=1+1"},
      {"+1", "'+1"},
      {"-1", "'-1"},
      {"@SUM(A1)", "'@SUM(A1)"},
      {"'=1", "''=1"},
      {"''", "'''"},
      {"'Tis Himself", "'Tis Himself"},
      {"'", "'"},
      {"Plain", "Plain"},
      {"", ""},
      {"a=b", "a=b"},
      {"'+'", "''+'"},
      {" =1+1", "' =1+1"},
      {"\t\t@SUM(A1)", "'\t\t@SUM(A1)"},
      {"  -1", "'  -1"},
      {"' +1", "'' +1"},
      {"  ", "  "},
      {" a=b", " a=b"},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(GuardFormula(c.text), c.written) << c.text;
    // This starts from the expected text, not from what GuardFormula returned, so each direction
    // is tested on its own.
    EXPECT_EQ(DropFormulaGuard(c.written), c.text) << c.written;
  }
}

// Its values are the awkward ones: a track that needs quoting and doubled quotes, a race number
// and a name that need the guard, a name with an apostrophe of its own, and a horse with no name.
race::RaceCard SampleRace() {
  race::RaceCard card;
  card.RaceDate = "06/14/91";
  card.TrackName = "Santa, \"Anita\"";
  card.RaceNumber = "-1";
  card.HorseCount = 3;
  card.HorseNames[1] = "=Thunder";
  card.HorseNames[2] = "'Tis Himself";
  card.HorseNames[3] = "";
  for (int h = 1; h <= 3; ++h) {
    // Row 1 runs from 8 down to -6 and row 3 from 28 down to 14, all within the range a card
    // accepts. No value repeats within a row or a column, so swapped cells would show.
    for (int f = 1; f <= 8; ++f) card.Ratings[h][f] = static_cast<float>(h * 10 - f * 2);
  }
  return card;
}

TEST(CardWriter, AnExportedRaceReadsBackUnchanged) {
  race::RaceCard card = SampleRace();
  for (const std::string date : {"06/14/91", "  /  /  "}) {
    card.RaceDate = date;
    ASSERT_TRUE(CardCanCarry(card));
    std::ostringstream out;
    WriteCardHeader(out);
    WriteCardRace(out, card, 17);
    const auto outcome = testing::ReadText(out.str());
    ASSERT_TRUE(outcome.ok) << outcome.problems.front();
    ASSERT_EQ(outcome.races.size(), 1u);
    const auto& back = outcome.races[0];
    EXPECT_EQ(back.id, 17);
    EXPECT_EQ(back.card.RaceDate, card.RaceDate);
    EXPECT_EQ(back.card.TrackName, card.TrackName);
    EXPECT_EQ(back.card.RaceNumber, card.RaceNumber);
    EXPECT_EQ(back.card.HorseCount, card.HorseCount);
    // Names and ratings are compared whole, rows past the horse count included, so the reader must
    // leave those rows as a new RaceCard has them.
    EXPECT_EQ(back.card.HorseNames, card.HorseNames);
    EXPECT_EQ(back.card.Ratings, card.Ratings);
  }
}

TEST(CardWriter, WritesCrLfAndTheHeaderWithId) {
  std::ostringstream out;
  WriteCardHeader(out);
  WriteCardRace(out, SampleRace(), 5);
  const std::string text = out.str();
  EXPECT_EQ(text.substr(0, text.find("\r\n")),
            "date,track,race,horse,stretch_drive,last_3_races,class,money_won,last_raced,"
            "expert_selection,jockey,age,id");
  // The line breaks at both ends pin the row as a complete line. The race number -1 is guarded,
  // but negative ratings go out bare.
  EXPECT_NE(
      text.find("\r\n06/14/91,\"Santa, \"\"Anita\"\"\",'-1,'=Thunder,8,6,4,2,0,-2,-4,-6,5\r\n"),
      std::string::npos)
      << text;
}

// Each case changes one thing in a race that can be carried, so the answer rests on that change
// alone. A rating of 7.5 is refused in row 2 but ignored in row 4, which lies past the count of 3.
TEST(CardWriter, ACardCarriesOnlyWhatTheFormHolds) {
  const struct {
    const char* what;
    void (*change)(race::RaceCard&);
    bool carried;
  } cases[] = {
      {"as typed", [](race::RaceCard&) {}, true},
      {"no horses", [](race::RaceCard& c) { c.HorseCount = 0; }, false},
      {"14 horses", [](race::RaceCard& c) { c.HorseCount = 14; }, false},
      {"half a horse", [](race::RaceCard& c) { c.HorseCount = 2.5f; }, false},
      {"13 horses", [](race::RaceCard& c) { c.HorseCount = 13; }, true},
      {"rating 100", [](race::RaceCard& c) { c.Ratings[2][3] = 100; }, false},
      {"rating -10", [](race::RaceCard& c) { c.Ratings[2][3] = -10; }, false},
      {"rating 7.5", [](race::RaceCard& c) { c.Ratings[2][3] = 7.5f; }, false},
      {"rating of a row past the count", [](race::RaceCard& c) { c.Ratings[4][3] = 7.5f; }, true},
      {"bad date", [](race::RaceCard& c) { c.RaceDate = "02/30/91"; }, false},
      // Names the form can leave in lower case (a first letter deleted) go
      // out as held.
      {"lower-case track", [](race::RaceCard& c) { c.TrackName = "santa"; }, true},
      {"lower-case name", [](race::RaceCard& c) { c.HorseNames[2] = "blue shoe"; }, true},
      {"control character", [](race::RaceCard& c) { c.HorseNames[2] = "A\tB"; }, false},
      {"long name", [](race::RaceCard& c) { c.HorseNames[1] = std::string(18, 'A'); }, false},
      {"letter in race", [](race::RaceCard& c) { c.RaceNumber = "7a"; }, false},
  };
  for (const auto& c : cases) {
    // A new sample for each case keeps one change from leaking into the next.
    race::RaceCard card = SampleRace();
    c.change(card);
    EXPECT_EQ(CardCanCarry(card), c.carried) << c.what;
  }
}

}  // namespace
}  // namespace korvant::card
