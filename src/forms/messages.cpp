// ShowMessage and ClearMessageLine: the engine's one way to tell the user
// something, on screen line 25.
#include "forms/messages.h"

#include <algorithm>

#include "forms/form_engine.h"

namespace korvant::forms {
namespace {

constexpr int kMessageLastCol = 79;

}  // namespace

int MessageColumn(int length) {
  const int span = 81 - length;  // the column is span / 2
  int col = span / 2;
  if (span % 2 != 0 && col % 2 != 0) ++col;  // x.5 goes to the even neighbour
  return std::max(col, 1);
}

void FormEngine::ShowMessage(int row, int col, std::string_view message) {
  state_.MessageShown = true;
  console_.speaker.Tone(500, state_.BeepTicks);
  // A message ends by column 79, where the blank line ends, so that it can
  // neither scroll the form away nor outlast ClearMessageLine.
  const int start = MessageColumn(static_cast<int>(message.size()));
  message = message.substr(0, static_cast<size_t>(kMessageLastCol - start + 1));
  console_.screen.Locate(25, start);
  console_.screen.ShowCursor(false);
  SetColors(0, 7);
  console_.screen.Print(message);
  console_.screen.Locate(row, col);
  console_.screen.ShowCursor(true);
  console_.keyboard.DiscardTypeAhead();
}

void FormEngine::ClearMessageLine() {
  SetColors(7, state_.ScreenBackColor);
  console_.screen.Locate(25, 1);
  console_.screen.ShowCursor(false);
  console_.screen.Print(state_.BlankLine);
  state_.MessageShown = false;
}

}  // namespace korvant::forms
