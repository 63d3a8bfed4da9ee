/*
 * Brings written dates to the form's "MM/DD/YY" and turns those into sortable numbers. ReadDate
 * first rewrites a "YYYY-MM-DD" text into the form's shape, so both spellings pass the same
 * CheckHeldText and CheckFormDate. DateKeyOf runs CheckFormDate again and adds the century through
 * WindowYear.
 */
#include "rules/race_date.h"

#include "rules/date_check.h"
#include "rules/race_rules.h"

namespace korvant::rules {
namespace {

constexpr int kCenturyTurn = kWindowFirstYear % 100;  // two-digit years below it are 20YY
constexpr size_t kIsoLength = 10;

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::optional<int> Digits(std::string_view text) {
  if (text.empty()) return std::nullopt;
  int value = 0;
  for (char c : text) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return value;
}

bool IsIsoShape(std::string_view text) {
  // The length test comes first, since the indexes and substr calls after it count on ten
  // characters.
  return text.size() == kIsoLength && text[4] == '-' && text[7] == '-' &&
         Digits(text.substr(0, 4)) && Digits(text.substr(5, 2)) && Digits(text.substr(8, 2));
}

// The form's date check on a date of the form's shape, with February 29 of
// 00 told apart.
DateRule CheckFormDate(std::string_view date) {
  const FieldRule& rule = RuleOf(RaceField::kDate);
  switch (CheckDate(rule.type, date, "")) {
    case DateVerdict::kGood:
      return DateRule::kGood;
    case DateVerdict::kBadMonth:
      return DateRule::kBadMonth;
    case DateVerdict::kBadDay:
      // "2000-02-29" has become this same text by now, so one comparison covers both spellings.
      return date == "02/29/00" ? DateRule::kLeapDayOf00 : DateRule::kBadDay;
  }
  return DateRule::kBadDay;
}

}  // namespace

int WindowYear(int twoDigitYear) {
  // Both branches start from 1970 - 70 = 1900: 69 gives 1900 + 100 + 69 = 2069, and 70 gives 1970.
  return twoDigitYear < kCenturyTurn ? kWindowFirstYear - kCenturyTurn + 100 + twoDigitYear
                                     : kWindowFirstYear - kCenturyTurn + twoDigitYear;
}

DateRead ReadDate(std::string_view text) {
  if (text.empty()) return DateRead{DateRule::kGood, std::string(kEmptyDate)};
  std::string date(text);
  if (IsIsoShape(text)) {
    const int year = *Digits(text.substr(0, 4));
    // Only the last two year digits are kept below, so a year outside the window would read back
    // as another: 1969 would become 69, then 2069.
    if (year < kWindowFirstYear || year > kWindowLastYear) return {DateRule::kOutsideWindow, {}};
    date = std::string(text.substr(5, 2)) + "/" + std::string(text.substr(8, 2)) + "/" +
           std::string(text.substr(2, 2));
  }
  const TextVerdict shape = CheckHeldText(RaceField::kDate, date);
  if (!shape.Fits()) return {DateRule::kNotADate, {}};
  const DateRule rule = CheckFormDate(date);
  if (rule != DateRule::kGood) return {rule, {}};
  return {DateRule::kGood, std::move(date)};
}

std::optional<int> DateKeyOf(std::string_view formDate) {
  if (formDate.size() != kEmptyDate.size() || formDate[2] != '/' || formDate[5] != '/')
    return std::nullopt;
  const auto month = Digits(formDate.substr(0, 2)), day = Digits(formDate.substr(3, 2)),
             year = Digits(formDate.substr(6, 2));
  // ReadDate accepts untyped blanks, as in "03/05/  ", but such a date has no key because Digits
  // refuses blanks.
  if (!month || !day || !year || CheckFormDate(formDate) != DateRule::kGood) return std::nullopt;
  // "03/05/24" gives 20240000 + 300 + 5 = 20240305.
  return WindowYear(*year) * 10000 + *month * 100 + *day;
}

}  // namespace korvant::rules
