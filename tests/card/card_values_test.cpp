// The values a card's cells give the race record: what the form would hold.
#include <gtest/gtest.h>

#include "card/card_reading.h"
#include "card/cell_text.h"
#include "card/field_rules.h"

namespace korvant::card {
namespace {

using testing::kHeader;
using testing::ReadText;

// One row of a reader's table: the cell as a card gives it, the text the reader must leave in its
// output, and whether it must refuse the cell. For a refused row the held text is not compared.
struct TextCase {
  std::string cell;
  std::string held;  // empty with refused
  bool refused;
};

// Runs one reader over a table. The reader takes a cell and a string to fill, and returns a
// problem text, where an empty one means the cell was accepted. Only whether there is a problem is
// checked, not its wording.
template <typename Reader>
void ExpectTexts(Reader read, const std::vector<TextCase>& cases) {
  for (const auto& c : cases) {
    // The starting text shows two things: a refused cell must leave the output untouched, and an
    // accepted empty cell must still overwrite it, as ReadTrack does when it turns "unchanged"
    // into "".
    std::string value = "unchanged";
    const std::string problem = read(c.cell, value);
    EXPECT_EQ(!problem.empty(), c.refused) << '"' << c.cell << "\": " << problem;
    EXPECT_EQ(value, c.refused ? "unchanged" : c.held) << '"' << c.cell << '"';
  }
}

// Two shapes are read, MM/DD/YY and YYYY-MM-DD, and both are held as eight characters, so
// 1991-06-14 loses its century and becomes 06/14/91. An empty cell becomes the blank mask. The
// blank in a one-digit day may follow the digit but not come before it, and the long shape needs
// its leading zeros.
TEST(CardValues, DatesAsTheFormHoldsThem) {
  ExpectTexts(ReadDate, {
                            {"", "  /  /  ", false},
                            {"  /  /  ", "  /  /  ", false},
                            {"06/14/91", "06/14/91", false},
                            {"1991-06-14", "06/14/91", false},
                            {"2004-02-29", "02/29/04", false},
                            {"02/29/04", "02/29/04", false},
                            {"05/3 /91", "05/3 /91", false},  // the form passes a day "3 "
                            {"12/31/  ", "12/31/  ", false},  // the year is never checked
                            {"02/30/04", "", true},
                            {"04/31/99", "", true},
                            {"00/10/99", "", true},
                            {"05/ 3/91", "", true},
                            {"06-14-91", "", true},
                            {"06/14/1991", "", true},
                            {"0a/14/91", "", true},
                            {"1991-6-14", "", true},
                            {"91-06-14", "", true},
                        });
}

TEST(CardValues, TextsAsTheFormHoldsThem) {
  // A track name holds up to 20 characters, and the 21st makes the cell refused rather than cut.
  // Only the very first position is raised to upper case, so the leading blank in " aqueduct"
  // leaves its "a" as it is.
  ExpectTexts(ReadTrack, {
                             {"santa Anita", "Santa Anita", false},  // the "!" position
                             {"aqueduct  ", "Aqueduct", false},      // trailing blanks dropped
                             {" aqueduct", " aqueduct", false},
                             {"", "", false},
                             {"12345678901234567890", "12345678901234567890", false},
                             {"123456789012345678901", "", true},
                             {"Tab\there", "", true},
                             {"~{|}", "~{|}", false},
                         });
  // Horse names end at 17 characters. The apostrophe takes the first position in "'tis Himself",
  // so the "t" after it stays in lower case.
  ExpectTexts(ReadHorseName, {
                                 {"'tis Himself", "'tis Himself", false},
                                 {"zz top", "Zz top", false},
                                 {"12345678901234567", "12345678901234567", false},
                                 {"123456789012345678", "", true},
                                 {"Line\nbreak", "", true},
                             });
  // The race number is kept as text of at most two characters, not turned into a number: "07" and
  // "7" stay different, and a sign or leading blank is kept. A trailing blank is dropped.
  ExpectTexts(ReadRaceNumber, {
                                  {"07", "07", false},
                                  {"7", "7", false},
                                  {"+1", "+1", false},
                                  {" 7", " 7", false},
                                  {"7 ", "7", false},
                                  {"", "", false},
                                  {"7a", "", true},
                                  {"1.", "", true},
                                  {"100", "", true},
                              });
}

// Ratings are whole numbers from -9 to 99, with an empty cell read as 0. "1e1" is refused although
// a general number parser would take it as 10. "/" and ":" are the characters just before "0" and
// just after "9" in ASCII, so they catch a digit test that is one too wide at either end.
TEST(CardValues, RatingsAsTheFormHoldsThem) {
  const struct {
    std::string cell;
    float held;
    bool refused;
  } cases[] = {
      {"", 0, false},    {"0", 0, false},    {"7", 7, false},  {"07", 7, false}, {"99", 99, false},
      {"-9", -9, false}, {"+12", 12, false}, {"-0", 0, false}, {"100", 0, true}, {"-10", 0, true},
      {"7.5", 0, true},  {"x", 0, true},     {"1e1", 0, true}, {"+", 0, true},   {"--1", 0, true},
      {"7 ", 0, true},   {"-99", 0, true},   {"+-1", 0, true}, {"/", 0, true},   {":1", 0, true},
  };
  for (const auto& c : cases) {
    // -100 lies outside the accepted range, so an output left alone cannot be mistaken for a
    // rating that was read.
    float value = -100;
    const std::string problem = ReadRating(c.cell, value);
    EXPECT_EQ(!problem.empty(), c.refused) << c.cell;
    EXPECT_EQ(value, c.refused ? -100.0f : c.held) << c.cell;
    float taken = -100;
    // TakeRating answers with a bool where ReadRating gives a problem text. The two must agree on
    // every cell here, both on acceptance and on the value left behind, including the untouched
    // one.
    EXPECT_EQ(TakeRating(c.cell, taken), !c.refused) << c.cell;
    EXPECT_EQ(taken, value) << c.cell;
  }
}

// An ID is plain digits with a value from 1 up to the largest signed 64-bit number. The 20-digit
// cell does not fit that type and must be refused, not wrapped round.
TEST(CardValues, RaceIds) {
  const struct {
    std::string cell;
    std::int64_t id;
  } cases[] = {{"1", 1},   {"42", 42}, {"9223372036854775807", 9223372036854775807},
               {"0", 0},   {"-1", 0},  {"+1", 0},
               {"1.0", 0}, {"", 0},    {"99999999999999999999", 0}};
  for (const auto& c : cases) {
    std::int64_t id = 0;
    const std::string problem = ReadRaceId(c.cell, id);
    // Zero in the table marks a refused cell, which works because "0" itself is not accepted as an
    // ID.
    EXPECT_EQ(problem.empty(), c.id != 0) << c.cell;
    EXPECT_EQ(id, c.id) << c.cell;
  }
}

// Each byte that may not be shown becomes \x and two upper-case hex digits, while valid text such
// as the two-byte é passes through. C2 85 is well-formed UTF-8 but encodes a control, so both its
// bytes are escaped. Of the terminal sequence only the escape byte changes, as the rest is
// printable.
TEST(CardValues, NamesAreShownWithoutControlsOrBytesThatAreNotUtf8) {
  const struct {
    std::string name, shown;
  } cases[] = {
      {"card.csv", "card.csv"},     {"caf\xC3\xA9.csv", "caf\xC3\xA9.csv"},
      {"x\xFF.csv", "x\\xFF.csv"},  {"\x1B[2J", "\\x1B[2J"},
      {"a\nb\x7F", "a\\x0Ab\\x7F"}, {"\xC2\x85", "\\xC2\\x85"},  // a C1 control
      {"\xE2\x82", "\\xE2\\x82"},                                // a sequence cut short
  };
  for (const auto& c : cases) EXPECT_EQ(ShownName(c.name), c.shown) << c.name;
}

// What import accepts beyond the plain shape: a byte-order mark, CR LF,
// quoted cells, columns in any order and case, extra columns, the guard.
TEST(CardValues, AcceptsWhatSpreadsheetsWrite) {
  // The columns run in the reverse of the usual order, with an unknown "note" column among them.
  // The quoted note holds a line break, so the first horse's record spans two lines of text. The
  // second horse has nine empty cells before its name.
  const std::string text =
      "\xEF\xBB\xBF"
      "AGE,Jockey,note,expert_selection,last_raced,money_won,class,last_3_races,"
      "stretch_drive,HORSE,Race,Track,Date\r\n"
      "8,5,\"a, \"\"quoted\"\"\r\nnote\",2,-3,3,6,4,12,'Tis Himself,'-1,\"Santa, Anita\","
      "1991-06-14\r\n"
      ",,,,,,,,,'=SUM(A1),'-1,\"Santa, Anita\",1991-06-14\r\n";
  // A pipe may hand out the byte-order mark in pieces.
  for (std::size_t piece : {1, 2}) {
    const auto split = ReadText(text, piece);
    EXPECT_TRUE(split.ok) << piece << ": " << split.problems.front();
  }
  // With pieces of 5 bytes the three-byte mark arrives whole, together with the start of the
  // header.
  const auto outcome = ReadText(text, 5);
  ASSERT_TRUE(outcome.ok) << outcome.problems.front();
  ASSERT_EQ(outcome.races.size(), 1u);
  const auto& card = outcome.races[0].card;
  EXPECT_EQ(card.RaceDate, "06/14/91");
  EXPECT_EQ(card.TrackName, "Santa, Anita");
  EXPECT_EQ(card.RaceNumber, "-1");
  // Both rows carry the same date, track and race number, so they form one race of two horses.
  EXPECT_EQ(card.HorseCount, 2.0f);
  // This apostrophe belongs to the name and stays, while the one before "=SUM(A1)" is a guard and
  // is taken off.
  EXPECT_EQ(card.HorseNames[1], "'Tis Himself");
  EXPECT_EQ(card.HorseNames[2], "=SUM(A1)");
  // Ratings count from 1, so the leading 0 is only filler that lines the indexes up. The rest
  // follow the usual column order, from stretch_drive (12) to age (8).
  const std::array<float, 9> first{0, 12, 4, 6, 3, -3, 2, 5, 8};
  for (int f = 1; f <= 8; ++f) EXPECT_EQ(card.Ratings[1][f], first[f]) << f;
  for (int f = 1; f <= 8; ++f) EXPECT_EQ(card.Ratings[2][f], 0.0f) << f;
}

}  // namespace
}  // namespace korvant::card
