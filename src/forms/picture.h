#pragma once
// What a field's picture means: which positions take input, which characters
// fit a position, and the displayed shape of a buffer. Pure functions.

#include <string>
#include <string_view>

namespace korvant::forms {

// One of the eight input letters "Y!LX#9NA"; every other character is a literal.
bool IsInputChar(char pictureChar);
// Position pos (from 1) takes input; a position beyond the picture counts as one.
bool IsInputPosition(std::string_view picture, int pos);
// Types I, G, R and B are numeric.
bool IsNumericType(std::string_view fieldType);

// The picture character at pos as a text: empty beyond the picture's end.
std::string PictureCharAt(std::string_view picture, int pos);

struct CharCheck {
  enum class Verdict { kAccepted, kRefused, kUnknownPicture };
  Verdict verdict = Verdict::kAccepted;
  char key = 0;              // the character to place (possibly upper-cased)
  std::string_view message;  // the refusal message
};

// Whether key may stand at a position with the given picture character.
CharCheck CheckChar(std::string_view pictureChar, char key, bool numericField);

// The text "EDIT PICTURE TYPE x NOT FOUND" for an unknown picture character.
std::string UnknownPictureText(std::string_view pictureChar);

// A numeric buffer aligned on the picture's decimal point, length characters long.
std::string FormatNumber(std::string buffer, std::string_view picture, int length);
// A text buffer padded or cut to length, with the picture's literals in place.
std::string FormatText(std::string buffer, std::string_view picture, int length);
// FormatNumber or FormatText, by the field type.
std::string FormatBuffer(std::string buffer, std::string_view fieldType, std::string_view picture,
                         int length);

}  // namespace korvant::forms
