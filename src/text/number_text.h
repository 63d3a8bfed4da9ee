#pragma once
// Conversions between the race's single-precision numbers and their text form.

#include <string>
#include <string_view>

namespace korvant::text {

// The shortest decimal form with at most seven significant digits; zero and
// positive values get one leading blank, negative values a minus sign instead.
// Whole numbers have no decimal point: 12 -> " 12", -5 -> "-5", 0.5 -> " .5".
std::string NumberToText(float value);

// Reads a decimal number into double precision. Blanks, tabs, CR and LF are
// skipped wherever they stand ("1 2" reads as 12); an optional sign, digits,
// a point with digits and an exponent are taken; reading stops at the first
// character that cannot continue the number. No number at all reads as 0.
double TextToDouble(std::string_view text);

// TextToDouble rounded to single precision, as a stored value is.
float TextToNumber(std::string_view text);

}  // namespace korvant::text
