#pragma once
// The field editor's decisions on a buffer and a cursor position, apart from
// the screen. Positions count from 1; length is the field's length.

#include <string>
#include <string_view>

namespace korvant::forms {

// The first input position at or after from; stops on the last position when
// no input position follows.
int FirstInputFrom(std::string_view picture, int from, int length);

// The position the End key goes to: just after the last non-blank character
// of the last run, or the last input position of a full field.
int EndStepPosition(std::string_view buffer, std::string_view picture, int length);

// Removes the character at pos; the rest of its run moves one place left and
// a blank fills the run's last position. Nothing outside the run moves.
std::string DeleteInRun(std::string buffer, std::string_view picture, int pos, int length);

// Puts ch at pos, moving the rest of its run one place right; the run's last
// character is lost. Nothing beyond the run moves.
std::string InsertInRun(std::string buffer, std::string_view picture, int pos, char ch, int length);

// The decimal-point position of a numeric field: its picture's first ".", or
// length + 1 when there is none.
int DecimalPointPosition(std::string_view picture, int length);

// The buffer after "." at cursorPos (left of the point): the digits between
// the cursor and the point are dropped; "0" stands in for an empty head.
std::string SpliceAtPoint(std::string_view buffer, int cursorPos, int pointPos);

}  // namespace korvant::forms
