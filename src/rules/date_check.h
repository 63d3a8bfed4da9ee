#pragma once
// Whether a date field's text holds a real month and day. Pure.

#include <string_view>

namespace korvant::rules {

inline constexpr std::string_view kEmptyDate = "  /  /  ";

// What the date check finds; a bad month hides a bad day.
enum class DateVerdict { kGood, kBadMonth, kBadDay };

// The verdict on a date field's text; kGood also for a field that is not a
// date and for the empty date. "@E" in options puts the day first. The year
// only decides February's length, counted from kDateCheckCentury.
DateVerdict CheckDate(std::string_view fieldType, std::string_view buffer,
                      std::string_view options);

// The century the check adds to a two-digit year: 00 is 1900, no leap year.
inline constexpr int kDateCheckCentury = 1900;

}  // namespace korvant::rules
