#include "console/driver/screen_library.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <utility>

#include "console/driver/line_glyphs.h"
#include "console/driver/utf8_decode.h"

namespace korvant::console {
namespace {

constexpr std::string_view kVersionPlaceholder = "{VERSION}";

std::vector<std::string_view> SplitWords(std::string_view text) {
  std::vector<std::string_view> words;
  size_t pos = 0;
  while (true) {
    pos = text.find_first_not_of(" \t", pos);
    if (pos == std::string_view::npos) return words;
    const size_t end = std::min(text.find_first_of(" \t", pos), text.size());
    words.push_back(text.substr(pos, end - pos));
    pos = end;
  }
}

std::optional<int> ReadNumber(std::string_view word) {
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (size_t pos = text.find(from); pos != std::string::npos;
       pos = text.find(from, pos + to.size())) {
    text.replace(pos, from.size(), to);
  }
  return text;
}

// The argument kinds of the drawing commands, each with its allowed range.
enum class Arg { kRow, kCol, kFore, kBack };

std::pair<int, int> RangeOf(Arg kind) {
  switch (kind) {
    case Arg::kRow:
      return {1, kRows};
    case Arg::kCol:
      return {1, kCols};
    case Arg::kFore:
      return {0, 15};
    case Arg::kBack:
      return {0, 7};
  }
  return {0, 0};
}

const char* NameOf(Arg kind) {
  switch (kind) {
    case Arg::kRow:
      return "row";
    case Arg::kCol:
      return "column";
    case Arg::kFore:
      return "foreground colour";
    case Arg::kBack:
      return "background colour";
  }
  return "";
}

class LibraryReader {
 public:
  explicit LibraryReader(std::string_view version) : version_(version) {}

  void ReadLine(int lineNo, std::string_view line);
  ScreenLibrary Finish();

 private:
  using Numbers = std::vector<int>;
  struct Command {
    std::vector<Arg> args;
    void (LibraryReader::*draw)(const Numbers&);
  };
  static const std::map<std::string_view, Command>& Commands();

  void Fail(const std::string& what);
  void StartScreen(const std::vector<std::string_view>& words);
  void EndScreen(const std::vector<std::string_view>& words);
  void ReadText(std::string_view line, bool centred);
  void PutText(int row, int col, std::u32string_view chars, int fg, int bg);
  std::optional<Numbers> ReadArgs(const std::vector<std::string_view>& words,
                                  const std::vector<Arg>& kinds);

  void Fill(const Numbers& n);
  void Recolour(const Numbers& n);
  void Box(const Numbers& n);
  void HLine(const Numbers& n);
  void VLine(const Numbers& n);
  void AddLines(int row, int col, std::uint8_t directions, int fg, int bg);

