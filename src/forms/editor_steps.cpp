// The field editor's cursor and buffer steps, applied to the state and screen.
#include "forms/edit_steps.h"
#include "forms/form_engine.h"
#include "forms/picture.h"

namespace korvant::forms {

void FormEngine::PlaceCursorAt(int pos) {
  state_.CursorPos = pos;
  state_.CursorCol = field_.Col + pos - 1;
  PlaceCursor();
}

void FormEngine::PlaceCursor() {
  console_.screen.Locate(field_.Row, state_.CursorCol);
  console_.screen.ShowCursor(true);
}

void FormEngine::SetCursorShape() {
  // Scan lines of an 8-line colour cell and a 14-line monochrome cell.
  const bool colour = state_.VideoSeg == kColorVideoSeg;
  const int stop = colour ? 7 : 12;
  const int start = state_.InsertMode ? (colour ? 3 : 7) : (colour ? 6 : 11);
  console_.screen.SetCursorShape(start, stop);
  console_.screen.ShowCursor(true);
}

void FormEngine::StepRight() {
  const int last = field_.Length;
  for (int pos = state_.CursorPos; pos < last;) {
    ++pos;
    state_.CursorPos = pos;
    state_.CursorCol = field_.Col + pos - 1;
    if (IsInputPosition(field_.Picture, pos)) return PlaceCursor();
  }
  if (!state_.HoldAtEnd) {
    edit_.leave = true;
  } else if (IsInputPosition(field_.Picture, last)) {
    PlaceCursorAt(last);
  } else {
    StepLeft();
  }
}

void FormEngine::StepLeft() {
  while (state_.CursorPos > 1) {
    --state_.CursorPos;
    state_.CursorCol = field_.Col + state_.CursorPos - 1;
    if (IsInputPosition(field_.Picture, state_.CursorPos)) return PlaceCursor();
  }
  edit_.leave = true;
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
  --state_.CursorPos;
  --state_.CursorCol;
  StepRight();
}

void FormEngine::PutChar() {
  const char ch = state_.CurKey[0];
  if (state_.InsertMode) {
    editBuffer_ = InsertInRun(editBuffer_, field_.Picture, state_.CursorPos, ch, field_.Length);
  } else {
    if (static_cast<int>(editBuffer_.size()) < state_.CursorPos) {
      editBuffer_.resize(static_cast<size_t>(state_.CursorPos), ' ');
    }
    editBuffer_[static_cast<size_t>(state_.CursorPos - 1)] = ch;
  }
}

void FormEngine::DecimalPointStep() {
  const int point = edit_.pointPos;
  if (point > state_.CursorPos) {
    editBuffer_ = SpliceAtPoint(editBuffer_, state_.CursorPos, point);
    FormatField();
    state_.CursorPos = point + 1;
    state_.CursorCol = field_.Col + state_.CursorPos - 1;
    if (state_.CursorPos <= field_.Length) PlaceCursor();
  } else {
    console_.speaker.Bell();
  }
  if (state_.CursorPos > field_.Length) edit_.leave = true;
}

}  // namespace korvant::forms
