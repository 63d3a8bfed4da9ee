/*
 * Applies pictures in two ways: CheckChar judges one key against one picture character, and
 * FormatBuffer shapes a whole buffer, sending numeric types to FormatNumber and the rest to
 * FormatText. FormatNumber splits the length at the picture's point and lets ZeroShape or
 * AlignedNumber fill both sides. FormatText asks IsInputPosition which positions are literals.
 */
#include "rules/picture.h"

#include <algorithm>

#include "text/number_text.h"
#include "text/text_ops.h"

namespace korvant::rules {
namespace {

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}
bool IsLetter(char c) {
  return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z');
}
bool IsSign(char c) {
  return c == '+' || c == '-';
}
char Upper(char c) {
  return c >= 'a' && c <= 'z' ? static_cast<char>(c - 32) : c;
}

CharCheck Verdict(bool accepted, char key, CharRule rule) {
  using V = CharCheck::Verdict;
  return CharCheck{accepted ? V::kAccepted : V::kRefused, key, accepted ? CharRule::kNone : rule};
}

// The integer part of a number holding only a sign before its point gets a 0
// after the sign, when there is room for both.
void MendSignOnly(std::string& integerPart) {
  const auto sign = integerPart.find_first_not_of(' ');
  // Needs the sign to be the last character with a place free on its left: " -" becomes "-0",
  // while a lone "-" in a one-place part stays as it is.
  if (sign == std::string::npos || sign + 1 != integerPart.size() || sign == 0) return;
  if (!IsSign(integerPart[sign])) return;
  integerPart[sign - 1] = integerPart[sign];
  integerPart[sign] = '0';
}

std::string ZeroShape(int intPlaces, int decPlaces) {
  std::string shape;
  if (intPlaces > 0) shape = std::string(static_cast<size_t>(intPlaces - 1), ' ') + "0";
  return shape + "." + std::string(static_cast<size_t>(decPlaces), '0');
}

std::string AlignedNumber(std::string buffer, int intPlaces, int decPlaces, bool hasPoint) {
  size_t point = buffer.find('.');
  if (point == std::string::npos) point = buffer.size(), buffer += '.';
  // The zeros added on the right and the blanks on the left keep both cuts below inside the text.
  // Surplus decimals are cut, not rounded: "1.239" at two places ends in ".23".
  buffer += std::string(static_cast<size_t>(decPlaces), '0');
  const std::string t = std::string(static_cast<size_t>(intPlaces), ' ') + buffer;
  point += static_cast<size_t>(intPlaces);
  std::string out;
  if (intPlaces > 0) {
    out = t.substr(point - static_cast<size_t>(intPlaces), static_cast<size_t>(intPlaces));
    // A number such as ".5" leaves the integer part blank and gets its 0 here: " 0.50" with two
    // integer and two decimal places.
    if (out.find_first_not_of(' ') == std::string::npos ||
        out.find_first_not_of('0') == std::string::npos) {
      out.back() = '0';
    }
    MendSignOnly(out);
  }
  // A picture ending in its point still shows the point, as a zero does.
  if (hasPoint) out += t.substr(point, static_cast<size_t>(decPlaces) + 1);
  return out;
}

}  // namespace

bool IsInputChar(char pictureChar) {
  return pictureChar != 0 && text::Contains("Y!LX#9NA", std::string_view(&pictureChar, 1));
}

bool IsInputPosition(std::string_view picture, int pos) {
  // FormatText indexes the picture only where this returns false, so counting positions beyond the
  // end as input keeps it within the picture.
  if (pos < 1 || pos > static_cast<int>(picture.size())) return true;
  return IsInputChar(picture[static_cast<size_t>(pos - 1)]);
}

bool IsNumericType(std::string_view fieldType) {
  return !fieldType.empty() && text::Contains("IGRB", fieldType);
}

std::string PictureCharAt(std::string_view picture, int pos) {
  if (pos < 1 || pos > static_cast<int>(picture.size())) return {};
  return std::string(1, picture[static_cast<size_t>(pos - 1)]);
}

CharCheck CheckChar(std::string_view pictureChar, char key, bool numericField) {
  // A text that is not exactly one character, such as the empty one PictureCharAt gives beyond the
  // end, matches no case and ends as kUnknownPicture.
  const char p = pictureChar.size() == 1 ? pictureChar[0] : '\0';
  switch (p) {
    case '#':
      return Verdict(IsDigit(key) || IsSign(key) || key == ' ', key, CharRule::kDigitsSignsBlanks);
    case '!':
      return Verdict(true, Upper(key), CharRule::kNone);
    case 'A':
      return Verdict(IsLetter(key), key, CharRule::kLettersOnly);
    case 'N':
      return Verdict(IsLetter(key) || IsDigit(key), key, CharRule::kLettersDigits);
    case '9':
      if (numericField) return Verdict(IsDigit(key) || IsSign(key), key, CharRule::kDigitsSigns);
      return Verdict(IsDigit(key), key, CharRule::kDigitsOnly);
    case 'L':
      return Verdict(text::Contains("YNTF", std::string(1, Upper(key))), Upper(key),
                     CharRule::kYesNoTrueFalse);
    case 'Y':
      return Verdict(Upper(key) == 'Y' || Upper(key) == 'N', Upper(key), CharRule::kYesNo);
    case 'X':
      return Verdict(true, key, CharRule::kNone);
    default:
      return CharCheck{CharCheck::Verdict::kUnknownPicture, key, CharRule::kNone};
  }
}

std::string FormatNumber(std::string buffer, std::string_view picture, int length) {
  // Find counts from 1 and gives 0 when there is no point. "##.##" with length 5 has its point at
  // 3, so 2 integer and 2 decimal places.
  const int point = text::Find(picture, ".");
  const int decPlaces = point == 0 ? 0 : std::max(0, length - point);
  const int intPlaces = std::max(0, point == 0 ? length : point - 1);
  // Leading blanks must go first, because the next step cuts at the first blank it finds; the
  // other way round, a right-aligned number would be lost.
  buffer.erase(0, std::min(buffer.find_first_not_of(' '), buffer.size()));
  if (const auto blank = buffer.find(' '); blank != std::string::npos) buffer.resize(blank);
  if (text::TextToDouble(buffer) == 0.0) {
    buffer = ZeroShape(intPlaces, decPlaces);
  } else {
    buffer = AlignedNumber(buffer, intPlaces, decPlaces, point != 0);
  }
  // Without a point in the picture ZeroShape still ends in one, so the "  0." it gives for length
  // 3 is cut here to "  0".
  if (static_cast<int>(buffer.size()) > length)
    buffer.resize(static_cast<size_t>(std::max(0, length)));
  return buffer;
}

std::string FormatText(std::string buffer, std::string_view picture, int length) {
  buffer.resize(static_cast<size_t>(std::max(0, length)), ' ');
  for (int k = 1; k <= length; ++k) {
    // The literal replaces what stood there and shifts nothing: "123199" under "99/99/99" at
    // length 8 becomes "12/19/  ".
    if (!IsInputPosition(picture, k))
      buffer[static_cast<size_t>(k - 1)] = picture[static_cast<size_t>(k - 1)];
  }
  return buffer;
}

std::string FormatBuffer(std::string buffer, std::string_view fieldType, std::string_view picture,
                         int length) {
  if (IsNumericType(fieldType)) return FormatNumber(std::move(buffer), picture, length);
  return FormatText(std::move(buffer), picture, length);
}

}  // namespace korvant::rules
