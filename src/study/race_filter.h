#pragma once
// Which saved races a study takes: --track, --from and --to.

#include <optional>
#include <string>
#include <string_view>

#include "race/race_card.h"

namespace korvant::study {

// A date as a number that sorts as dates do: YYYYMMDD.
using DateKey = int;

// "MM/DD/YY" of digits as the race form accepts it, its year read under the
// window of rules/race_date.h; nullopt for the empty date or one the form
// would refuse.
std::optional<DateKey> ReadDate(std::string_view text);
// A date as --from and --to take it: "MM/DD/YY" as ReadDate takes it, or
// "YYYY-MM-DD" within the window (rules::ReadDate).
std::optional<DateKey> ReadDateOption(std::string_view text);

struct RaceFilter {
  std::optional<std::string> track;  // matched whole, case ignored
  std::optional<DateKey> from, to;   // both inclusive

  // A race without a date is left out once a date limit is given.
  bool Takes(const race::RaceCard& card) const;
};

}  // namespace korvant::study
