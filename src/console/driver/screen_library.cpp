/*
 * Turns the library's text into finished pictures in one pass. ParseScreenLibrary cuts the text
 * into lines and hands each to a LibraryReader, which keeps the state between them: the screen
 * being drawn, its name and the line number used in errors. Drawing commands are looked up in a
 * table that gives their argument ranges and handler, and ReadArgs checks the numbers before the
 * handler draws. The two text commands take their own path because of their quoted characters.
 * Finish must come last, since it moves the library out of the reader.
 */
#include "console/driver/screen_library.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <optional>
#include <utility>

#include "console/driver/picture_drawing.h"
#include "console/driver/utf8_decode.h"

namespace korvant::console {
namespace {

constexpr std::string_view kVersionPlaceholder = "{VERSION}";

using Words = std::vector<std::string_view>;
using Numbers = std::vector<int>;

// The words are views into text, which must outlive them; text of blanks only gives an empty list.
Words SplitWords(std::string_view text) {
  Words words;
  size_t pos = 0;
  while ((pos = text.find_first_not_of(" \t", pos)) != std::string_view::npos) {
    const size_t end = std::min(text.find_first_of(" \t", pos), text.size());
    words.push_back(text.substr(pos, end - pos));
    pos = end;
  }
  return words;
}

// The whole word must be a number, so "12x" gives nullopt instead of 12, as does a number too
// large for int.
std::optional<int> ReadNumber(std::string_view word) {
  int value = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), value);
  if (error != std::errc() || end != word.data() + word.size()) return std::nullopt;
  return value;
}

// The search resumes after the inserted text, so a replacement that itself holds from is not
// expanded again; from must not be empty.
std::string ReplaceAll(std::string text, std::string_view from, std::string_view to) {
  for (size_t pos = text.find(from); pos != std::string::npos;
       pos = text.find(from, pos + to.size())) {
    text.replace(pos, from.size(), to);
  }
  return text;
}

// The kinds of number a command takes, each with its name and range.
struct ArgKind {
  const char* name;
  int low, high;
};
constexpr ArgKind kRow{"row", 1, kRows};
constexpr ArgKind kCol{"column", 1, kCols};
constexpr ArgKind kFore{"foreground colour", 0, 15};
constexpr ArgKind kBack{"background colour", 0, 7};

class LibraryReader {
 public:
  explicit LibraryReader(std::string_view version) : version_(version) {}
  void ReadLine(int lineNo, std::string_view line);
  ScreenLibrary Finish();

 private:
  struct Command {
    std::vector<ArgKind> args;
    // ReadLine calls this only with numbers that passed args, in the same order and count, so the
    // handlers index n without checking.
    void (LibraryReader::*draw)(const Numbers&);
  };
  static const std::map<std::string_view, Command>& Commands();

  void Fail(const std::string& what);
  std::optional<Numbers> ReadArgs(const Words& words, const std::vector<ArgKind>& kinds);
  void StartScreen(const Words& words);
  void EndScreen(const Words& words);
  void ReadText(std::string_view line, bool centred);
  void Fill(const Numbers& n) { FillPicture(*screen_, {n[0], n[1]}); }
  void Recolour(const Numbers& n);
  void Box(const Numbers& n);
  void HLine(const Numbers& n);
  void VLine(const Numbers& n);

  std::string version_;
  ScreenLibrary library_;
  // Null between screens. Otherwise it points into library_.screens, whose map nodes stay put as
  // screens are added, or at discarded_.
  ScreenPicture* screen_ = nullptr;  // the screen being read
  ScreenPicture discarded_;          // where a faulty screen is read to its end
  std::string screenName_;
  int lineNo_ = 0;
};

const std::map<std::string_view, LibraryReader::Command>& LibraryReader::Commands() {
  static const std::map<std::string_view, Command> commands = {
      {"fill", {{kFore, kBack}, &LibraryReader::Fill}},
      {"colour", {{kRow, kCol, kRow, kCol, kFore, kBack}, &LibraryReader::Recolour}},
      {"box", {{kRow, kCol, kRow, kCol, kFore, kBack}, &LibraryReader::Box}},
      {"hline", {{kRow, kCol, kCol, kFore, kBack}, &LibraryReader::HLine}},
      {"vline", {{kCol, kRow, kRow, kFore, kBack}, &LibraryReader::VLine}},
  };
  return commands;
}

void LibraryReader::Fail(const std::string& what) {
  library_.errors.push_back("line " + std::to_string(lineNo_) + ": " + what);
}

void LibraryReader::ReadLine(int lineNo, std::string_view line) {
  lineNo_ = lineNo;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  const Words words = SplitWords(line);
  if (words.empty() || words[0].front() == '#') return;
  const std::string verb(words[0]);
  // Both are handled before the check for an open screen: 'screen' opens one and 'end' reports its
  // own error.
  if (verb == "screen") return StartScreen(words);
  if (verb == "end") return EndScreen(words);
  if (screen_ == nullptr) return Fail("'" + verb + "' outside a screen");
  // Text takes the whole line, because splitting it would lose the spaces between the quotes.
  if (verb == "text" || verb == "centre") return ReadText(line, verb == "centre");
  const auto command = Commands().find(verb);
  if (command == Commands().end()) return Fail("unknown command '" + verb + "'");
  const auto numbers = ReadArgs(words, command->second.args);
  if (numbers) (this->*command->second.draw)(*numbers);
}

