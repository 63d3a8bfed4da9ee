/*
 * Cuts a date's text into two-character pairs and judges the month first, since the last day
 * allowed depends on it, then the day. The bounds for the day stay two-digit text; the year
 * becomes a number only for February.
 */
#include "rules/date_check.h"

#include <string>

#include "text/number_text.h"
#include "text/text_ops.h"

namespace korvant::rules {
namespace {

constexpr std::string_view kMonths = "01,02,03,04,05,06,07,08,09,10,11,12";
constexpr std::string_view kThirtyDayMonths = "04,06,09,11";
// Where the three pairs of digits stand in "99/99/99".
constexpr size_t kFirstPair = 1;
constexpr size_t kSecondPair = 4;
constexpr size_t kYearPair = 7;

// Two characters from 1-based position start, fewer where the text ends.
std::string_view Pair(std::string_view text, size_t start) {
  // substr throws when it starts beyond the end, so a text too short for the pair yields an empty
  // one instead.
  return start - 1 < text.size() ? text.substr(start - 1, 2) : std::string_view();
}

bool IsLeapYear(int year) {
  return year % 400 == 0 || (year % 4 == 0 && year % 100 != 0);
}

std::string_view LastDay(std::string_view month, std::string_view yearText) {
  if (month == "02") {
    // For "02/29/00" the year is 0 + 1900, divisible by 100 but not by 400, so the last day is
    // "28" and the 29th is refused.
    const int year = static_cast<int>(text::TextToDouble(yearText)) + kDateCheckCentury;
    return IsLeapYear(year) ? "29" : "28";
  }
  return text::Contains(kThirtyDayMonths, month) ? "30" : "31";
}

}  // namespace

DateVerdict CheckDate(std::string_view fieldType, std::string_view buffer,
                      std::string_view options) {
  if (fieldType != "D" || buffer == kEmptyDate) return DateVerdict::kGood;
  const bool dayFirst = text::Contains(options, "@E");
  const std::string_view month = Pair(buffer, dayFirst ? kSecondPair : kFirstPair);
  const std::string_view day = Pair(buffer, dayFirst ? kFirstPair : kSecondPair);
  if (!text::Contains(kMonths, month)) return DateVerdict::kBadMonth;
  const std::string_view lastDay = LastDay(month, Pair(buffer, kYearPair));
  if (text::Compare(day, "01") < 0 || text::Compare(day, lastDay) > 0) {
    return DateVerdict::kBadDay;
  }
  return DateVerdict::kGood;
}

}  // namespace korvant::rules
