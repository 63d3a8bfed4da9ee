// The race form's field rules: each field kind's picture, and the verdicts on
// a typed or a held value, edges included.
#include "rules/race_rules.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korvant::rules {
namespace {

// Only the horse count is required; the other kinds may be left empty.
TEST(RuleOf, EachFieldKindHasItsTypePictureAndLength) {
  struct Case {
    RaceField field;
    const char* type;
    const char* picture;
    bool required;
  };
  for (const Case& c : {Case{RaceField::kDate, "D", "99/99/99", false},
                        Case{RaceField::kTrack, "S", "!XXXXXXXXXXXXXXXXXXX", false},
                        Case{RaceField::kRaceNumber, "S", "##", false},
                        Case{RaceField::kHorseCount, "I", "##", true},
                        Case{RaceField::kHorseName, "S", "!XXXXXXXXXXXXXXXX", false},
                        Case{RaceField::kRating, "I", "##", false}}) {
    const FieldRule& rule = RuleOf(c.field);
    EXPECT_EQ(rule.type, c.type) << c.picture;
    EXPECT_EQ(rule.picture, c.picture);
    // The length must equal the picture's size, so a picture cannot be widened without its length,
    // and no field has positions beyond its picture.
    EXPECT_EQ(rule.length, static_cast<int>(rule.picture.size()));
    EXPECT_EQ(rule.required, c.required) << c.picture;
  }
  // These are the extremes that two positions of "##" can hold: two digits upward, but a sign and
  // one digit downward.
  EXPECT_EQ(kHighestRating, 99);
  EXPECT_EQ(kLowestRating, -9);
}

// The position counts from 1 and names the offending character. It is 0 when the text fits or when
// the verdict is about the whole length.
struct TextCase {
  RaceField field;
  const char* text;
  TextRule rule;
  int position;
  const char* value;  // typed: as the form keeps it (held texts are their own value)
};

constexpr TextRule kFits = TextRule::kFits;

TEST(TypeText, EachCharacterThroughItsPictureTrailingBlanksDropped) {
  // Positions count bytes: in "Caf\xC3\xA9" the accented letter takes two bytes, and the first of
  // them, the fourth in the text, is reported. The longest names that fit, 17 characters for a
  // horse and 20 for a track, stand beside ones a single character longer.
  for (const TextCase& c :
       {TextCase{RaceField::kHorseName, "blue shoe", kFits, 0, "Blue shoe"},
        TextCase{RaceField::kHorseName, "Blue Shoe  ", kFits, 0, "Blue Shoe"},
        TextCase{RaceField::kHorseName, "", kFits, 0, ""},
        TextCase{RaceField::kHorseName, "ABCDEFGHIJKLMNOPQ", kFits, 0, "ABCDEFGHIJKLMNOPQ"},
        TextCase{RaceField::kHorseName, "ABCDEFGHIJKLMNOPQR", TextRule::kTooLong, 0, ""},
        TextCase{RaceField::kHorseName, "Caf\xC3\xA9", TextRule::kNotPrintable, 4, ""},
        TextCase{RaceField::kTrack, "santa anita park", kFits, 0, "Santa anita park"},
        TextCase{RaceField::kTrack, "ABCDEFGHIJKLMNOPQRST", kFits, 0, "ABCDEFGHIJKLMNOPQRST"},
        TextCase{RaceField::kTrack, "ABCDEFGHIJKLMNOPQRSTU", TextRule::kTooLong, 0, ""},
        TextCase{RaceField::kTrack, "A\tB", TextRule::kNotPrintable, 2, ""},
        TextCase{RaceField::kRaceNumber, "07", kFits, 0, "07"},
        TextCase{RaceField::kRaceNumber, "-1", kFits, 0, "-1"},
        TextCase{RaceField::kRaceNumber, "7 ", kFits, 0, "7"},
        TextCase{RaceField::kRaceNumber, "7a", TextRule::kRefusedByPicture, 2, ""},
        TextCase{RaceField::kRaceNumber, "123", TextRule::kTooLong, 0, ""}}) {
    const TextVerdict verdict = TypeText(c.field, c.text);
    EXPECT_EQ(verdict.rule, c.rule) << c.text;
    EXPECT_EQ(verdict.position, c.position) << c.text;
    // A refused text has no value to compare, so the empty string in those rows is only a filler.
    if (c.rule == kFits) {
      EXPECT_EQ(verdict.value, c.value) << c.text;
    }
  }
  // A refusal by the picture also carries the character rule behind it; here the point is no
  // digit, sign or blank.
  EXPECT_EQ(TypeText(RaceField::kRaceNumber, "7.").charRule, CharRule::kDigitsSignsBlanks);
}

TEST(CheckHeldText, WhatTheFormCanHoldAsItHoldsIt) {
  // Unlike TypeText, this check does not reshape the text: a lower-case first letter passes and "
  // 7" keeps its blank. The trailing blank of "06/14/91 " counts towards the length and makes it
  // too long. The value column is not compared here.
  for (const TextCase& c :
       {// A name the form left with a lower-case first letter (a character
        // deleted in front of it) is held as it is.
        TextCase{RaceField::kHorseName, "bc", kFits, 0, "bc"},
        TextCase{RaceField::kHorseName, "ABCDEFGHIJKLMNOPQR", TextRule::kTooLong, 0, ""},
        TextCase{RaceField::kHorseName, "A\x7f", TextRule::kNotPrintable, 2, ""},
        TextCase{RaceField::kTrack, "santa anita", kFits, 0, "santa anita"},
        TextCase{RaceField::kRaceNumber, " 7", kFits, 0, " 7"},
        TextCase{RaceField::kRaceNumber, "x", TextRule::kRefusedByPicture, 1, ""},
        // A date keeps every position: digits, or blanks left untyped.
        TextCase{RaceField::kDate, "  /  /  ", kFits, 0, "  /  /  "},
        TextCase{RaceField::kDate, "06/14/91", kFits, 0, "06/14/91"},
        TextCase{RaceField::kDate, "13/45/91", kFits, 0, "13/45/91"},  // the shape only
        TextCase{RaceField::kDate, "06/14/9", TextRule::kNotFullLength, 0, ""},
        TextCase{RaceField::kDate, "", TextRule::kNotFullLength, 0, ""},
        TextCase{RaceField::kDate, "06-14-91", TextRule::kNotTheLiteral, 3, ""},
        TextCase{RaceField::kDate, "06/1a/91", TextRule::kRefusedByPicture, 5, ""},
        TextCase{RaceField::kDate, "06/14/91 ", TextRule::kTooLong, 0, ""}}) {
    const TextVerdict verdict = CheckHeldText(c.field, c.text);
    EXPECT_EQ(verdict.rule, c.rule) << c.text;
    EXPECT_EQ(verdict.position, c.position) << c.text;
  }
  // A date is not a numeric type, so its 9 positions name the digits-only rule and not the one
  // that also allows signs.
  EXPECT_EQ(CheckHeldText(RaceField::kDate, "06/1a/91").charRule, CharRule::kDigitsOnly);
}

TEST(CheckNumber, WholeNumbersTheTwoPositionsHold) {
  const float nan = std::numeric_limits<float>::quiet_NaN();
  // 2.5 is within the limits and fails only for its fraction. Infinity must be reported as not
  // whole, although it also lies beyond the highest number, so that question has to be settled
  // before the range.
  const struct {
    float value;
    NumberRule rule;
  } cases[] = {{0, NumberRule::kFits},         {99, NumberRule::kFits},
               {-9, NumberRule::kFits},        {100, NumberRule::kOutOfRange},
               {-10, NumberRule::kOutOfRange}, {2.5f, NumberRule::kNotWhole},
               {nan, NumberRule::kNotWhole},   {INFINITY, NumberRule::kNotWhole}};
  for (const auto& c : cases) EXPECT_EQ(CheckNumber(c.value), c.rule) << c.value;
}

// Both ends are tested from inside and outside: 1 and 13 pass, 0 and 14 do not. The limits are
// written as plain numbers, so a change of kFormHorses has to be made here as well.
TEST(IsHorseCount, OneToTheFormsHorses) {
  EXPECT_TRUE(IsHorseCount(1));
  EXPECT_TRUE(IsHorseCount(13));
  EXPECT_FALSE(IsHorseCount(0));
  EXPECT_FALSE(IsHorseCount(14));
  EXPECT_FALSE(IsHorseCount(-5));
  EXPECT_EQ(kFormHorses, 13);
}

}  // namespace
}  // namespace korvant::rules
