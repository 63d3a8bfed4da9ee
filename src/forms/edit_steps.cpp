/*
 * Works out, from a buffer, a picture and a position, where one editing step leaves the cursor or
 * the text, without touching the screen. Deleting and inserting first find the end of the unbroken
 * stretch of input positions at pos and shift characters only inside it, so the picture's literals
 * keep their places. Buffers go in and come back by value; storing the result is up to the caller.
 */
#include "forms/edit_steps.h"

#include <algorithm>

#include "rules/picture.h"
#include "text/text_ops.h"

namespace korvant::forms {
namespace {

// A position outside the buffer reads as a blank, so a scan over the field's length works on a
// shorter buffer.
char At(std::string_view buffer, int pos) {
  return pos >= 1 && pos <= static_cast<int>(buffer.size()) ? buffer[static_cast<size_t>(pos - 1)]
                                                            : ' ';
}

// Makes the buffer at least length characters long so every position exists.
void Widen(std::string& buffer, int length) {
  if (static_cast<int>(buffer.size()) < length) buffer.resize(static_cast<size_t>(length), ' ');
}

}  // namespace

int FirstInputFrom(std::string_view picture, int from, int length) {
  int pos = from;
  while (pos < length && !rules::IsInputPosition(picture, pos)) ++pos;
  return pos;
}

int EndStepPosition(std::string_view buffer, std::string_view picture, int length) {
  int pos = length;
  while (pos > 1 && !rules::IsInputPosition(picture, pos)) --pos;
  // This scan looks only at the text, so a literal stops it too: "12/  /  " with length 8 goes
  // back to the second slash at 6, then one forward to 7.
  bool passedBlank = false;
  while (pos > 1 && At(buffer, pos) == ' ') --pos, passedBlank = true;
  if (pos > 1 && passedBlank) ++pos;
  return std::max(pos, 1);
}

std::string DeleteInRun(std::string buffer, std::string_view picture, int pos, int length) {
  if (pos < 1 || pos > length) return buffer;
  Widen(buffer, length);
  int runEnd = pos;
  while (runEnd < length && rules::IsInputPosition(picture, runEnd + 1)) ++runEnd;
  // Deleting at 2 in a four-place run "ABCD" gives "ACD ".
  for (int i = pos; i < runEnd; ++i)
    buffer[static_cast<size_t>(i - 1)] = buffer[static_cast<size_t>(i)];
  buffer[static_cast<size_t>(runEnd - 1)] = ' ';
  return buffer;
}

std::string InsertInRun(std::string buffer, std::string_view picture, int pos, char ch,
                        int length) {
  if (pos < 1) return buffer;
  Widen(buffer, std::max(length, pos));
  int runEnd = pos;
  while (runEnd < length && rules::IsInputPosition(picture, runEnd + 1)) ++runEnd;
  // Runs from the end down so that each character is copied before it is overwritten: X at 2 in
  // "ABCD" gives "AXBC".
  for (int i = runEnd; i > pos; --i)
    buffer[static_cast<size_t>(i - 1)] = buffer[static_cast<size_t>(i - 2)];
  buffer[static_cast<size_t>(pos - 1)] = ch;
  return buffer;
}

int DecimalPointPosition(std::string_view picture, int length) {
  const int point = text::Find(picture, ".");
  return point == 0 ? length + 1 : point;
}

std::string SpliceAtPoint(std::string_view buffer, int cursorPos, int pointPos) {
  // For "12345.00" with the cursor on 3 and the point at 6, the head "12" and the tail ".00" give
  // "12.00".
  const size_t from = static_cast<size_t>(std::max(pointPos, 1) - 1);
  const std::string tail = from < buffer.size() ? std::string(buffer.substr(from)) : std::string();
  if (cursorPos <= 1) return "0" + tail;
  return std::string(
             buffer.substr(0, std::min(buffer.size(), static_cast<size_t>(cursorPos - 1)))) +
         tail;
}

}  // namespace korvant::forms