  std::string version_;
  ScreenLibrary library_;
  ScreenPicture* screen_ = nullptr;  // the screen being read
  ScreenPicture discarded_;
  std::string screenName_;
  int lineNo_ = 0;
};

const std::map<std::string_view, LibraryReader::Command>& LibraryReader::Commands() {
  using A = Arg;
  static const std::map<std::string_view, Command> commands = {
      {"fill", {{A::kFore, A::kBack}, &LibraryReader::Fill}},
      {"colour",
       {{A::kRow, A::kCol, A::kRow, A::kCol, A::kFore, A::kBack}, &LibraryReader::Recolour}},
      {"box", {{A::kRow, A::kCol, A::kRow, A::kCol, A::kFore, A::kBack}, &LibraryReader::Box}},
      {"hline", {{A::kRow, A::kCol, A::kCol, A::kFore, A::kBack}, &LibraryReader::HLine}},
      {"vline", {{A::kCol, A::kRow, A::kRow, A::kFore, A::kBack}, &LibraryReader::VLine}},
  };
  return commands;
}

void LibraryReader::Fail(const std::string& what) {
  library_.errors.push_back("line " + std::to_string(lineNo_) + ": " + what);
}

void LibraryReader::ReadLine(int lineNo, std::string_view line) {
  lineNo_ = lineNo;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const auto words = SplitWords(line);
  if (words.empty() || words[0].front() == '#') return;
  const std::string_view verb = words[0];
  if (verb == "screen") return StartScreen(words);
  if (verb == "end") return EndScreen(words);
  if (screen_ == nullptr) return Fail("'" + std::string(verb) + "' outside a screen");
  if (verb == "text" || verb == "centre") return ReadText(line, verb == "centre");
  const auto command = Commands().find(verb);
  if (command == Commands().end()) return Fail("unknown command '" + std::string(verb) + "'");
  const auto numbers = ReadArgs(words, command->second.args);
  if (numbers) (this->*command->second.draw)(*numbers);
}

std::optional<LibraryReader::Numbers> LibraryReader::ReadArgs(
    const std::vector<std::string_view>& words, const std::vector<Arg>& kinds) {
  if (words.size() != kinds.size() + 1) {
    Fail("'" + std::string(words[0]) + "' takes " + std::to_string(kinds.size()) + " numbers");
    return std::nullopt;
  }
  Numbers numbers;
  for (size_t i = 0; i < kinds.size(); ++i) {
    const auto value = ReadNumber(words[i + 1]);
    const auto [low, high] = RangeOf(kinds[i]);
    if (!value || *value < low || *value > high) {
      Fail(std::string(NameOf(kinds[i])) + " '" + std::string(words[i + 1]) + "' is not " +
           std::to_string(low) + " to " + std::to_string(high));
      return std::nullopt;
    }
    numbers.push_back(*value);
  }
  return numbers;
}

void LibraryReader::StartScreen(const std::vector<std::string_view>& words) {
  if (screen_ != nullptr) Fail("screen " + screenName_ + " has no 'end'");
  screen_ = &discarded_;  // a faulty screen is read to its end and dropped
  if (words.size() != 2) return Fail("'screen' takes one name");
  screenName_ = UpperCase(words[1]);
  const auto [entry, added] = library_.screens.try_emplace(screenName_);
  if (!added) return Fail("screen " + screenName_ + " is defined twice");
  screen_ = &entry->second;
}

void LibraryReader::EndScreen(const std::vector<std::string_view>& words) {
  if (screen_ == nullptr) return Fail("'end' without a screen");
  if (words.size() != 1) Fail("'end' takes nothing");
  screen_ = nullptr;
}

// text ROW COL FG BG "characters" and centre ROW FG BG "characters": the
// characters are everything between the first and the last double quote, so
// they may hold quotes and '#'.
void LibraryReader::ReadText(std::string_view line, bool centred) {
  const size_t open = line.find('"');
  const size_t close = line.rfind('"');
  if (open == std::string_view::npos || close == open) return Fail("text needs \"characters\"");
  const auto kinds = centred ? std::vector{Arg::kRow, Arg::kFore, Arg::kBack}
                             : std::vector{Arg::kRow, Arg::kCol, Arg::kFore, Arg::kBack};
  auto numbers = ReadArgs(SplitWords(line.substr(0, open)), kinds);
  if (!numbers) return;
  const std::string raw(line.substr(open + 1, close - open - 1));
  const auto chars = DecodeUtf8(ReplaceAll(raw, kVersionPlaceholder, version_));
  if (!chars) return Fail("text is not UTF-8");
  const int length = static_cast<int>(chars->size());
  if (centred) numbers->insert(numbers->begin() + 1, 1 + std::max(0, kCols - length) / 2);
  PutText((*numbers)[0], (*numbers)[1], *chars, (*numbers)[2], (*numbers)[3]);
}

void LibraryReader::PutText(int row, int col, std::u32string_view chars, int fg, int bg) {
  if (col + static_cast<int>(chars.size()) - 1 > kCols) return Fail("text runs past column 80");
  for (char32_t ch : chars) {
    screen_->At(row, col) = Cell{ch, static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
    screen_->LinesAt(row, col) = 0;
    ++col;
  }
}

void LibraryReader::Fill(const Numbers& n) {
  *screen_ = ScreenPicture{};
  for (auto& row : screen_->cells) {
    row.fill(Cell{U' ', static_cast<std::uint8_t>(n[0]), static_cast<std::uint8_t>(n[1])});
  }
}

void LibraryReader::Recolour(const Numbers& n) {
  if (n[0] > n[2] || n[1] > n[3]) return Fail("the rectangle is upside down");
  for (int row = n[0]; row <= n[2]; ++row) {
    for (int col = n[1]; col <= n[3]; ++col) {
      screen_->At(row, col).fg = static_cast<std::uint8_t>(n[4]);
      screen_->At(row, col).bg = static_cast<std::uint8_t>(n[5]);
    }
  }
}

void LibraryReader::AddLines(int row, int col, std::uint8_t directions, int fg, int bg) {
  screen_->LinesAt(row, col) |= directions;
  screen_->At(row, col) = Cell{U' ', static_cast<std::uint8_t>(fg), static_cast<std::uint8_t>(bg)};
}

void LibraryReader::HLine(const Numbers& n) {
  const int row = n[0], left = n[1], right = n[2];
  if (left >= right) return Fail("a line needs two columns, left to right");
  for (int col = left; col <= right; ++col) {
    const auto toLeft = col > left ? kLineLeft : 0;
    const auto toRight = col < right ? kLineRight : 0;
    AddLines(row, col, static_cast<std::uint8_t>(toLeft | toRight), n[3], n[4]);
  }
}

void LibraryReader::VLine(const Numbers& n) {
  const int col = n[0], top = n[1], bottom = n[2];
  if (top >= bottom) return Fail("a line needs two rows, top to bottom");
  for (int row = top; row <= bottom; ++row) {
    const auto up = row > top ? kLineUp : 0;
    const auto down = row < bottom ? kLineDown : 0;
    AddLines(row, col, static_cast<std::uint8_t>(up | down), n[3], n[4]);
  }
}

void LibraryReader::Box(const Numbers& n) {
  const int top = n[0], left = n[1], bottom = n[2], right = n[3];
  if (top >= bottom || left >= right) return Fail("a box needs two rows and two columns");
  HLine({top, left, right, n[4], n[5]});
  HLine({bottom, left, right, n[4], n[5]});
  VLine({left, top, bottom, n[4], n[5]});
  VLine({right, top, bottom, n[4], n[5]});
}

ScreenLibrary LibraryReader::Finish() {
  if (screen_ != nullptr) Fail("screen " + screenName_ + " has no 'end'");
  return std::move(library_);
}

}  // namespace

std::string UpperCase(std::string_view text) {
  std::string out(text);
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

ScreenLibrary ParseScreenLibrary(std::string_view text, std::string_view version) {
  LibraryReader reader(version);
  int lineNo = 0;
  for (size_t start = 0; start < text.size();) {
    const size_t end = std::min(text.find('\n', start), text.size());
    reader.ReadLine(++lineNo, text.substr(start, end - start));
    start = end + 1;
  }
  return reader.Finish();
}

const ScreenPicture* FindScreen(const ScreenLibrary& library, std::string_view name) {
  const auto found = library.screens.find(UpperCase(name));
  return found == library.screens.end() ? nullptr : &found->second;
}

}  // namespace korvant::console
