// The one payoff rule: an amount for a $2 bet, 2.00 to 99,999.99, at most two
// decimals, an optional leading "$".
#include "rules/payoff.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>

namespace korvant::rules {
namespace {

// Decimals are counted as typed, not by value: "2.000" breaks the decimals rule although it equals
// the lowest good amount, and "5." passes with none.
TEST(ReadPayoff, TakesAmountsByTheRuleAndRefusesTheRest) {
  struct Case {
    const char* text;
    PayoffRule rule;
    double value;
  };
  constexpr PayoffRule kGood = PayoffRule::kGood;
  for (const Case& c :
       {Case{"12.40", kGood, 12.4}, Case{"12.4", kGood, 12.4}, Case{"7", kGood, 7},
        Case{"$7.20", kGood, 7.2}, Case{"2", kGood, 2}, Case{"2.00", kGood, 2},
        Case{"99999.99", kGood, 99999.99}, Case{"$99999.99", kGood, 99999.99},
        Case{"0002.10", kGood, 2.1}, Case{"5.", kGood, 5}, Case{"1234.56", kGood, 1234.56},
        // Below the stake, above the highest, too many decimals.
        Case{"0.01", PayoffRule::kOutOfRange, 0}, Case{"1.99", PayoffRule::kOutOfRange, 0},
        Case{"0", PayoffRule::kOutOfRange, 0}, Case{".5", PayoffRule::kOutOfRange, 0},
        Case{"100000", PayoffRule::kOutOfRange, 0},
        Case{"100000000000000000000000000000000", PayoffRule::kOutOfRange, 0},
        Case{"12.345", PayoffRule::kTooManyDecimals, 0},
        Case{"2.000", PayoffRule::kTooManyDecimals, 0},
        // Not an amount at all.
        Case{"", PayoffRule::kNotAnAmount, 0}, Case{"$", PayoffRule::kNotAnAmount, 0},
        Case{".", PayoffRule::kNotAnAmount, 0}, Case{"-4.20", PayoffRule::kNotAnAmount, 0},
        Case{"+4", PayoffRule::kNotAnAmount, 0}, Case{"1e3", PayoffRule::kNotAnAmount, 0},
        Case{"4$", PayoffRule::kNotAnAmount, 0}, Case{"$$4", PayoffRule::kNotAnAmount, 0},
        Case{" 4", PayoffRule::kNotAnAmount, 0}, Case{"1,234", PayoffRule::kNotAnAmount, 0},
        Case{"1.2.3", PayoffRule::kNotAnAmount, 0}, Case{"inf", PayoffRule::kNotAnAmount, 0}}) {
    const PayoffRead read = ReadPayoff(c.text);
    EXPECT_EQ(read.rule, c.rule) << c.text;
    // The 0 in the refused rows only fills the column and is never compared.
    if (c.rule == kGood) {
      // The comparison is exact, with no tolerance: "12.40" has to read as the very double the
      // literal 12.4 stands for, so a parser that gathers rounding error digit by digit fails
      // here.
      EXPECT_EQ(read.value, c.value) << c.text;
    }
  }
}

TEST(Payoff, AKeptPayoffIsWrittenExactlyOrNotAtAll) {
  // Each text is in its shortest form, because it must come back unchanged. "12.40" could not
  // stand here: it reads as the same double as "12.4", and one value has one text.
  for (const char* text : {"2", "2.1", "7.2", "12.05", "1234.56", "99999.99", "10.5"}) {
    const PayoffRead read = ReadPayoff(text);
    ASSERT_TRUE(read.Good()) << text;
    EXPECT_TRUE(IsPayoff(read.value)) << text;
    EXPECT_EQ(PayoffText(read.value), text);
  }
  const double nan = std::numeric_limits<double>::quiet_NaN();
  // 2.3 + 1e-9 lies in range and fails only on its decimals, so a check that rounds to cents first
  // would wrongly keep it. NaN compares false with both limits, so a test for "below or above"
  // alone would let it through.
  for (double refused : {0.01, 1.99, 100000.0, 1e32, 12.345, 2.3 + 1e-9, -7.0, nan,
                         std::numeric_limits<double>::infinity()}) {
    EXPECT_FALSE(IsPayoff(refused)) << refused;
    EXPECT_EQ(PayoffText(refused), std::nullopt) << refused;
  }
}

// The wording is pinned in full. Its comma is for the reader only, since ReadPayoff refuses
// "1,234".
TEST(Payoff, TheRuleInWordsFollowsTheLimits) {
  EXPECT_EQ(PayoffRuleText(),
            "an amount for a $2 bet, from 2.00 to 99,999.99, with at most two "
            "decimals");
}

}  // namespace
}  // namespace korvant::rules
