#include "picker/picker_screen.h"

#include <string>

#include "console/driver/builtin_library.h"
#include "forms/messages.h"
#include "picker/picker_keys.h"
#include "picker/picker_lines.h"

namespace korvant::picker {
namespace {

constexpr const char* kPicture = "RACES";
constexpr int kFindRow = 2;
constexpr int kFindCol = 9;  // after the picture's "Find:"
constexpr int kHeadingRow = 4;
constexpr int kLineCol = 2;  // the blank before a line, inside the frame
constexpr int kCountEnd = 78;

// The colours of the program's screens: text light grey, headings light
// cyan, the field being typed and the race under the cursor bright white on
// blue, messages black on light grey.
struct Colors {
  int fg;
  int bg;
};
constexpr Colors kText{7, 0};
constexpr Colors kHeading{11, 0};
constexpr Colors kLit{15, 1};
constexpr Colors kMessage{0, 7};

void Write(console::Screen& screen, int row, int col, std::string_view text, Colors colors) {
  for (char ch : text) {
    screen.PutCell(row, col++, static_cast<unsigned char>(ch), colors.fg, colors.bg);
  }
}

void DrawFind(console::Screen& screen, const RacePicker& picker) {
  std::string field = picker.Filter();
  field.resize(kFilterLength, ' ');
  Write(screen, kFindRow, kFindCol, field, kLit);
  const int countStart = kFindCol + static_cast<int>(kFilterLength) + 1;
  const std::string count = CountText(picker.Count(), picker.Total(), !picker.Filter().empty());
  const std::string blank(static_cast<std::size_t>(kCountEnd - countStart + 1), ' ');
  Write(screen, kFindRow, countStart, blank, kText);
  Write(screen, kFindRow, kCountEnd + 1 - static_cast<int>(count.size()), count, kText);
}

// One list row: the blank, the line and the blank after it.
void DrawRow(console::Screen& screen, int row, const std::string& line, Colors colors) {
  Write(screen, row, kLineCol, " " + line + " ", colors);
}

void DrawList(console::Screen& screen, const RacePicker& picker, int idWidth) {
  DrawRow(screen, kHeadingRow, HeadingLine(idWidth), kHeading);
  const auto page = picker.Page();
  const std::size_t lit = picker.Cursor().value_or(0) - picker.Top();
  for (std::size_t k = 0; k < static_cast<std::size_t>(kListRows); ++k) {
    const int row = kFirstListRow + static_cast<int>(k);
    if (k < page.size()) {
      DrawRow(screen, row, RaceLine(*page[k], idWidth), k == lit ? kLit : kText);
    } else if (k == 0) {
      DrawRow(screen, row, NoMatchLine(picker.Filter()), kText);
    } else {
      DrawRow(screen, row, std::string(kLineWidth, ' '), kText);
    }
  }
}

void DrawMessage(console::Screen& screen, std::string_view message) {
  Write(screen, forms::kMessageRow, 1, std::string(forms::kMessageLastCol, ' '), kText);
  if (message.empty()) return;
  const int start = forms::MessageColumn(static_cast<int>(message.size()));
  const auto room = static_cast<std::size_t>(forms::kMessageLastCol - start + 1);
  Write(screen, forms::kMessageRow, start, message.substr(0, room), kMessage);
}

}  // namespace

void ShowPickerScreen(console::Screen& screen, console::ScreenDriver& driver) {
  screen.SetColor(kText.fg, kText.bg, 0);
  screen.Clear();
  driver.Write("~x:l=" + std::string(console::kBuiltinLibraryName) + "/");
  driver.Write("~x:S=" + std::string(kPicture) + "/");
}

void DrawPicker(console::Screen& screen, const RacePicker& picker, int idWidth,
                std::string_view message) {
  DrawFind(screen, picker);
  DrawList(screen, picker, idWidth);
  DrawMessage(screen, message);
  // The cursor stands where the next character of the filter goes.
  const int at = kFindCol + static_cast<int>(std::min(picker.Filter().size(), kFilterLength - 1));
  screen.Locate(kFindRow, at);
  screen.ShowCursor(true);
}

}  // namespace korvant::picker
