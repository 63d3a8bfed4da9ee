/*
 * Compares the screen, the form engine's state and the race record at a key wait, and throws
 * InvariantBroken at the first disagreement. Check turns the engine's mode into a Wait, which
 * decides the checks that follow: the message line first, then the race form's fields and cursor,
 * then the answer line. Screen text and colours are read back cell by cell and held against field
 * definitions the checker keeps itself. Field contents already found to agree are remembered from
 * one Check to the next, so a checker belongs to one program run.
 */
#include "invariants.h"

#include "forms/messages.h"
#include "program/race_fields.h"
#include "rules/picture.h"
#include "text/number_text.h"

namespace korvant::fuzz {
namespace {

using forms::kMessageRow;
using race::kRaceFieldCount;
using race::kRaceForm;
constexpr int kQuestionRow = 20;

[[noreturn]] void Broken(const std::string& what) {
  throw InvariantBroken(what);
}

// The strings run in parallel: cell i, from 0, is text[i] with colours colors[2*i] and
// colors[2*i+1].
struct Cells {
  std::string text;    // one byte a cell; a character beyond ASCII reads as DEL
  std::string colors;  // two bytes a cell, foreground and background
};

// Reading stops at the right edge, so the result can be shorter than n: 5 cells asked for at
// column kCols - 1 give 2. A field running past the edge therefore fails the comparison with its
// full-length text.
Cells ReadCells(const console::Screen& screen, int row, int col, int n) {
  Cells cells;
  for (int c = col; c < col + n && c <= console::kCols; ++c) {
    const console::Cell& cell = screen.At(row, c);
    cells.text += cell.ch < 0x80 ? static_cast<char>(cell.ch) : '\x7F';
    cells.colors += static_cast<char>(cell.fg);
    cells.colors += static_cast<char>(cell.bg);
  }
  return cells;
}

std::string CellText(const console::Screen& screen, int row, int col, int n) {
  return ReadCells(screen, row, col, n).text;
}

// Must append foreground before background, once per cell, as ReadCells does, because the two
// strings are compared whole.
std::string FieldColors(const forms::FieldDef& def) {
  std::string colors;
  for (int c = 0; c < def.Length; ++c) {
    colors += static_cast<char>(def.ForeColor);
    colors += static_cast<char>(def.BackColor);
  }
  return colors;
}

std::string FieldName(int fieldNo) {
  return "field " + std::to_string(fieldNo);
}

// A numeric field shows what was typed as its picture formats it ("+5" stays
// "+5"), so its screen text equals the record's value formatted, or is a
// formatted text of its own that reads as exactly that value.
bool ShowsValue(const forms::FieldDef& def, const std::string& shown, const std::string& value) {
  const std::string expected = rules::FormatBuffer(value, def.FieldType, def.Picture, def.Length);
  if (shown == expected) return true;
  if (!rules::IsNumericType(def.FieldType)) return false;
  // Formatting the shown text again must leave it unchanged. This refuses text that reads as the
  // right number but is not laid out as the picture demands. For a record value "5" and a shown
  // "+5", the first comparison fails, but "+5" is accepted if it formats to itself, since both
  // read as 5.
  const bool formatted =
      rules::FormatBuffer(shown, def.FieldType, def.Picture, def.Length) == shown;
  return formatted && text::TextToNumber(shown) == text::TextToNumber(value);
}

}  // namespace

std::string_view WaitName(Wait wait) {
  switch (wait) {
    case Wait::kPressAnyKey:
      return "press any key";
    case Wait::kEditing:
      return "editing";
    case Wait::kAbortQuestion:
      return "abort question";
    case Wait::kAnswer:
      return "answer";
  }
  // Reached only for a value outside the enumerators.
  return "?";
}

Wait WaitOf(const forms::FormState& state) {
  switch (state.Mode) {
    case forms::FormMode::kPressAnyKey:
      return Wait::kPressAnyKey;
    case forms::FormMode::kEditing:
      return Wait::kEditing;
    case forms::FormMode::kAbortQuestion:
      return Wait::kAbortQuestion;
    case forms::FormMode::kIdle:
      break;
  }
  return Wait::kAnswer;
}

// Both vectors have one entry more than there are fields, so a field number from 1 indexes them
// directly. agreed_ takes its size from raceFields_, which must therefore stay declared before it.
// Its entries start out empty, so a field with at least one cell on the screen gets the full
// comparison the first time.
InvariantChecker::InvariantChecker(race::fixtures::HeadlessProgram& program)
    : p_(program), raceFields_(kRaceFieldCount + 1), agreed_(raceFields_.size()) {
  for (int k = 1; k <= kRaceFieldCount; ++k)
    raceFields_[static_cast<size_t>(k)] = race::RaceFieldDef(k);
}

void InvariantChecker::Check() {
  const forms::FormState& state = p_.program.Engine().State();
  const Wait wait = WaitOf(state);
  // Outside the engine the program reads keys only for the answers, once the
  // last form is over.
  if (wait == Wait::kAnswer && state.FormNo != race::kResultsForm)
    Broken("a key is read outside the forms while form " + std::to_string(state.FormNo) + " runs");
  // The message line goes first because it applies in each mode. By now kAnswer can only mean the
  // results form, since the test above has thrown for the others.
  CheckMessageLine(wait);
  if (state.FormNo == kRaceForm) CheckRaceForm(wait);
  if (wait == Wait::kAnswer) CheckAnswerLine();
}

// Line 25 is blank unless a message stands; the driver's own prompts stand
// where they belong.
void InvariantChecker::CheckMessageLine(Wait wait) const {
  const auto& state = p_.program.Engine().State();
  const std::string line = CellText(p_.hc.screen, kMessageRow, 1, console::kCols);
  if (!state.MessageShown && line != std::string(console::kCols, ' '))
    Broken("line 25 is not blank while no message stands: [" + line + "]");
  // Only the stretch the prompt covers is compared, so what stands elsewhere on the line is not
  // judged here. Columns count from 1 and string positions from 0, hence col - 1.
  const auto expectAt = [&](std::string_view text, int col) {
    if (line.compare(static_cast<size_t>(col - 1), text.size(), text) != 0)
      Broken("waiting for " + std::string(WaitName(wait)) + " but line 25 is [" + line + "]");
  };
  // The expected column follows from the prompt's length through MessageColumn, so a changed
  // prompt text needs no change here.
  const auto prompt = [&](std::string_view text) {
    expectAt(text, forms::MessageColumn(static_cast<int>(text.size())));
  };
  if (wait == Wait::kPressAnyKey) prompt(forms::kPressAnyKey);
  if (wait == Wait::kAbortQuestion) prompt(forms::kAbortQuestion);
}

void InvariantChecker::CheckRaceForm(Wait wait) {
  const auto& state = p_.program.Engine().State();
  if (state.FieldCount != kRaceFieldCount)
    Broken("the race form has " + std::to_string(state.FieldCount) + " fields");
  // Must come before the editing checks, which index raceFields_ with CurField.
  if (state.CurField < 1 || state.CurField > state.FieldCount)
    Broken("CurField " + std::to_string(state.CurField) + " is outside 1 to 121");
  // While a field is edited, its screen text is held against the edit buffer instead of the
  // record, so CheckFieldsShowRecord leaves that field out. In the other waits it is passed 0,
  // which matches no field number, and so all fields are compared.
  if (wait == Wait::kEditing) {
    CheckEditedField();
    CheckCursorInField();
    CheckFieldsShowRecord(state.CurField);
  } else {
    CheckFieldsShowRecord(0);
  }
}

// The field being edited is the current field, formatted to its length and
// shown exactly as its buffer holds it.
void InvariantChecker::CheckEditedField() const {
  const auto& engine = p_.program.Engine();
  const int cur = engine.State().CurField;
  const forms::FieldDef& def = raceFields_[static_cast<size_t>(cur)];
  // The engine's own idea of its field is compared with the checker's definition by place and
  // picture, so that the buffer and cursor checks below measure the right field.
  const forms::FieldDef& field = engine.Field();
  if (field.Row != def.Row || field.Col != def.Col || field.Picture != def.Picture)
    Broken("the editor works on another field than " + FieldName(cur));
  const std::string& buffer = engine.EditBuffer();
  if (static_cast<int>(buffer.size()) != def.Length)
    Broken("EditBuffer of " + FieldName(cur) + " is [" + buffer + "], not " +
           std::to_string(def.Length) + " characters");
  const std::string shown = CellText(p_.hc.screen, def.Row, def.Col, def.Length);
  if (shown != buffer)
    Broken(FieldName(cur) + " shows [" + shown + "] while its buffer is [" + buffer + "]");
}

// CursorPos counts from 1 within the field and CursorCol is the screen column: in a field at
// column 10, position 3 must give column 12. The engine's numbers are checked against each other
// first, then the console's cursor against them.
void InvariantChecker::CheckCursorInField() const {
  const auto& state = p_.program.Engine().State();
  const forms::FieldDef& def = raceFields_[static_cast<size_t>(state.CurField)];
  const std::string where = FieldName(state.CurField) + ": CursorPos " +
                            std::to_string(state.CursorPos) + ", CursorCol " +
                            std::to_string(state.CursorCol);
  // The range is tested first, so IsInputPosition is asked only about positions inside the field.
  if (state.CursorPos < 1 || state.CursorPos > def.Length ||
      !rules::IsInputPosition(def.Picture, state.CursorPos))
    Broken(where + " is not an input position");
  if (state.CursorCol != def.Col + state.CursorPos - 1) Broken(where + " do not agree");
  const console::Cursor& cursor = p_.hc.screen.GetCursor();
  if (!cursor.visible || cursor.row != def.Row || cursor.col != state.CursorCol)
    Broken(where + " but the screen cursor is at " + std::to_string(cursor.row) + "," +
           std::to_string(cursor.col) + (cursor.visible ? "" : " hidden"));
}

// Every field not being edited shows, in its colours, what the race record
// holds for it.
void InvariantChecker::CheckFieldsShowRecord(int exceptField) {
  for (int k = 1; k <= kRaceFieldCount; ++k) {
    if (k == exceptField) continue;
    const forms::FieldDef& def = raceFields_[static_cast<size_t>(k)];
    Cells cells = ReadCells(p_.hc.screen, def.Row, def.Col, def.Length);
    // The record value is part of the remembered entry, so a record that changes while the screen
    // stays the same is still noticed, as is a change of colour alone.
    Agreed now{std::move(cells.text), std::move(cells.colors),
               p_.program.LoadFieldValue(kRaceForm, k)};
    Agreed& agreed = agreed_[static_cast<size_t>(k)];
    if (now == agreed) continue;
    if (!ShowsValue(def, now.shown, now.value))
      Broken(FieldName(k) + " shows [" + now.shown + "] but the record holds [" + now.value + "]");
    if (now.colors != FieldColors(def))
      Broken(FieldName(k) + " is not painted in its colours " + std::to_string(def.ForeColor) +
             " on " + std::to_string(def.BackColor));
    // Stored only after both text and colours have passed; a pair that fails throws before it can
    // be remembered as good.
    agreed = std::move(now);
  }
}

// An answer is typed on the question's row.
void InvariantChecker::CheckAnswerLine() const {
  // Only the row is fixed; the column moves as the answer is typed.
  const console::Cursor& cursor = p_.hc.screen.GetCursor();
  if (cursor.row != kQuestionRow)
    Broken("an answer is read with the cursor on row " + std::to_string(cursor.row));
}

}  // namespace korvant::fuzz
