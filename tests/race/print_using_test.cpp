/*
 * Checks how numbers and texts are set into picture strings. FormatNumberField is tried on single
 * values, through one table for three positions with one decimal and another for two positions
 * without decimals. PrintUsing is then tried on whole pictures, where fields take their values in
 * order and the text between them is copied.
 */
#include "race/print_using.h"

#include <gtest/gtest.h>

#include <limits>
#include <string>

namespace korvant::race {
namespace {

struct NumberCase {
  float value;
  // The whole field, padding included, so a wrong width fails as surely as a wrong digit.
  std::string shown;
};

class ScorePicture : public ::testing::TestWithParam<NumberCase> {};

// "###.#": three positions before the point, one decimal.
TEST_P(ScorePicture, RoundsTheDecimalTextHalfUp) {
  EXPECT_EQ(FormatNumberField(GetParam().value, 3, 1), GetParam().shown)
      << "value " << GetParam().value;
}

INSTANTIATE_TEST_SUITE_P(Table, ScorePicture,
                         ::testing::Values(NumberCase{100, "100.0"}, NumberCase{0, "  0.0"},
                                           NumberCase{95.53f, " 95.5"}, NumberCase{45.65f, " 45.7"},
                                           // 12.45 and 0.25 lie a hair below or exactly on the tie
                                           // in binary; the picture goes by their decimal text.
                                           NumberCase{12.45f, " 12.5"}, NumberCase{0.25f, "  0.3"},
                                           NumberCase{12.44f, " 12.4"}, NumberCase{0.5f, "  0.5"},
                                           NumberCase{0.04f, "  0.0"}, NumberCase{99.95f, "100.0"},
                                           NumberCase{9.96f, " 10.0"}, NumberCase{1e-8f, "  0.0"},
                                           NumberCase{-5.25f, " -5.3"}, NumberCase{-99.9f, "-99.9"},
                                           NumberCase{-0.04f, "  0.0"},
                                           // Too wide for the picture: written whole after a "%".
                                           NumberCase{999.95f, "%1000.0"},
                                           NumberCase{1234.5f, "%1234.5"},
                                           NumberCase{-100, "%-100.0"},
                                           NumberCase{1e8f, "%100000000.0"}));

class RatingPicture : public ::testing::TestWithParam<NumberCase> {};

// "##": a whole number in two positions.
TEST_P(RatingPicture, RightAlignsInTwoPositions) {
  EXPECT_EQ(FormatNumberField(GetParam().value, 2, 0), GetParam().shown)
      << "value " << GetParam().value;
}

// The sign uses one of the two positions, so -9 fits and -12 does not. 99.5 rounds up to 100 and
// only then proves too wide.
INSTANTIATE_TEST_SUITE_P(Table, RatingPicture,
                         ::testing::Values(NumberCase{7, " 7"}, NumberCase{0, " 0"},
                                           NumberCase{99, "99"}, NumberCase{-9, "-9"},
                                           NumberCase{9.5f, "10"}, NumberCase{-12, "%-12"},
                                           NumberCase{100, "%100"}, NumberCase{99.5f, "%100"}));

// These have no digits to round, so the word follows the "%" whatever the picture, and infinity
// keeps its sign.
TEST(FormatNumberField, NonFiniteValuesAreMarkedAsNotFitting) {
  EXPECT_EQ(FormatNumberField(std::numeric_limits<float>::quiet_NaN(), 3, 1), "%NaN");
  EXPECT_EQ(FormatNumberField(-std::numeric_limits<float>::infinity(), 2, 0), "%-Inf");
}

TEST(PrintUsing, FillsFieldsInOrderBetweenLiterals) {
  EXPECT_EQ(PrintUsing("###.#        &", {95.53f, "Golden Harbor Kid"}),
            " 95.5        Golden Harbor Kid");
  EXPECT_EQ(PrintUsing("##  ##   &", {-9.0f, 12.0f, "A"}), "-9  12   A");
}

TEST(PrintUsing, AmpersandTakesTheWholeTextWithoutPadding) {
  EXPECT_EQ(PrintUsing("[&]", {""}), "[]");
  EXPECT_EQ(PrintUsing("[&]", {"a name longer than the picture"}),
            "[a name longer than the picture]");
}

// An overflowing field is neither cut nor made up for later: "%123" is four characters in a field
// of two, so everything after it moves two columns right.
TEST(PrintUsing, ATooWideValueShiftsWhatFollows) {
  EXPECT_EQ(PrintUsing("##|##", {123.0f, 4.0f}), "%123| 4");
}

// Literal text before the unfilled field is still written, including its trailing space; text
// after it, such as " y", is dropped.
TEST(PrintUsing, StopsAtTheFirstFieldWithoutAValue) {
  EXPECT_EQ(PrintUsing("## and ##", {5.0f}), " 5 and ");
  EXPECT_EQ(PrintUsing("x ## y", {}), "x ");
}

TEST(PrintUsing, APointWithoutDecimalPositionsIsALiteral) {
  EXPECT_EQ(PrintUsing("##.", {7.0f}), " 7.");
  EXPECT_EQ(PrintUsing("a.b", {}), "a.b");
}

}  // namespace
}  // namespace korvant::race
