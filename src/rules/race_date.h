#pragma once
// A race date as users write one, and the one window that gives a two-digit
// year its century: the form keeps "MM/DD/YY", cards and options may also
// say "YYYY-MM-DD". Pure.

#include <optional>
#include <string>
#include <string_view>

namespace korvant::rules {

// Two-digit years 70 to 99 are 1970 to 1999, 00 to 69 are 2000 to 2069.
inline constexpr int kWindowFirstYear = 1970;
inline constexpr int kWindowLastYear = kWindowFirstYear + 99;

// The year a two-digit year (0 to 99) stands for under the window.
int WindowYear(int twoDigitYear);

// Which rule a written date breaks; kGood when it breaks none.
enum class DateRule {
  kGood,
  kNotADate,       // neither "MM/DD/YY", "YYYY-MM-DD" nor empty
  kOutsideWindow,  // a "YYYY-MM-DD" whose year the window does not read back
  kBadMonth,
  kBadDay,
  // February 29 of a year 00: the form's date check counts 00 as 1900, which
  // is no leap year (the window would read it as 2000, which is one).
  kLeapDayOf00,
};

struct DateRead {
  DateRule rule = DateRule::kGood;
  std::string value;  // "MM/DD/YY" as the form keeps it, or the empty date
  bool Good() const { return rule == DateRule::kGood; }
};

// Empty (the form's empty date), "MM/DD/YY" with digits (or the blanks of
// positions left untyped) passing the form's date check, or "YYYY-MM-DD"
// within the window passing the same check.
DateRead ReadDate(std::string_view text);

// A date as a number that sorts as dates do, YYYYMMDD under the window: for a
// "MM/DD/YY" of digits only that the form's date check passes, else nullopt.
std::optional<int> DateKeyOf(std::string_view formDate);

}  // namespace korvant::rules
