/*
 * Pins down how numbers turn into text and back. Writing gives a sign or a blank, then at most
 * seven significant digits; reading skips blanks and stops at what no longer fits a number. One
 * test joins both directions, so a change to either format must keep them in step.
 */
#include "text/number_text.h"

#include <gtest/gtest.h>

#include <cmath>

namespace korvant::text {
namespace {

// No zero stands before the point, and negative zero loses its sign. 1234567 fits in seven digits,
// while 1e7 needs eight and switches to an exponent.
TEST(NumberToText, WritesShortestFormWithLeadingBlankOrSign) {
  const struct {
    float value;
    const char* text;
  } cases[] = {
      {0.0f, " 0"},          {7.0f, " 7"},
      {12.0f, " 12"},        {99.0f, " 99"},
      {-5.0f, "-5"},         {-9.0f, "-9"},
      {0.5f, " .5"},         {-0.25f, "-.25"},
      {12.45f, " 12.45"},    {95.52744f, " 95.52744"},
      {100.0f, " 100"},      {1234567.0f, " 1234567"},
      {0.1f, " .1"},         {1e7f, " 1E+07"},
      {1.5e-8f, " 1.5E-08"}, {-0.0f, " 0"},
  };
  for (const auto& c : cases) EXPECT_EQ(NumberToText(c.value), c.text) << c.value;
}

TEST(NumberToText, RoundsToSevenSignificantDigits) {
  EXPECT_EQ(NumberToText(1.0f / 3.0f), " .3333333");
  EXPECT_EQ(NumberToText(2.0f / 3.0f), " .6666667");
  EXPECT_EQ(NumberToText(45.649f * 100.0f / 100.0f), " 45.649");
}

// Reading keeps the longest valid start: "1-2" gives 1 and "1e" drops its unfinished exponent.
// Without any digit, as in "--1" or ".", the result is 0.
TEST(TextToNumber, ReadsDecimalNumbersSkippingBlanksAnywhere) {
  const struct {
    const char* text;
    double value;
  } cases[] = {
      {"", 0},        {"  ", 0},   {"abc", 0},   {" 0", 0},        {"7", 7},      {" 12", 12},
      {"1 2", 12},    {"-5", -5},  {"- 5", -5},  {"+5", 5},        {"7 3", 73},   {"\t1\r\n2", 12},
      {"12.5", 12.5}, {".5", 0.5}, {"1e2", 100}, {"1.5E-1", 0.15}, {"12abc", 12}, {"1-2", 1},
      {"--1", 0},     {"1e", 1},   {"3.", 3},    {".", 0},         {"-", 0},
  };
  for (const auto& c : cases)
    EXPECT_DOUBLE_EQ(TextToDouble(c.text), c.value) << '"' << c.text << '"';
}

TEST(TextToNumber, RoundTripsEveryWholeNumberTheFormHolds) {
  for (int n = -9; n <= 99; ++n) {
    const float value = static_cast<float>(n);
    EXPECT_EQ(TextToNumber(NumberToText(value)), value) << n;
  }
}

TEST(TextToNumber, RoundsToSinglePrecision) {
  EXPECT_EQ(TextToNumber("0.1"), 0.1f);
  // Widened to double, 0.1f is about 0.1000000015, so a result kept in double precision would fail
  // here.
  EXPECT_NE(static_cast<double>(TextToNumber("0.1")), 0.1);
}

}  // namespace
}  // namespace korvant::text
