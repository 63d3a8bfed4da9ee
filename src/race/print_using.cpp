/*
 * Writes values through a picture. PrintUsing walks the picture once, copies its plain characters
 * to the output, and gives each field, parsed by ReadField, to FormatField with the next value.
 * Numbers are rounded on their decimal text and not on the binary value: FormatNumberField takes
 * NumberToText's digits, splits them at the point, rounds them as a string and only then pads them
 * or marks them as too wide. Nothing is kept between calls.
 */
#include "race/print_using.h"

#include <cstdlib>

#include "text/number_text.h"

namespace korvant::race {
namespace {

// A decimal number as digits before and after the point, without a sign.
struct DecimalDigits {
  std::string whole;
  std::string fraction;
};

// Splits NumberToText's form (" 45.65", "-.5", " 1.234568E+07") into digits
// around the point, resolving an exponent.
DecimalDigits SplitDecimal(std::string_view text) {
  std::string digits;
  // An index into digits: how many of them stand before the point; -1 until a point is met.
  int point = -1;
  size_t i = 0;
  for (; i < text.size() && text[i] != 'E'; ++i) {
    if (text[i] == '.') point = static_cast<int>(digits.size());
    if (text[i] >= '0' && text[i] <= '9') digits += text[i];
  }
  if (point < 0) point = static_cast<int>(digits.size());
  // The exponent only moves the point: " 1.234568E+07" gives the digits 1234568 with the point at
  // 1 + 7 = 8, and the padding below makes them 12345680.
  if (i < text.size()) point += std::atoi(std::string(text.substr(i + 1)).c_str());
  // A point left of the first digit needs zeros in front: "1.5E-03" has digits 15 and point 1 - 3
  // = -2, so they become 0015 with the point at 0.
  if (point < 0) {
    digits.insert(0, static_cast<size_t>(-point), '0');
    point = 0;
  }
  if (point > static_cast<int>(digits.size())) digits.resize(static_cast<size_t>(point), '0');
  return {digits.substr(0, static_cast<size_t>(point)), digits.substr(static_cast<size_t>(point))};
}

// Adds one unit in the last place of a string of digits.
void IncrementDigits(std::string& digits) {
  // A 9 turns to 0 and carries to the left. When the carry runs off the front, a 1 is put there,
  // so "99" becomes "100" and the string is one longer.
  for (size_t i = digits.size(); i-- > 0;) {
    if (digits[i] != '9') {
      ++digits[i];
      return;
    }
    digits[i] = '0';
  }
  digits.insert(0, 1, '1');
}

// Rounds half up at `decimals` places; the result has exactly that many.
void RoundHalfUp(DecimalDigits& number, int decimals) {
  const auto keep = static_cast<size_t>(decimals);
  // Must be read before the resize below cuts the deciding digit off.
  const bool up = number.fraction.size() > keep && number.fraction[keep] >= '5';
  number.fraction.resize(keep, '0');
  if (!up) return;
  // Both parts are joined so that a carry can cross the point: 9.96 at one decimal is cut to "99",
  // becomes "100" and is split again into 10 and 0. The split counts from the end because the
  // front may have grown.
  std::string all = number.whole + number.fraction;
  IncrementDigits(all);
  number.whole = all.substr(0, all.size() - keep);
  number.fraction = all.substr(all.size() - keep);
}

std::string StripLeadingZeros(const std::string& digits) {
  const size_t first = digits.find_first_not_of('0');
  return first == std::string::npos ? std::string() : digits.substr(first);
}

std::string WithoutBlanks(std::string text) {
  std::erase(text, ' ');
  return text;
}

// One field of a picture: "&", or "#" positions with optional decimals.
struct PictureField {
  bool isText = false;
  int whole = 0;
  int decimals = 0;
};

// Reads the field starting at picture[i] and moves i past it.
PictureField ReadField(std::string_view picture, size_t& i) {
  PictureField field;
  if (picture[i] == '&') {
    ++i;
    field.isText = true;
    return field;
  }
  for (; i < picture.size() && picture[i] == '#'; ++i) ++field.whole;
  // A point belongs to the field only when a "#" follows it; otherwise it stays in the picture and
  // PrintUsing copies it as plain text.
  if (i + 1 < picture.size() && picture[i] == '.' && picture[i + 1] == '#') {
    for (++i; i < picture.size() && picture[i] == '#'; ++i) ++field.decimals;
  }
  return field;
}

std::string FormatField(const PictureField& field, const UsingValue& value) {
  if (const float* number = std::get_if<float>(&value)) {
    return field.isText ? text::NumberToText(*number)
                        : FormatNumberField(*number, field.whole, field.decimals);
  }
  return std::string(std::get<std::string_view>(value));
}

}  // namespace

std::string FormatNumberField(float value, int intPositions, int decimals) {
  const std::string written = text::NumberToText(value);
  if (written.find_first_of("NI") != std::string::npos) return "%" + WithoutBlanks(written);
  DecimalDigits number = SplitDecimal(written);
  RoundHalfUp(number, decimals);
  std::string whole = StripLeadingZeros(number.whole);
  // Tested on the rounded digits and before the "0" is filled in: a value such as -0.04 at one
  // decimal comes out as "0.0", without its minus sign.
  const bool zero = whole.empty() && number.fraction.find_first_not_of('0') == std::string::npos;
  if (whole.empty() && intPositions > 0) whole = "0";
  if (written[0] == '-' && !zero) whole.insert(0, 1, '-');
  std::string field = whole;
  if (decimals > 0) field += "." + number.fraction;
  const auto width = static_cast<size_t>(intPositions);
  // The sign counts towards the width. Returning here also keeps the unsigned subtraction below
  // from wrapping round.
  if (whole.size() > width) return "%" + field;
  return std::string(width - whole.size(), ' ') + field;
}

std::string PrintUsing(std::string_view picture, std::initializer_list<UsingValue> values) {
  std::string out;
  auto next = values.begin();
  // The loop head doesn't advance i: either a plain character is copied, or ReadField moves past
  // at least one field character.
  for (size_t i = 0; i < picture.size();) {
    if (picture[i] != '#' && picture[i] != '&') {
      out += picture[i++];
      continue;
    }
    if (next == values.end()) break;
    out += FormatField(ReadField(picture, i), *next++);
  }
  return out;
}

}  // namespace korvant::race
