/*
 * Writes a single-precision number as short decimal text and reads such text back. Writing lets
 * printf round to seven digits, strips the zeros and then lays the digits out in plain or exponent
 * form. Reading copies the characters it accepts into a clean string and leaves the conversion to
 * strtod.
 */
#include "text/number_text.h"

#include <cctype>
#include <cmath>
#include <cstdio>
#include <cstdlib>

#include "text/printed.h"

namespace korvant::text {
namespace {

bool IsSkipped(char c) {
  return c == ' ' || c == '\t' || c == '\r' || c == '\n';
}
bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

// Splits "d.dddddde+XX" (seven significant digits) into its digits with the
// trailing zeros removed and its decimal exponent.
void SignificantDigits(double magnitude, std::string& digits, int& exponent) {
  // 12.5 prints as "1.250000e+01", which gives the digits "125" and the exponent 1.
  const std::string buffer = Printed("%.6e", magnitude);
  std::string_view s(buffer);
  const auto e = s.find('e');
  digits.clear();
  for (char c : s.substr(0, e)) {
    if (IsDigit(c)) digits += c;
  }
  exponent = std::atoi(buffer.c_str() + e + 1);
  while (digits.size() > 1 && digits.back() == '0') digits.pop_back();
}

// The exponent is the power of ten of the first digit. "5" with -2 gives ".05", "12" with 3 gives
// "1200", and "125" with 1 gives "12.5".
std::string PlainForm(const std::string& digits, int exponent) {
  const int count = static_cast<int>(digits.size());
  if (exponent < 0) return "." + std::string(static_cast<size_t>(-exponent - 1), '0') + digits;
  if (exponent + 1 >= count)
    return digits + std::string(static_cast<size_t>(exponent + 1 - count), '0');
  return digits.substr(0, static_cast<size_t>(exponent + 1)) + "." +
         digits.substr(static_cast<size_t>(exponent + 1));
}

std::string ExponentForm(const std::string& digits, int exponent) {
  std::string mantissa = digits.substr(0, 1);
  if (digits.size() > 1) mantissa += "." + digits.substr(1);
  return mantissa + Printed("E%+03d", exponent);
}

}  // namespace

std::string NumberToText(float value) {
  // The sign bit is read instead of comparing with 0, so a NaN can carry a minus too; minus zero
  // is written like zero.
  const std::string sign = std::signbit(value) && value != 0.0f ? "-" : " ";
  if (value == 0.0f) return " 0";
  if (!std::isfinite(value)) return sign + (std::isnan(value) ? "NaN" : "Inf");
  std::string digits;
  int exponent = 0;
  SignificantDigits(std::fabs(static_cast<double>(value)), digits, exponent);
  // Seven digits fit a plain form from 1E-7 up to 9999999; beyond, the
  // exponent form is the shorter one.
  const bool plain = exponent >= -7 && exponent < 7;
  return sign + (plain ? PlainForm(digits, exponent) : ExponentForm(digits, exponent));
}

double TextToDouble(std::string_view text) {
  std::string number;  // the accepted characters, blanks removed
  size_t i = 0;
  // Moves i past the blanks before it looks, so after a successful test text[i] is the very
  // character seen. The '\0' at the end matches none of the tests, which stops the loops.
  auto next = [&]() -> char {
    while (i < text.size() && IsSkipped(text[i])) ++i;
    return i < text.size() ? text[i] : '\0';
  };
  if (char c = next(); c == '+' || c == '-') number += c, ++i;
  bool anyDigit = false;
  while (IsDigit(next())) number += text[i++], anyDigit = true;
  if (next() == '.') {
    number += text[i++];
    while (IsDigit(next())) number += text[i++], anyDigit = true;
  }
  if (!anyDigit) return 0.0;
  // D is taken as an exponent letter too, but strtod is always given an e.
  if (char c = next(); c == 'E' || c == 'e' || c == 'D' || c == 'd') {
    std::string exponent = "e";
    ++i;
    if (char s = next(); s == '+' || s == '-') exponent += s, ++i;
    bool expDigit = false;
    while (IsDigit(next())) exponent += text[i++], expDigit = true;
    // An exponent without digits is dropped whole: "3E+" reads as 3.
    if (expDigit) number += exponent;
  }
  return std::strtod(number.c_str(), nullptr);
}

float TextToNumber(std::string_view text) {
  return static_cast<float>(TextToDouble(text));
}

}  // namespace korvant::text
