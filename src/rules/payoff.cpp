/*
 * Counts payoffs in whole cents, so that reading, checking and writing agree exactly. ReadPayoff
 * builds the count from the characters and divides by 100 once; IsPayoff rounds a double back to
 * cents and repeats that division, and PayoffText writes only what IsPayoff accepts.
 */
#include "rules/payoff.h"

#include <algorithm>
#include <cmath>

namespace korvant::rules {
namespace {

constexpr int kCentsPerDollar = 100;
constexpr size_t kMostDecimals = 2;

bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

// The dollars "12345" of a payoff, grouped in thousands: "12,345".
std::string Grouped(std::int64_t dollars) {
  std::string digits = std::to_string(dollars);
  // Runs from the right so that an inserted comma does not shift the places still to come; at is
  // signed because it may step below 0.
  for (auto at = static_cast<std::ptrdiff_t>(digits.size()) - 3; at > 0; at -= 3)
    digits.insert(static_cast<size_t>(at), ",");
  return digits;
}

std::string CentsText(std::int64_t cents, bool grouped) {
  const std::int64_t dollars = cents / kCentsPerDollar, rest = cents % kCentsPerDollar;
  return (grouped ? Grouped(dollars) : std::to_string(dollars)) + "." +
         static_cast<char>('0' + rest / 10) + static_cast<char>('0' + rest % 10);
}

}  // namespace

PayoffRead ReadPayoff(std::string_view text) {
  if (!text.empty() && text.front() == '$') text.remove_prefix(1);
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view decimals =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (!AllDigits(whole) || !AllDigits(decimals) || (whole.empty() && decimals.empty()))
    return {PayoffRule::kNotAnAmount, 0};
  if (decimals.size() > kMostDecimals) return {PayoffRule::kTooManyDecimals, 0};
  // Leading zeros aside, a whole part longer than the highest payoff's is out
  // of range before it could overflow.
  const std::string_view significant =
      whole.substr(std::min(whole.find_first_not_of('0'), whole.size()));
  // The highest payoff has 99999 whole dollars, so more than five significant digits are refused,
  // while "0000012" counts as two. A whole part of zeros leaves significant empty and falls below
  // the lowest payoff later.
  if (significant.size() > std::to_string(kHighestPayoffCents / kCentsPerDollar).size())
    return {PayoffRule::kOutOfRange, 0};
  std::int64_t cents = 0;
  for (char c : significant) cents = cents * 10 + (c - '0');
  cents *= kCentsPerDollar;
  if (!decimals.empty()) cents += (decimals[0] - '0') * 10;
  if (decimals.size() == 2) cents += decimals[1] - '0';
  if (cents < kLowestPayoffCents || cents > kHighestPayoffCents)
    return {PayoffRule::kOutOfRange, 0};
  return {PayoffRule::kGood, static_cast<double>(cents) / kCentsPerDollar};
}

bool IsPayoff(double dollars) {
  // Bounds the value before llround, whose result is unspecified when it does not fit.
  if (!std::isfinite(dollars) || dollars < 0 ||
      dollars > static_cast<double>(kHighestPayoffCents) / kCentsPerDollar)
    return false;
  const auto cents = static_cast<std::int64_t>(std::llround(dollars * kCentsPerDollar));
  // Dividing the cents again must give the very same double: 12.345 rounds to whole cents whose
  // quotient is not 12.345, so it is refused.
  return cents >= kLowestPayoffCents && cents <= kHighestPayoffCents &&
         static_cast<double>(cents) / kCentsPerDollar == dollars;
}

std::string PayoffRuleText() {
  return "an amount for a $2 bet, from " + CentsText(kLowestPayoffCents, true) + " to " +
         CentsText(kHighestPayoffCents, true) + ", with at most two decimals";
}

std::optional<std::string> PayoffText(double dollars, PayoffForm form) {
  if (!IsPayoff(dollars)) return std::nullopt;
  const auto cents = static_cast<std::int64_t>(std::llround(dollars * kCentsPerDollar));
  std::string text = CentsText(cents, false);
  if (form == PayoffForm::kWithCents) return text;
  if (text.back() == '0') text.pop_back();
  // Finds a zero only when the line before dropped one: "7.00" is "7.0" by now and loses ".0"
  // together, giving "7".
  if (text.back() == '0') text.resize(text.size() - 2);
  return text;
}

}  // namespace korvant::rules
