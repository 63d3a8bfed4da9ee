// The field editor's cursor and buffer steps, applied to the state and screen.
#include "forms/edit_steps.h"
#include "forms/form_engine.h"
#include "rules/picture.h"

namespace korvant::forms {
namespace {

// The cursor's scan lines in insert and in overwrite mode.
struct CursorLines {
  // Both shapes end on the stop line; only the start line tells the modes apart.
  int insertStart, overwriteStart, stop;
};
constexpr CursorLines kColourCell{3, 6, 7};  // an 8-line character cell
constexpr CursorLines kMonoCell{7, 11, 12};  // a 14-line character cell

}  // namespace

void FormEngine::PlaceCursorAt(int pos) {
  state_.CursorPos = pos;
  // Position 1 lies on the field's own column, so position 3 of a field at column 10 is column 12.
  state_.CursorCol = field_.Col + pos - 1;
  PlaceCursor();
}

void FormEngine::PlaceCursor() {
  console_.screen.Locate(field_.Row, state_.CursorCol);
  console_.screen.ShowCursor(true);
}

void FormEngine::SetCursorShape() {
  const CursorLines& lines = state_.VideoSeg == kColorVideoSeg ? kColourCell : kMonoCell;
  console_.screen.SetCursorShape(state_.InsertMode ? lines.insertStart : lines.overwriteStart,
                                 lines.stop);
  console_.screen.ShowCursor(true);
}

// Passes over literals. CursorPos and CursorCol follow every step, even when no input position is
// found, so LeaveField records the position reached. Typing into the last position ends the edit
// here, since TypeChar steps right after each character.
void FormEngine::StepRight() {
  const int last = field_.Length;
  for (int pos = state_.CursorPos; pos < last;) {
    ++pos;
    state_.CursorPos = pos;
    state_.CursorCol = field_.Col + pos - 1;
    if (rules::IsInputPosition(field_.Picture, pos)) return PlaceCursor();
  }
  edit_.end = EditEnd::kPastEnd;  // the cursor stays on the last position
}

// Backspace checks edit_.end after this call and deletes only if the step found an input position.
void FormEngine::StepLeft() {
  while (state_.CursorPos > 1) {
    --state_.CursorPos;
    state_.CursorCol = field_.Col + state_.CursorPos - 1;
    if (rules::IsInputPosition(field_.Picture, state_.CursorPos)) return PlaceCursor();
  }
  edit_.end = EditEnd::kPastStart;  // the cursor stays on position 1
}

void FormEngine::HomeStep() {
  PlaceCursorAt(FirstInputFrom(field_.Picture, 1, field_.Length));
}

void FormEngine::EndStep() {
  PlaceCursorAt(EndStepPosition(editBuffer_, field_.Picture, field_.Length));
}

void FormEngine::DeleteAtCursor() {
  editBuffer_ = DeleteInRun(editBuffer_, field_.Picture, state_.CursorPos, field_.Length);
  DisplayField();
  // Backing up one place lets StepRight settle on the first input position at or after the old
  // one, which is the same place if that takes input. From position 1 this passes through 0 for a
  // moment. StepRight also shows the cursor again, which DisplayField has hidden.
  --state_.CursorPos;
  --state_.CursorCol;
  StepRight();
}

// Needs a CurKey that is not empty; ValidateChar leaves exactly one character in it.
void FormEngine::PutChar() {
  const char ch = state_.CurKey[0];
  if (state_.InsertMode) {
    editBuffer_ = InsertInRun(editBuffer_, field_.Picture, state_.CursorPos, ch, field_.Length);
  } else {
    // Overwriting indexes the buffer directly, so it must first reach the cursor; InsertInRun does
    // its own widening.
    if (static_cast<int>(editBuffer_.size()) < state_.CursorPos) {
      editBuffer_.resize(static_cast<size_t>(state_.CursorPos), ' ');
    }
    editBuffer_[static_cast<size_t>(state_.CursorPos - 1)] = ch;
  }
}

void FormEngine::DecimalPointStep() {
  const int point = edit_.pointPos;
  // At or right of the point there is nothing to splice, so the key only sounds the bell.
  if (point > state_.CursorPos) {
    editBuffer_ = SpliceAtPoint(editBuffer_, state_.CursorPos, point);
    FormatField();
    state_.CursorPos = point + 1;
    state_.CursorCol = field_.Col + state_.CursorPos - 1;
    // Without a point in the picture, pointPos is Length + 1, so the new position lies beyond the
    // field: for length 8 it is 10. The same happens when the point is the last character. The
    // cursor is then not placed and the edit ends below.
    if (state_.CursorPos <= field_.Length) PlaceCursor();
  } else {
    console_.speaker.Bell();
  }
  if (state_.CursorPos > field_.Length) edit_.end = EditEnd::kPastPoint;
}

}  // namespace korvant::forms
