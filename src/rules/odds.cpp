/*
 * Turns written odds into one double and back. ReadOdds tries "even", then a fraction when there
 * is a dash or slash, and otherwise a decimal; both numeric paths end in InRange, so the limits
 * are applied in one place. OddsValueText applies the same limits, then writes the value from a
 * count of ten-thousandths, the unit ReadDecimal counts in.
 */
#include "rules/odds.h"

#include <cmath>
#include <cstdint>

namespace korvant::rules {
namespace {

constexpr std::string_view kEven = "even";
constexpr int kWrittenDecimals = 4;

size_t MostDecimals(OddsSource source) {
  return source == OddsSource::kTyped ? 2 : kWrittenDecimals;
}

bool AllDigits(std::string_view text) {
  for (char c : text) {
    if (c < '0' || c > '9') return false;
  }
  return true;
}

bool IsEven(std::string_view text) {
  // Equal lengths keep the index into kEven within bounds.
  if (text.size() != kEven.size()) return false;
  for (size_t at = 0; at < text.size(); ++at) {
    const char c =
        text[at] >= 'A' && text[at] <= 'Z' ? static_cast<char>(text[at] - 'A' + 'a') : text[at];
    if (c != kEven[at]) return false;
  }
  return true;
}

// Digits as a double: exact up to 2^53, and a very long run of digits only
// grows (to infinity), which the range check then refuses.
double DigitsValue(std::string_view digits) {
  double value = 0;
  for (char c : digits) value = value * 10 + (c - '0');
  return value;
}

OddsRead InRange(double value) {
  // Written as a negated test so that NaN, for which both comparisons are false, is refused too:
  // 0-0 arrives here as NaN and 5-0 as infinity.
  if (!(value >= kLowestOdds && value <= kHighestOdds)) return {OddsRule::kOutOfRange, 0};
  return {OddsRule::kGood, value};
}

OddsRead ReadFraction(std::string_view text, size_t dash) {
  const std::string_view over = text.substr(0, dash), under = text.substr(dash + 1);
  // AllDigits accepts an empty text, hence the separate empty tests. A second dash, as in "5-2-1",
  // stays in under and fails the digit test.
  if (over.empty() || under.empty() || !AllDigits(over) || !AllDigits(under))
    return {OddsRule::kNotOdds, 0};
  return InRange(DigitsValue(over) / DigitsValue(under));
}

OddsRead ReadDecimal(std::string_view text, OddsSource source) {
  const size_t point = text.find('.');
  const std::string_view whole = text.substr(0, point);
  const std::string_view decimals =
      point == std::string_view::npos ? std::string_view() : text.substr(point + 1);
  if (!AllDigits(whole) || !AllDigits(decimals) || (whole.empty() && decimals.empty()))
    return {OddsRule::kNotOdds, 0};
  if (decimals.size() > MostDecimals(source)) return {OddsRule::kTooManyDecimals, 0};
  // Whole and decimals as one count of ten-thousandths, divided once: the
  // nearest double to the decimal written.
  double scaled = DigitsValue(whole);
  // Missing places count as 0: "2.5" goes 2, 25, 250, 2500, 25000, and 25000 / 1e4 is 2.5.
  for (size_t at = 0; at < static_cast<size_t>(kWrittenDecimals); ++at)
    scaled = scaled * 10 + (at < decimals.size() ? decimals[at] - '0' : 0);
  return InRange(scaled / 1e4);
}

}  // namespace

OddsRead ReadOdds(std::string_view text, OddsSource source) {
  if (IsEven(text)) return {OddsRule::kGood, 1};
  const size_t dash = text.find_first_of("-/");
  if (dash != std::string_view::npos) return ReadFraction(text, dash);
  return ReadDecimal(text, source);
}

std::string OddsRuleText(OddsSource source) {
  return "odds to 1 as the tote shows them (5-2, 5/2, 2.5 or even), from 0.05 to 999, a "
         "decimal with at most " +
         std::to_string(MostDecimals(source)) + " places";
}

std::optional<std::string> OddsValueText(double value) {
  if (!InRange(value).Good()) return std::nullopt;
  const auto scaled = static_cast<std::int64_t>(std::llround(value * 1e4));
  std::string text = std::to_string(scaled / 10000);
  std::string decimals = std::to_string(scaled % 10000);
  // Puts back the leading zeros that to_string leaves out: 0.05 is 500 ten-thousandths, so "500"
  // becomes "0500" and, once trimmed, "05".
  decimals.insert(0, static_cast<size_t>(kWrittenDecimals) - decimals.size(), '0');
  while (!decimals.empty() && decimals.back() == '0') decimals.pop_back();
  if (!decimals.empty()) text += "." + decimals;
  return text;
}

}  // namespace korvant::rules
