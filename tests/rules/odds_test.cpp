// The one odds rule: odds to 1 as the tote shows them, 0.05 to 999, and the
// decimal that export writes and a card reads back.
#include "rules/odds.h"

#include <gtest/gtest.h>

#include <limits>

namespace korvant::rules {
namespace {

constexpr OddsRule kGood = OddsRule::kGood;
constexpr OddsRule kNotOdds = OddsRule::kNotOdds;
constexpr OddsRule kDecimals = OddsRule::kTooManyDecimals;
constexpr OddsRule kRange = OddsRule::kOutOfRange;

// One text can get two verdicts, because a card may hold four decimal places and a typed text only
// two.
struct Case {
  const char* text;
  OddsRule typed;  // as a person types it
  OddsRule card;   // as a card holds it
  // Compared only where a verdict is good; refused rows just carry 0.
  double value;
};

// The order of the checks shows in the verdicts. "0.04999" is below the lower limit but is refused
// for its decimals, so places are counted before the range is tested. A zero divisor, as in "5-0",
// and a number of 25 digits are well formed and so count as out of range, not as something other
// than odds. Both sides of a fraction must be whole numbers, which rules out "2.5-1".
TEST(ReadOdds, TakesEveryToteFormAndRefusesTheRest) {
  for (const Case& c : {
           Case{"5-2", kGood, kGood, 2.5},
           Case{"5/2", kGood, kGood, 2.5},
           Case{"2.5", kGood, kGood, 2.5},
           Case{"2.50", kGood, kGood, 2.5},
           Case{"even", kGood, kGood, 1},
           Case{"EVEN", kGood, kGood, 1},
           Case{"Even", kGood, kGood, 1},
           Case{"1-1", kGood, kGood, 1},
           Case{"1/1", kGood, kGood, 1},
           Case{"1", kGood, kGood, 1},
           Case{"7-3", kGood, kGood, 7.0 / 3},
           Case{"10-1", kGood, kGood, 10},
           Case{"1-5", kGood, kGood, 0.2},
           Case{".8", kGood, kGood, 0.8},
           Case{"3.", kGood, kGood, 3},
           Case{"02-1", kGood, kGood, 2},
           // The limits, both included, and just past them.
           Case{"0.05", kGood, kGood, 0.05},
           Case{"1-20", kGood, kGood, 0.05},
           Case{"999", kGood, kGood, 999},
           Case{"999-1", kGood, kGood, 999},
           Case{"1998/2", kGood, kGood, 999},
           Case{"999.00", kGood, kGood, 999},
           Case{"0.04", kRange, kRange, 0},
           Case{"1-21", kRange, kRange, 0},
           Case{"999.01", kRange, kRange, 0},
           Case{"1000-1", kRange, kRange, 0},
           Case{"0", kRange, kRange, 0},
           Case{"0-1", kRange, kRange, 0},
           Case{"5-0", kRange, kRange, 0},
           Case{"0/0", kRange, kRange, 0},
           Case{"1000000000000000000000000", kRange, kRange, 0},
           // Four places: what export writes, which only a card may hold.
           Case{"2.3333", kDecimals, kGood, 2.3333},
           Case{"0.125", kDecimals, kGood, 0.125},
           Case{"2.33333", kDecimals, kDecimals, 0},
           Case{"0.04999", kDecimals, kDecimals, 0},
           // Not odds at all: European decimals are not marked apart, so
           // nothing but these forms is taken.
           Case{"", kNotOdds, kNotOdds, 0},
           Case{"evens", kNotOdds, kNotOdds, 0},
           Case{"ev", kNotOdds, kNotOdds, 0},
           Case{"5-", kNotOdds, kNotOdds, 0},
           Case{"-2", kNotOdds, kNotOdds, 0},
           Case{"5-2-1", kNotOdds, kNotOdds, 0},
           Case{"5-/2", kNotOdds, kNotOdds, 0},
           Case{"2.5-1", kNotOdds, kNotOdds, 0},
           Case{"5 - 2", kNotOdds, kNotOdds, 0},
           Case{" 5", kNotOdds, kNotOdds, 0},
           Case{"5:2", kNotOdds, kNotOdds, 0},
           Case{"+3", kNotOdds, kNotOdds, 0},
           Case{".", kNotOdds, kNotOdds, 0},
           Case{"1.2.3", kNotOdds, kNotOdds, 0},
           Case{"1e2", kNotOdds, kNotOdds, 0},
           Case{"inf", kNotOdds, kNotOdds, 0},
           Case{"5-2x", kNotOdds, kNotOdds, 0},
           Case{"1,5", kNotOdds, kNotOdds, 0},
       }) {
    // Each text is read twice, once per source, against the verdict for that source.
    for (const auto& [source, rule] :
         {std::pair{OddsSource::kTyped, c.typed}, std::pair{OddsSource::kCard, c.card}}) {
      const OddsRead read = ReadOdds(c.text, source);
      EXPECT_EQ(read.rule, rule) << '"' << c.text << '"';
      if (rule == kGood) {
        // Exact equality: "7-3" must give the full quotient 7.0 / 3, not a value already cut to
        // the places that export writes.
        EXPECT_EQ(read.value, c.value) << c.text;
      }
    }
  }
}

// Trailing zeros are dropped, so 2.5 is not written as 2.5000 and 10 has no point.
TEST(OddsValueText, WritesUpToFourPlacesThatACardReadsBack) {
  struct Written {
    double value;
    const char* text;
  };
  for (const Written& w :
       {Written{2.5, "2.5"}, Written{1, "1"}, Written{7.0 / 3, "2.3333"},
        Written{2.0 / 3, "0.6667"}, Written{0.05, "0.05"}, Written{999, "999"},
        Written{0.125, "0.125"}, Written{10, "10"}, Written{1.0 / 3, "0.3333"}}) {
    EXPECT_EQ(OddsValueText(w.value), w.text) << w.value;
    // Writing may lose digits, but only once: 7.0 / 3 is written "2.3333", which reads back as
    // 2.3333 and is written the same again. It has to be read as a card, since four places are
    // refused in typed text.
    const OddsRead back = ReadOdds(w.text, OddsSource::kCard);
    ASSERT_TRUE(back.Good()) << w.text;
    EXPECT_EQ(OddsValueText(back.value), w.text);  // and again the same
  }
  // Values outside 0.05 to 999 have no text at all. NaN needs its own case because it compares
  // false with both limits, so a test for "too low or too high" alone would let it through.
  for (double refused : {0.0, 0.0499, 999.01, -1.0, std::numeric_limits<double>::quiet_NaN(),
                         std::numeric_limits<double>::infinity()}) {
    EXPECT_EQ(OddsValueText(refused), std::nullopt) << refused;
  }
}

// Without an argument the wording is the one for typed odds, with two places; the card's wording
// differs in the number of places it allows.
TEST(OddsRuleText, StatesTheFormsTheLimitsAndThePlaces) {
  EXPECT_EQ(OddsRuleText(),
            "odds to 1 as the tote shows them (5-2, 5/2, 2.5 or even), from 0.05 to 999, a "
            "decimal with at most 2 places");
  EXPECT_NE(OddsRuleText(OddsSource::kCard).find("at most 4 places"), std::string::npos);
}

}  // namespace
}  // namespace korvant::rules
