#pragma once
// Odds to 1, as the tote board shows them: "5-2", "5/2" and "2.5" are all 2.5
// to 1, "even" and "1-1" are 1. One rule for every reader (a card's odds, the
// odds command) and for the store's check of what it keeps. Pure.

#include <optional>
#include <string>
#include <string_view>

namespace korvant::rules {

// From 1-20 to 999-1, both included.
inline constexpr double kLowestOdds = 0.05;
inline constexpr double kHighestOdds = 999;

// Which rule written odds break; kGood when they break none.
enum class OddsRule {
  kGood,
  kNotOdds,          // not "N-M", "N/M", "even" or a decimal
  kTooManyDecimals,  // a decimal with more places than its source allows
  kOutOfRange,       // below 0.05 or above 999 to 1 (or a price over 0)
};

// Where odds come from. A person types a tote price, a decimal of at most
// two places; a card may also be the program's own export, which writes a
// fraction such as 7-3 as a decimal of four places (2.3333).
enum class OddsSource { kTyped, kCard };

struct OddsRead {
  OddsRule rule = OddsRule::kGood;
  double value = 0;  // to 1, when good
  bool Good() const { return rule == OddsRule::kGood; }
};

// Whole numbers N-M or N/M, "even" in any case, or digits with at most one
// point and the source's decimals; no blanks, no sign.
OddsRead ReadOdds(std::string_view text, OddsSource source = OddsSource::kTyped);

// The rule in words, for every reader's messages.
std::string OddsRuleText(OddsSource source = OddsSource::kTyped);

// The value as a decimal of up to four places, trailing zeros dropped ("2.5",
// "1", "2.3333", "0.05"), which a card reads back; nullopt outside the range.
std::optional<std::string> OddsValueText(double value);

}  // namespace korvant::rules
