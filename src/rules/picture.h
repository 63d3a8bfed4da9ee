#pragma once
// What a field's picture means: which positions take input, which characters
// fit a position, and the displayed shape of a buffer. Pure functions.

#include <string>
#include <string_view>

namespace korvant::rules {

// One of the eight input letters "Y!LX#9NA"; every other character is a literal.
bool IsInputChar(char pictureChar);
// Position pos (from 1) takes input; a position beyond the picture counts as one.
bool IsInputPosition(std::string_view picture, int pos);
// Types I, G, R and B are numeric.
bool IsNumericType(std::string_view fieldType);

// The picture character at pos as a text: empty beyond the picture's end.
std::string PictureCharAt(std::string_view picture, int pos);

// Which picture rule refused a character: one a refusing picture character
// ("9" has two, by whether the field is numeric).
enum class CharRule {
  kNone,               // accepted, or a picture character outside the eight
  kDigitsSignsBlanks,  // "#"
  kLettersOnly,        // "A"
  kLettersDigits,      // "N"
  kDigitsSigns,        // "9" in a numeric field
  kDigitsOnly,         // "9" in any other field
  kYesNoTrueFalse,     // "L"
  kYesNo,              // "Y"
};

struct CharCheck {
  enum class Verdict { kAccepted, kRefused, kUnknownPicture };
  Verdict verdict = Verdict::kAccepted;
  char key = 0;                     // the character to place (possibly upper-cased)
  CharRule rule = CharRule::kNone;  // the rule that refused it
};

// Whether key may stand at a position with the given picture character.
CharCheck CheckChar(std::string_view pictureChar, char key, bool numericField);

// A numeric buffer aligned on the picture's decimal point, length characters long.
std::string FormatNumber(std::string buffer, std::string_view picture, int length);
// A text buffer padded or cut to length, with the picture's literals in place.
std::string FormatText(std::string buffer, std::string_view picture, int length);
// FormatNumber or FormatText, by the field type.
std::string FormatBuffer(std::string buffer, std::string_view fieldType, std::string_view picture,
                         int length);

}  // namespace korvant::rules
