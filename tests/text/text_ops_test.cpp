/*
 * Checks the small text helpers at their edges: positions, ordering, trimming, lower case and
 * plurals. The cases fix byte-wise behaviour, with no regard to locale.
 */
#include "text/text_ops.h"

#include <gtest/gtest.h>

namespace korvant::text {
namespace {

TEST(TextOps, FindGivesOneBasedPositionOrZero) {
  EXPECT_EQ(Find("YNTF", "T"), 3);
  // The search minds case, so a small y is not found.
  EXPECT_EQ(Find("YNTF", "y"), 0);
  EXPECT_EQ(Find("01,02,03", "02"), 4);
  EXPECT_EQ(Find("01,02,03", "1 "), 0);
  EXPECT_TRUE(Contains("@X@H", "@H"));
  EXPECT_FALSE(Contains("", "@H"));
}

TEST(TextOps, CompareOnCodesShorterFirst) {
  EXPECT_LT(Compare(" 3", "01"), 0);  // a blank sorts before every digit
  EXPECT_GT(Compare("3 ", "29"), 0);
  // The blank has code 32 and the digit 0 has 48, so the second character decides.
  EXPECT_LT(Compare("3 ", "30"), 0);
  EXPECT_LT(Compare("3", "30"), 0);
  EXPECT_EQ(Compare("31", "31"), 0);
  // As a signed char, 0xff would be -1 and sort before the letter a.
  EXPECT_GT(Compare("\xff", "a"), 0);  // codes are unsigned
}

TEST(TextOps, TrimRightRemovesOnlyBlanks) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"AB   ", "AB"}, {"    ", ""}, {"", ""}, {"A\t ", "A\t"}, {" A", " A"}};
  for (const auto& c : cases) {
    std::string s = c.in;
    TrimRight(s);
    EXPECT_EQ(s, c.out);
  }
  // The explicit length 2 keeps the NUL in the string; it is not a blank, so it must survive.
  std::string withNul("A\0", 2);
  TrimRight(withNul);
  EXPECT_EQ(withNul.size(), 2u);
}

// The characters @ [ ` { sit right beside the two letter ranges and would expose a bound that is
// off by one.
TEST(TextOps, LowerCaseTouchesOnlyTheLettersAToZ) {
  const struct {
    const char* in;
    const char* out;
  } cases[] = {{"Santa ANITA", "santa anita"},
               {"@[`{", "@[`{"},
               {"AZaz09", "azaz09"},
               {"", ""},
               {"\xc4\xd6", "\xc4\xd6"}};
  for (const auto& c : cases) EXPECT_EQ(LowerCase(c.in), c.out) << c.in;
}

// The test is for exactly 1, so -1 takes the plural too.
TEST(TextOps, CountedTakesThePluralUnlessTheCountIsOne) {
  const struct {
    long long count;
    const char* out;
  } cases[] = {{0, "0 races"}, {1, "1 race"}, {2, "2 races"}, {-1, "-1 races"}};
  for (const auto& c : cases) EXPECT_EQ(Counted(c.count, "race"), c.out) << c.count;
}

}  // namespace
}  // namespace korvant::text
