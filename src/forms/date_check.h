#pragma once
// Whether a date field's text holds a real month and day. Pure.

#include <string>
#include <string_view>

namespace korvant::forms {

inline constexpr std::string_view kEmptyDate = "  /  /  ";
inline constexpr std::string_view kBadMonthMessage =
    "Invalid MONTH in date entered. Please re-enter.";
inline constexpr std::string_view kBadDayMessage = "Invalid DAY in date entered.  Please re-enter.";

// The message for a wrong date, or empty when the date passes (also for a
// field that is not a date and for the empty date). "@E" in options puts the
// day first. The year only decides February's length, counted from 1900.
std::string DateMessage(std::string_view fieldType, std::string_view buffer,
                        std::string_view options);

}  // namespace korvant::forms