std::optional<Numbers> LibraryReader::ReadArgs(const Words& words,
                                               const std::vector<ArgKind>& kinds) {
  // words[0] is the verb, hence one word more than numbers: a box takes 6 numbers, so 7 words.
  if (words.size() != kinds.size() + 1) {
    Fail("'" + std::string(words[0]) + "' takes " + std::to_string(kinds.size()) + " numbers");
    return std::nullopt;
  }
  Numbers numbers;
  for (size_t i = 0; i < kinds.size(); ++i) {
    const auto value = ReadNumber(words[i + 1]);
    if (!value || *value < kinds[i].low || *value > kinds[i].high) {
      Fail(std::string(kinds[i].name) + " '" + std::string(words[i + 1]) + "' is not " +
           std::to_string(kinds[i].low) + " to " + std::to_string(kinds[i].high));
      return std::nullopt;
    }
    numbers.push_back(*value);
  }
  return numbers;
}

void LibraryReader::StartScreen(const Words& words) {
  if (screen_ != nullptr) Fail("screen " + screenName_ + " has no 'end'");
  // Until the name proves good, drawing goes to the discarded picture. The lines of a faulty
  // screen are then still checked, but do not each fail as being outside a screen.
  screen_ = &discarded_;
  if (words.size() != 2) return Fail("'screen' takes one name");
  screenName_ = UpperCase(words[1]);
  const auto [entry, added] = library_.screens.try_emplace(screenName_);
  if (!added) return Fail("screen " + screenName_ + " is defined twice");
  screen_ = &entry->second;
}

void LibraryReader::EndScreen(const Words& words) {
  if (screen_ == nullptr) return Fail("'end' without a screen");
  // Extra words are reported but the screen still closes; otherwise the next 'screen' would report
  // a missing 'end' as well.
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
  const auto kinds =
      centred ? std::vector{kRow, kFore, kBack} : std::vector{kRow, kCol, kFore, kBack};
  auto n = ReadArgs(SplitWords(line.substr(0, open)), kinds);
  if (!n) return;
  const std::string raw(line.substr(open + 1, close - open - 1));
  // The version goes in before decoding, so length includes it and counts code points, not bytes.
  const auto chars = DecodeUtf8(ReplaceAll(raw, kVersionPlaceholder, version_));
  if (!chars) return Fail("text is not UTF-8");
  const int length = static_cast<int>(chars->size());
  // Centred numbers arrive as row, fg, bg; inserting the column gives the layout that text uses.
  // Ten characters on 80 columns start at 1 + 70 / 2 = 36 and end at 45. Characters longer than
  // the row start at column 1 and fail the next check.
  if (centred) n->insert(n->begin() + 1, 1 + std::max(0, kCols - length) / 2);
  if ((*n)[1] + length - 1 > kCols) return Fail("text runs past column 80");
  PutText(*screen_, (*n)[0], (*n)[1], *chars, {(*n)[2], (*n)[3]});
}

void LibraryReader::Recolour(const Numbers& n) {
  // Equal edges are allowed here, so a single cell can be recoloured; a box needs its opposite
  // sides apart.
  if (n[0] > n[2] || n[1] > n[3]) return Fail("the rectangle is upside down");
  RecolourPicture(*screen_, n[0], n[1], n[2], n[3], {n[4], n[5]});
}

void LibraryReader::Box(const Numbers& n) {
  if (n[0] >= n[2] || n[1] >= n[3]) return Fail("a box needs two rows and two columns");
  DrawBox(*screen_, n[0], n[1], n[2], n[3], {n[4], n[5]});
}

void LibraryReader::HLine(const Numbers& n) {
  if (n[1] >= n[2]) return Fail("a line needs two columns, left to right");
  DrawHLine(*screen_, n[0], n[1], n[2], {n[3], n[4]});
}

void LibraryReader::VLine(const Numbers& n) {
  if (n[1] >= n[2]) return Fail("a line needs two rows, top to bottom");
  DrawVLine(*screen_, n[0], n[1], n[2], {n[3], n[4]});
}

ScreenLibrary LibraryReader::Finish() {
  if (screen_ != nullptr) Fail("screen " + screenName_ + " has no 'end'");
  return std::move(library_);
}

}  // namespace

std::string UpperCase(std::string_view text) {
  std::string out(text);
  // toupper needs a value in the range of unsigned char, and a plain char may be negative for
  // bytes above 127.
  for (char& c : out) c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
  return out;
}

ScreenLibrary ParseScreenLibrary(std::string_view text, std::string_view version) {
  LibraryReader reader(version);
  int lineNo = 0;
  for (size_t start = 0; start < text.size();) {
    // A last line without a newline ends where the text ends: for "a\nb" start goes 0, 2, 4 and
    // the loop stops.
    const size_t end = std::min(text.find('\n', start), text.size());
    reader.ReadLine(++lineNo, text.substr(start, end - start));
    start = end + 1;
  }
  return reader.Finish();
}

// The pointer refers into library and is valid only as long as that entry exists.
const ScreenPicture* FindScreen(const ScreenLibrary& library, std::string_view name) {
  const auto found = library.screens.find(UpperCase(name));
  return found == library.screens.end() ? nullptr : &found->second;
}

}  // namespace korvant::console
