#include <gtest/gtest.h>

#include "card/card_reading.h"

namespace korvant::card {
namespace {

using testing::kHeader;
using testing::ReadText;
using testing::Row;

std::string Horses(int count) {
  std::string rows;
  for (int k = 1; k <= count; ++k) rows += Row("07", "Horse " + std::to_string(k));
  return rows;
}

// The comma before the name goes with it, hence the size plus 1. The column must be in the header
// and must not be its first, because find would then give npos and erase would throw
// std::out_of_range.
std::string WithoutColumn(std::string header, const std::string& column) {
  header.erase(header.find("," + column), column.size() + 1);
  return header;
}

// Cells of 64,000 bytes each, joined by commas.
std::string LongCells(int count) {
  std::string cells;
  // Each cell stays under the field limit of 65,536 bytes, so only the row limit can be hit. 17
  // cells make 17 * 64,000 + 16 = 1,088,016 bytes, past the 1,048,576 of 1 MiB, while 16 cells
  // with their 15 commas make 1,024,015 and would still fit.
  for (int k = 0; k < count; ++k) cells += (k == 0 ? "" : ",") + std::string(64000, 'A');
  return cells;
}

// One refused card. The name also becomes part of the test's name, so two entries must still
// differ once their punctuation has turned into underscores. The text is a std::string because one
// case holds a NUL byte, which would end a C string early.
struct BadCard {
  const char* name;
  std::string text;
  std::string problem;  // the first problem reported
};

// The name has exactly 17 characters, the longest a card takes. Strings at namespace scope are
// initialised in the order of their definitions, so this row and the message tails below must stay
// above kBadCards, which is built from them.
const std::string kRow = Row("07", "Thunder Road Lady");
// Follows the quoted cell in the message. The table tries the first value past each end, 100 and
// -10, and then spellings that are not whole numbers.
const std::string kNotRating =
    " is not a rating, and a rating is a whole number from -9 to 99, or empty for 0";
// Shared by 02/29/00 and 2000-02-29. The year 2000 did have a February 29, but the ISO date is
// kept with the two digits 00 as well, so both spellings meet the same check and get the same
// answer.
const std::string kLeapDayOf00 =
    " has no such day, and the race form's date check counts the year 00 as 1900, which has no "
    "February 29";
// Keeping such a date would change its year without a word: 2091-06-14 would be stored as 06/14/91
// and read back as 1991.
const std::string kOutsideWindow =
    " is outside the years 1970 to 2069, and a YYYY-MM-DD date is kept as MM/DD/YY, whose YY is "
    "read as one of those years";

// Every case is read in pieces of 1, 7 and 4096 bytes, so that a block
// boundary anywhere changes nothing.
const BadCard kBadCards[] = {
    {"empty file", "",
     "card.csv:1: the file is empty, and a card starts with the header row "
     "date,track,race,horse,stretch_drive,last_3_races,class,money_won,last_raced,"
     "expert_selection,jockey,age"},
    {"missing column", WithoutColumn(kHeader, "jockey"),
     "card.csv:1: header: no column \"jockey\", and a card has the columns "
     "date,track,race,horse,stretch_drive,last_3_races,class,money_won,last_raced,"
     "expert_selection,jockey,age in any order"},
    {"column twice", kHeader.substr(0, kHeader.size() - 1) + ",Horse\n" + kRow,
     "card.csv:1: header: column \"Horse\" twice, and each column is named once"},
    {"unterminated quote", kHeader + kRow + "06/14/91,\"Santa Anita,07,X,1,2,3,4,5,6,7,8\n",
     "card.csv:3: track: the quoted field has no closing quote, and a quoted field ends with \""},
    {"stray quote", kHeader + "06/14/91,Santa \"Anita\",07,X,1,2,3,4,5,6,7,8\n",
     "card.csv:2: track: a quote inside an unquoted field or text after a closing quote, and a "
     "quote inside a field is written twice within a quoted field"},
    {"NUL byte", kHeader + Row("07", std::string("Thunder\0Road", 12)),
     "card.csv:2: horse: a NUL byte, and a card is text without NUL bytes"},
    {"invalid UTF-8", kHeader + Row("07", "Thunder \xC3("),
     "card.csv:2: horse: bytes that are not UTF-8, and a card is UTF-8 text"},
    {"UTF-8 outside ASCII", kHeader + Row("07", "Caf\xC3\xA9"),
     "card.csv:2: horse: \"Caf\\xC3\\xA9\" has a character it cannot hold, and a horse's name has "
     "up to 17 characters of codes 32 to 126"},
    {"1 MB field", kHeader + Row("07", std::string(1 << 20, 'A')),
     "card.csv:2: horse: a field longer than 64 KiB, and a field holds at most 64 KiB"},
    {"field just over 64 KiB", kHeader + Row("07", std::string(64 * 1024 + 1, 'A')),
     "card.csv:2: horse: a field longer than 64 KiB, and a field holds at most 64 KiB"},
    {"14 horses", kHeader + Horses(14),
     "card.csv:15: horse: a 14th horse in one race, and a race has 1 to 13 horses"},
    {"rating 100", kHeader + Row("07", "X", "100"),
     "card.csv:2: stretch_drive: \"100\"" + kNotRating},
    {"rating -10", kHeader + Row("07", "X", "-10"),
     "card.csv:2: stretch_drive: \"-10\"" + kNotRating},
    {"rating 7.5", kHeader + Row("07", "X", "7.5"),
     "card.csv:2: stretch_drive: \"7.5\"" + kNotRating},
    {"rating x", kHeader + Row("07", "X", "x"), "card.csv:2: stretch_drive: \"x\"" + kNotRating},
    {"rating with a blank", kHeader + Row("07", "X", " 7"),
     "card.csv:2: stretch_drive: \" 7\"" + kNotRating},
    {"rating sign alone", kHeader + Row("07", "X", "-"),
     "card.csv:2: stretch_drive: \"-\"" + kNotRating},
    {"date 02/29/00", kHeader + Row("07", "X", "1", "02/29/00"),
     "card.csv:2: date: \"02/29/00\"" + kLeapDayOf00},
    {"date 04/31/91", kHeader + Row("07", "X", "1", "04/31/91"),
     "card.csv:2: date: \"04/31/91\" has no such day, and the day is one of its month's"},
    {"date 13/01/91", kHeader + Row("07", "X", "1", "13/01/91"),
     "card.csv:2: date: \"13/01/91\" has no such month, and the month is 01 to 12"},
    {"date 2000-02-29", kHeader + Row("07", "X", "1", "2000-02-29"),
     "card.csv:2: date: \"2000-02-29\"" + kLeapDayOf00},
    // An ISO date is taken only where its two digits read back as its year.
    {"date 2091-06-14", kHeader + Row("07", "X", "1", "2091-06-14"),
     "card.csv:2: date: \"2091-06-14\"" + kOutsideWindow},
    {"date 1891-06-14", kHeader + Row("07", "X", "1", "1891-06-14"),
     "card.csv:2: date: \"1891-06-14\"" + kOutsideWindow},
    {"date 0000-01-01", kHeader + Row("07", "X", "1", "0000-01-01"),
     "card.csv:2: date: \"0000-01-01\"" + kOutsideWindow},
    {"date 6/14/91", kHeader + Row("07", "X", "1", "6/14/91"),
     "card.csv:2: date: \"6/14/91\" is not a date, and a date is MM/DD/YY, YYYY-MM-DD or empty"},
    {"name of 18 characters", kHeader + Row("07", "Thunder Road Ladys"),
     "card.csv:2: horse: 18 characters, and a horse's name has at most 17"},
    {"track of 21 characters", kHeader + "06/14/91,Santa Anita Park Down,07,X,1,2,3,4,5,6,7,8\n",
     "card.csv:2: track: 21 characters, and a track has at most 20"},
    {"race number with a letter", kHeader + Row("7a", "X"),
     "card.csv:2: race: \"7a\" has a character it cannot hold, and a race number has up to 2 "
     "characters of the digits, \"+\", \"-\" and blank"},
    {"CR-only line ends", kHeader.substr(0, kHeader.size() - 1) + "\r" + kRow + "\r" + kRow,
     "card.csv:1: a line ends in CR alone, and lines end in LF or CR LF"},
    {"the same race twice", kHeader + Row("07", "A") + Row("08", "B") + Row("07", "C"),
     "card.csv:4: race: this race again after other rows, and the rows of one race stand "
     "together"},
    {"the same ID twice",
     "id," + kHeader + "5," + Row("07", "A") + "6," + Row("07", "B") + "5," + Row("07", "C"),
     "card.csv:4: id: this ID again after other rows, and the rows of one race stand together"},
    {"an ID that is no number", "id," + kHeader + "5x," + Row("07", "A"),
     "card.csv:2: id: \"5x\" is not a race ID, and an ID is a whole number from 1 to "
     "9223372036854775807"},
    {"an ID past the highest", "id," + kHeader + "9223372036854775808," + Row("07", "A"),
     "card.csv:2: id: \"9223372036854775808\" is not a race ID, and an ID is a whole number "
     "from 1 to 9223372036854775807"},
    {"rows of one ID on two dates",
     "id," + kHeader + "5," + Row("07", "A") + "5," + Row("07", "B", "1", "06/15/91"),
     "card.csv:3: date: differs from the race's first row, and the rows of one race share date, "
     "track and race"},
    {"a short row", kHeader + "06/14/91,Santa Anita Park,07,X,1,2,3\n",
     "card.csv:2: a row of 7 fields, and every row has the header's 12"},
    {"a long row", kHeader + kRow.substr(0, kRow.size() - 1) + ",9\n",
     "card.csv:2: a row of 13 fields, and every row has the header's 12"},
    {"race 7 after race 07 and others", kHeader + Row("07", "A") + Row("08", "B") + Row("7", "C"),
     "card.csv:4: race: this race again after other rows, and the rows of one race stand "
     "together"},
    {"a row of 1025 fields", kHeader + std::string(1100, ',') + "\n",
     "card.csv:2: a row of more than 1024 fields, and a row has at most 1024 fields"},
    {"a row over 1 MiB", kHeader + kRow.substr(0, kRow.size() - 1) + "," + LongCells(17) + "\n",
     "card.csv:2: a row longer than 1 MiB, and a row holds at most 1 MiB"},
    {"a control character in a column's name",
     kHeader.substr(0, kHeader.size() - 1) + ",\x1B[2J\n" + kRow.substr(0, kRow.size() - 1) +
         ",\xFF\n",
     "card.csv:2: \\x1B[2J: bytes that are not UTF-8, and a card is UTF-8 text"},
    {"header not UTF-8",
     "date,tr\xFF"
     "ack\n",
     "card.csv:1: header: bytes that are not UTF-8, and a card is UTF-8 text"},
};

// Holds no state of its own; it only ties the table's entries to the test below, so that each
// entry runs and fails as a separate test.
class BadCardTest : public ::testing::TestWithParam<BadCard> {};

// A piece of 1 byte puts a boundary inside each CR LF, doubled quote and UTF-8 sequence, 7 bytes
// shifts the boundaries along the row, and 4096 takes the short cards in one block. The same
// message has to come out of all three.
TEST_P(BadCardTest, IsRefusedWithItsLineColumnAndRule) {
  for (std::size_t piece : {1, 7, 4096}) {
    const auto outcome = ReadText(GetParam().text, piece);
    EXPECT_FALSE(outcome.ok) << "piece " << piece;
    // Has to stop the test here, since front() on an empty vector is undefined. The assertions on
    // sizes in the tests below guard their indexing in the same way.
    ASSERT_FALSE(outcome.problems.empty()) << "piece " << piece;
    // Only the first problem is compared, so a card may report more after it without failing here.
    EXPECT_EQ(outcome.problems.front(), GetParam().problem) << "piece " << piece;
  }
}

// GoogleTest wants unique parameter names made of letters, digits and underscores, so the readable
// names of the table are rewritten: "rating 7.5" runs as rating_7_5.
INSTANTIATE_TEST_SUITE_P(Card, BadCardTest, ::testing::ValuesIn(kBadCards), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    // The cast matters because isalnum is undefined for a negative char.
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
});

TEST(CardReader, SkipsTheRefusedRaceAndKeepsTheOthers) {
  const auto outcome =
      ReadText(kHeader + Row("01", "A") + Row("02", "B", "100") + Row("02", "C") + Row("03", "D"));
  EXPECT_FALSE(outcome.ok);
  ASSERT_EQ(outcome.races.size(), 2u);
  EXPECT_EQ(outcome.races[0].card.RaceNumber, "01");
  EXPECT_EQ(outcome.races[1].card.RaceNumber, "03");
  // A race's line is that of its first row in the text, counted with the header and with the rows
  // of skipped races.
  EXPECT_EQ(outcome.races[1].line, 5);
  EXPECT_EQ(outcome.problems.size(), 1u);
}

// A race with a refused row is skipped whole and reported once, whatever the
// spelling of its cells: never ranked as a smaller race, never split in two.
TEST(CardReader, ARefusedRowSkipsItsWholeRace) {
  // The same day as Row's default 06/14/91. A reader that compared the cells as written with a
  // converted date would take the rows after the refusal for a new race.
  const std::string iso = "1991-06-14";
  // Row always writes the track in mixed case, so these rows are put together by hand. Their first
  // row is the refused one, so the race must be remembered from a row that was never accepted.
  const std::string lower = "06/14/91,santa anita park,";
  const struct {
    const char* name;
    std::string rows;
    std::vector<std::string> kept;  // the race numbers of the races handed on
    std::size_t problems;
  } cases[] = {
      {"refused rating, ISO dates",
       Row("07", "A", "1", iso) + Row("07", "B", "100", iso) + Row("07", "C", "1", iso) +
           Row("08", "D", "1", iso),
       {"08"},
       1},
      {"refused first row, track to be upper-cased",
       lower + "07,A,100,4,6,3,-3,2,5,8\n" + lower + "07,B,1,4,6,3,-3,2,5,8\n" + Row("08", "D"),
       {"08"},
       1},
      {"refused rating, guarded race number",
       Row("'-1", "A") + Row("'-1", "B", "x") + Row("'-1", "C") + Row("08", "D"),
       {"08"},
       1},
      {"refused date inside the race",
       Row("07", "A") + Row("07", "B", "1", "13/01/91") + Row("07", "C"),
       {},
       1},
      {"track not UTF-8 inside the race",
       Row("07", "A") + "06/14/91,Santa \xFF,07,B,1,2,3,4,5,6,7,8\n" + Row("07", "C") +
           Row("08", "D"),
       {"08"},
       1},
      {"a short row inside the race",
       Row("07", "A") + "06/14/91\n" + Row("07", "C") + Row("08", "D"),
       {"08"},
       1},
      {"race number refused on the last row before another race",
       Row("07", "A") + Row("7a", "B") + Row("08", "C") + Row("08", "D") + Row("09", "E"),
       {"09"},
       2},
  };
  for (const auto& c : cases) {
    for (std::size_t piece : {1, 4096}) {
      const auto outcome = ReadText(kHeader + c.rows, piece);
      EXPECT_FALSE(outcome.ok) << c.name;
      std::vector<std::string> kept;
      for (const auto& race : outcome.races) kept.push_back(race.card.RaceNumber);
      EXPECT_EQ(kept, c.kept) << c.name;
      EXPECT_EQ(outcome.problems.size(), c.problems) << c.name << ": " << outcome.problems.front();
    }
  }
}

// Most rows repeat the date, track and race of the row above; each is still
// read as its own: a refused cell is reported on every row that holds it, a
// new ID is a new race, and a row too short for a cell leaves it unknown.
TEST(CardReader, ARowLikeTheOneAboveIsReadAsItsOwn) {
  // The track has 21 characters, one more than a card takes.
  const std::string trackOf21 = "06/14/91,Santa Anita Park Down,07,";
  const std::string dateLast =
      "track,race,horse,stretch_drive,last_3_races,class,money_won,last_raced,expert_selection,"
      "jockey,age,date\n";
  const struct {
    const char* name;
    std::string text;
    std::vector<std::int64_t> kept;     // the first lines of the races handed on
    std::vector<std::string> problems;  // each problem's start
  } cases[] = {
      {"a refused date on two rows",
       kHeader + Row("07", "A", "1", "13/01/91") + Row("07", "B", "1", "13/01/91") + Row("08", "C"),
       {4},
       {"card.csv:2: date: ", "card.csv:3: date: "}},
      {"a refused track on two rows",
       kHeader + trackOf21 + "A,1,2,3,4,5,6,7,8\n" + trackOf21 + "B,1,2,3,4,5,6,7,8\n",
       {},
       {"card.csv:2: track: ", "card.csv:3: track: "}},
      {"a refused race number on two rows",
       kHeader + Row("7a", "A") + Row("7a", "B"),
       {},
       {"card.csv:2: race: ", "card.csv:3: race: "}},
      {"two IDs on one date, track and race",
       "id," + kHeader + "5," + Row("07", "A") + "6," + Row("07", "B"),
       {2, 3},
       {}},
      {"a row without the date after one with the empty date",
       dateLast + "Santa Anita Park,07,A,1,2,3,4,5,6,7,8,\n" +
           "Santa Anita Park,07,B,1,2,3,4,5,6,7,8\n" +
           "Santa Anita Park,07,C,1,2,3,4,5,6,7,8,06/14/91\n",
       {},
       {"card.csv:3: a row of 11 fields", "card.csv:4: race: this race may hold the row before"}},
  };
  for (const auto& c : cases) {
    const auto outcome = ReadText(c.text);
    std::vector<std::int64_t> kept;
    for (const auto& race : outcome.races) kept.push_back(race.line);
    EXPECT_EQ(kept, c.kept) << c.name;
    // The count is checked before the starts, so a problem reported too often fails as surely as
    // one left out, and the loop below never indexes past the end.
    ASSERT_EQ(outcome.problems.size(), c.problems.size()) << c.name;
    for (std::size_t k = 0; k < c.problems.size(); ++k)
      EXPECT_EQ(outcome.problems[k].substr(0, c.problems[k].size()), c.problems[k]) << c.name;
  }
}

TEST(CardReader, ARefusedIdSkipsItsWholeRace) {
  const auto outcome = ReadText("id," + kHeader + "5," + Row("07", "A") + "5x," + Row("07", "B") +
                                "5," + Row("07", "C") + "6," + Row("08", "D"));
  ASSERT_EQ(outcome.problems.size(), 1u);
  EXPECT_EQ(outcome.problems[0].substr(0, 16), "card.csv:3: id: ");
  ASSERT_EQ(outcome.races.size(), 1u);
  EXPECT_EQ(outcome.races[0].id, 6);
}

TEST(CardReader, ARaceComingBackIsReportedOnce) {
  const auto outcome = ReadText(kHeader + Row("01", "A") + Row("02", "B") + Row("01", "C") +
                                Row("02", "D") + Row("01", "E") + Row("01", "F"));
  ASSERT_EQ(outcome.problems.size(), 2u);
  EXPECT_EQ(outcome.problems[0].substr(0, 18), "card.csv:4: race: ");
  EXPECT_EQ(outcome.problems[1].substr(0, 18), "card.csv:5: race: ");
  EXPECT_EQ(outcome.races.size(), 2u);
}

// A spreadsheet writes 7 for 07 and rows of commas for blank lines.
TEST(CardReader, TakesRaceNumbersByValueAndRowsOfCommasAsBlankLines) {
  const std::string text = ",,,\n" + kHeader + ",,,,,,,,,,,\n" + Row("07", "A") +
                           ",,,,,,,,,,,\r\n" + Row("7", "B") + Row(" 7", "C") + "\"\",,\n" +
                           Row("08", "D");
  const auto outcome = ReadText(text);
  ASSERT_TRUE(outcome.ok) << outcome.problems.front();
  ASSERT_EQ(outcome.races.size(), 2u);
  EXPECT_EQ(outcome.races[0].line, 4);
  // The spelling of the first row is kept for the whole race, although 7 and a blank with 7
  // follow.
  EXPECT_EQ(outcome.races[0].card.RaceNumber, "07");
  EXPECT_EQ(outcome.races[0].card.HorseCount, 3.0f);
  EXPECT_EQ(outcome.races[1].line, 9);

  // Rows of one ID must agree on date, track and race. That comparison goes by value too, so 07
  // and 7 under ID 5 are no contradiction.
  const auto byId = ReadText("id," + kHeader + "5," + Row("07", "A") + "5," + Row("7", "B"));
  ASSERT_TRUE(byId.ok) << byId.problems.front();
  ASSERT_EQ(byId.races.size(), 1u);
  EXPECT_EQ(byId.races[0].card.HorseCount, 2.0f);
}

// A refused cell does not end the reading of its row: the date, the 100 and the x are each
// reported, in the order of their columns.
TEST(CardReader, ListsEveryProblemOfARow) {
  const auto outcome = ReadText(kHeader + "13/01/91,A,1,B,100,4,6,x,-3,2,5,8\n");
  ASSERT_EQ(outcome.problems.size(), 3u);
  EXPECT_EQ(outcome.problems[0].substr(0, 17), "card.csv:2: date:");
  EXPECT_EQ(outcome.problems[1].substr(0, 26), "card.csv:2: stretch_drive:");
  EXPECT_EQ(outcome.problems[2].substr(0, 22), "card.csv:2: money_won:");
}

TEST(CardReader, CountsLinesInsideQuotedFieldsAndOverBlankLines) {
  const std::string note = "\"two\nlines\"";
  const std::string text =
      "note," + kHeader + note + "," + Row("01", "A") + "\n\r\n" + "x," + Row("02", "B", "100");
  for (std::size_t piece : {1, 3, 4096}) {
    const auto outcome = ReadText(text, piece);
    ASSERT_EQ(outcome.problems.size(), 1u);
    EXPECT_EQ(outcome.problems[0].substr(0, 26), "card.csv:6: stretch_drive:") << piece;
    ASSERT_EQ(outcome.races.size(), 1u);
    // A row that covers several lines is named by the line it starts on, not the one it ends on.
    EXPECT_EQ(outcome.races[0].line, 2);
  }
}

// What an export of no race writes reads back as a card of no race.
TEST(CardReader, AHeaderAloneIsACardOfNoRace) {
  // The third text starts with the UTF-8 byte order mark, which would otherwise become part of the
  // first column's name. A header with no rows is fine, whereas a file of no bytes at all is
  // refused in the table above.
  for (const std::string& text : {kHeader, kHeader + "\n\n", "\xEF\xBB\xBF" + kHeader}) {
    const auto outcome = ReadText(text);
    EXPECT_TRUE(outcome.ok) << ::testing::PrintToString(outcome.problems);
    EXPECT_TRUE(outcome.races.empty());
  }
}

TEST(CardReader, ReportsNoRaceAfterAStopInTheMiddle) {
  const auto outcome = ReadText(kHeader + Row("01", "A") + Row("02", "B") +
                                "06/14/91,\"Santa,02,C,1,2,3,4,5,6,7,8\n" + Row("03", "D"));
  EXPECT_FALSE(outcome.ok);
  ASSERT_EQ(outcome.races.size(), 1u);  // race 02 is cut off by the open quote
  EXPECT_EQ(outcome.races[0].card.RaceNumber, "01");
  ASSERT_EQ(outcome.problems.size(), 2u);
  EXPECT_EQ(outcome.problems[1],
            "card.csv:4: the rest of the file is skipped, from the race of this row on");
}

// The largest race allowed, one horse below the refused case of the table. HorseNames is counted
// from 1, so the last horse is at index 13.
TEST(CardReader, ThirteenHorsesAreOneRace) {
  const auto outcome = ReadText(kHeader + Horses(13));
  ASSERT_TRUE(outcome.ok) << outcome.problems.front();
  ASSERT_EQ(outcome.races.size(), 1u);
  EXPECT_EQ(outcome.races[0].card.HorseCount, 13.0f);
  EXPECT_EQ(outcome.races[0].card.HorseNames[13], "Horse 13");
}

TEST(CardReader, ManyRacesWithDistinctKeysAreAllKept) {
  std::string text = kHeader;
  // The race number changes with each k, the day every 100 and the year every 1,800, so no two
  // rows share a key: k = 1799 is race 99 on 06/27/50 and k = 1800 is race 0 on 06/10/51. The days
  // stay within 10 to 27, which June has. If the reader mixed up two keys, it would report a race
  // coming back.
  for (int k = 0; k < 3000; ++k)
    text += Row(std::to_string(k % 100), "A", "1",
                "06/" + std::to_string(10 + k / 100 % 18) + "/" + std::to_string(50 + k / 1800));
  const auto outcome = ReadText(text);
  EXPECT_TRUE(outcome.ok);
  EXPECT_EQ(outcome.races.size(), 3000u);
}

}  // namespace
}  // namespace korvant::card
