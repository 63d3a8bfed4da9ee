// ShowMessage and ClearMessageLine: the engine's one way to tell the user
// something, on the message line.
#include "forms/messages.h"

#include <algorithm>

#include "forms/form_engine.h"

namespace korvant::forms {
namespace {

constexpr int kBeepHertz = 500;
// The message text is black on light grey.
constexpr int kMessageFore = 0;
constexpr int kMessageBack = 7;
constexpr int kBlankLineFore = 7;

}  // namespace

int MessageColumn(int length) {
  const int span = console::kCols + 1 - length;  // the column is span / 2
  int col = span / 2;
  if (span % 2 != 0 && col % 2 != 0) ++col;  // x.5 goes to the even neighbour
  return std::max(col, 1);
}

void FormEngine::ShowMessage(int row, int col, std::string_view message) {
  state_.MessageShown = true;
  console_.speaker.Tone(kBeepHertz, state_.BeepTicks);
  // Cut where the blank line ends, so that the message can neither scroll the
  // form away nor outlast ClearMessageLine.
  const int start = MessageColumn(static_cast<int>(message.size()));
  message = message.substr(0, static_cast<size_t>(kMessageLastCol - start + 1));
  console_.screen.Locate(kMessageRow, start);
  console_.screen.ShowCursor(false);
  SetColors(kMessageFore, kMessageBack);
  console_.screen.Print(message);
  console_.screen.Locate(row, col);
  console_.screen.ShowCursor(true);
  console_.keyboard.DiscardTypeAhead();
}

void FormEngine::ClearMessageLine() {
  SetColors(kBlankLineFore, state_.ScreenBackColor);
  console_.screen.Locate(kMessageRow, 1);
  console_.screen.ShowCursor(false);
  console_.screen.Print(state_.BlankLine);
  state_.MessageShown = false;
}

}  // namespace korvant::forms
