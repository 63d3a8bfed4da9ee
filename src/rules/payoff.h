#pragma once
// A win payoff: what a $2 win bet returns, the stake included. One rule for
// every reader (a card's win_payoff, finish --payoff) and for the store's
// check of what it keeps. Pure.

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace korvant::rules {

// In cents: from $2.00 (the stake back) to $99,999.99.
inline constexpr std::int64_t kLowestPayoffCents = 200;
inline constexpr std::int64_t kHighestPayoffCents = 9'999'999;

// Which rule a written payoff breaks; kGood when it breaks none.
enum class PayoffRule {
  kGood,
  kNotAnAmount,      // not digits with at most one point, after an optional "$"
  kTooManyDecimals,  // more than two digits after the point
  kOutOfRange,       // below the lowest or above the highest payoff
};

struct PayoffRead {
  PayoffRule rule = PayoffRule::kGood;
  double value = 0;  // dollars, when good: the nearest double to the cents written
  bool Good() const { return rule == PayoffRule::kGood; }
};

// "12.40", "$12.4", "7": digits with at most one point and two decimals,
// an optional leading "$", within the range.
PayoffRead ReadPayoff(std::string_view text);

// Whether a kept payoff is one ReadPayoff gives: whole cents within the range.
bool IsPayoff(double dollars);

// The rule in words, for the messages of every reader: "an amount for a $2
// bet, from 2.00 to 99,999.99, with at most two decimals".
std::string PayoffRuleText();

// A payoff written exactly, reading back to the same value: shortest as a
// card writes it ("12.4", "7", "1234.56"), or with its cents as messages show
// it ("12.40", "7.00"); nullopt for one IsPayoff refuses.
enum class PayoffForm { kShortest, kWithCents };
std::optional<std::string> PayoffText(double dollars, PayoffForm form = PayoffForm::kShortest);

}  // namespace korvant::rules
