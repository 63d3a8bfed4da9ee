#include "console/driver/screen_library.h"

#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "console/driver/builtin_library.h"
#include "console/driver/line_glyphs.h"

namespace korvant::console {
namespace {

std::string Wrap(const std::string& body) {
  return "screen T\n" + body + "\nend\n";
}

TEST(BuiltinLibrary, ParsesWithoutErrorsAndHoldsTheFourScreens) {
  const ScreenLibrary library = ParseScreenLibrary(BuiltinLibraryText(), KORVANT_VERSION);
  EXPECT_EQ(library.errors, std::vector<std::string>{});
  for (const char* name : {"LOGO3", "KRVT3", "RESULTS", "RACES"}) {
    EXPECT_NE(FindScreen(library, name), nullptr) << name;
  }
  // With the four names found above, this count shows that the library holds no other screen;
  // adding one means changing this test.
  EXPECT_EQ(library.screens.size(), 4u);
}

TEST(BuiltinLibrary, IsTheLibraryTextByteForByte) {
  // Binary mode keeps the line ends as they are in the file, so a changed line end also counts as
  // a difference.
  std::ifstream file(KORVANT_LIBRARY_TEXT, std::ios::binary);
  ASSERT_TRUE(file) << KORVANT_LIBRARY_TEXT;
  std::ostringstream text;
  text << file.rdbuf();
  EXPECT_EQ(BuiltinLibraryText(), text.str());
}

// The line is counted from 1 at the start of the library text, not from the start of the screen.
struct BrokenCase {
  std::string library;
  int line;
  const char* says;
};

class BrokenLibrary : public testing::TestWithParam<BrokenCase> {};

TEST_P(BrokenLibrary, ReportsTheLineAndReadsTheRest) {
  const auto& param = GetParam();
  // A good screen follows each broken text, to show that the parser finds its way back after the
  // error.
  const ScreenLibrary library =
      ParseScreenLibrary(param.library + "\nscreen OK\ntext 1 1 7 0 \"x\"\nend\n", "1.0");
  // Exactly one error: a mistake must not set off others. For "screen\nend", the `end` after the
  // nameless screen is not reported as well.
  ASSERT_EQ(library.errors.size(), 1u) << param.library;
  EXPECT_EQ(library.errors[0].rfind("line " + std::to_string(param.line) + ": ", 0), 0u)
      << library.errors[0];
  EXPECT_NE(library.errors[0].find(param.says), std::string::npos) << library.errors[0];
  const ScreenPicture* ok = FindScreen(library, "OK");
  ASSERT_NE(ok, nullptr);
  EXPECT_EQ(ok->cells[0][0].ch, U'x');
}

INSTANTIATE_TEST_SUITE_P(
    Table, BrokenLibrary,
    testing::Values(BrokenCase{Wrap("paint 1 1"), 2, "unknown command"},
                    BrokenCase{Wrap("fill 7"), 2, "takes 2 numbers"},
                    BrokenCase{Wrap("fill 16 0"), 2, "foreground colour '16'"},
                    BrokenCase{Wrap("fill 7 8"), 2, "background colour '8'"},
                    BrokenCase{Wrap("fill 7 x"), 2, "background colour 'x'"},
                    BrokenCase{Wrap("text 26 1 7 0 \"a\""), 2, "row '26'"},
                    BrokenCase{Wrap("text 1 0 7 0 \"a\""), 2, "column '0'"},
                    BrokenCase{Wrap("text 1 80 7 0 \"ab\""), 2, "past column 80"},
                    BrokenCase{Wrap("centre 1 7 0 \"" + std::string(81, 'a') + "\""), 2,
                               "past column 80"},
                    BrokenCase{Wrap("text 1 1 7 0 no quotes"), 2, "needs \"characters\""},
                    BrokenCase{Wrap("text 1 1 7 0 \"\xff\""), 2, "not UTF-8"},
                    BrokenCase{Wrap("colour 5 1 4 80 7 0"), 2, "upside down"},
                    BrokenCase{Wrap("box 1 1 1 80 7 0"), 2, "two rows and two columns"},
                    BrokenCase{Wrap("hline 3 9 9 7 0"), 2, "two columns"},
                    BrokenCase{Wrap("vline 3 9 9 7 0"), 2, "two rows"},
                    BrokenCase{"text 1 1 7 0 \"a\"", 1, "outside a screen"},
                    BrokenCase{"end", 1, "without a screen"},
                    BrokenCase{"screen\nend", 1, "one name"},
                    BrokenCase{"screen A\nscreen B\nend", 2, "A has no 'end'"},
                    BrokenCase{Wrap("") + "screen t\nend", 4, "defined twice"}));

TEST(ScreenLibrary, AMissingEndAtTheEndIsReported) {
  const ScreenLibrary library = ParseScreenLibrary("screen A\nfill 7 0\n", "1.0");
  // There is no line to blame for a missing `end`, so the error names the last line read, here 2.
  EXPECT_EQ(library.errors, std::vector<std::string>{"line 2: screen A has no 'end'"});
}

TEST(ScreenLibrary, CommentsBlankLinesAndCrLfAreRead) {
  const ScreenLibrary library =
      ParseScreenLibrary("# a comment\r\n\r\n  screen A\r\n  text 2 3 14 1 \"#\"\r\nend\r\n", "1");
  EXPECT_TRUE(library.errors.empty());
  ASSERT_NE(FindScreen(library, "a"), nullptr);
  // The grids count from 0, so row 2, column 3 is cells[1][2]. The `#` inside the quotes is text;
  // only the first line is a comment.
  EXPECT_EQ(FindScreen(library, "a")->cells[1][2], (Cell{U'#', 14, 1}));
}

TEST(ScreenLibrary, TextKeepsQuotesAndPutsInTheVersion) {
  // The text runs from the first quote to the last one on the line, so the inner quotes need no
  // escape.
  const ScreenLibrary library =
      ParseScreenLibrary(Wrap("text 1 1 7 0 \"say \"hi\"\"\ncentre 2 7 0 \"v{VERSION}\""), "12.3");
  ASSERT_TRUE(library.errors.empty());
  const ScreenPicture& picture = *FindScreen(library, "T");
  std::u32string row1, row2;
  for (const Cell& cell : picture.cells[0]) row1 += cell.ch;
  for (const Cell& cell : picture.cells[1]) row2 += cell.ch;
  EXPECT_EQ(row1.substr(0, 9), U"say \"hi\" ");
  // Centred before the change, the ten characters of `v{VERSION}` would have started at index 35;
  // the five of "v12.3" start at (80 - 5) / 2 = 37.
  EXPECT_EQ(row2.find(U"v12.3"), 37u);  // centred after the version went in: columns 38-42
}

// Each position gathers the directions of all the lines through it. At row 1, column 5 the box
// gives left and right and the vertical line adds down, which makes a T; in the middle of row 3
// all four directions meet.
TEST(ScreenLibrary, LinesJoinWhereTheyMeet) {
  const ScreenLibrary library =
      ParseScreenLibrary(Wrap("box 1 1 5 10 3 0\nhline 3 1 10 3 0\nvline 5 1 5 3 0"), "1");
  ASSERT_TRUE(library.errors.empty());
  const auto& lines = FindScreen(library, "T")->lines;
  auto at = [&](int row, int col) { return LineGlyph(lines[row - 1][col - 1], true); };
  EXPECT_EQ(at(1, 1), U'┌');
  EXPECT_EQ(at(1, 5), U'┬');
  EXPECT_EQ(at(1, 10), U'┐');
  EXPECT_EQ(at(3, 1), U'├');
  EXPECT_EQ(at(3, 5), U'┼');
  EXPECT_EQ(at(3, 10), U'┤');
  EXPECT_EQ(at(5, 5), U'┴');
  EXPECT_EQ(at(5, 10), U'┘');
  EXPECT_EQ(at(2, 1), U'│');
  EXPECT_EQ(at(1, 3), U'─');
  EXPECT_EQ(at(2, 2), U' ');
}

TEST(ScreenLibrary, TextOverALineReplacesIt) {
  const ScreenLibrary library =
      ParseScreenLibrary(Wrap("hline 1 1 20 3 0\ntext 1 5 14 0 \"Title\""), "1");
  const ScreenPicture& picture = *FindScreen(library, "T");
  // Text clears the directions under it, so no line is left at column 5, while column 4 just
  // before the title keeps its own.
  EXPECT_EQ(picture.lines[0][4], 0);
  EXPECT_EQ(picture.cells[0][4], (Cell{U'T', 14, 0}));
  EXPECT_NE(picture.lines[0][3], 0);
}

struct GlyphCase {
  std::uint8_t directions;
  char32_t unicode;
  char32_t ascii;
};

TEST(LineGlyph, DrawsEveryJoinInUnicodeAndAscii) {
  // A single direction draws as a full straight line, since there is no half line here. In ASCII
  // every corner and join becomes `+`.
  const GlyphCase cases[] = {
      {0, U' ', U' '},
      {kLineLeft | kLineRight, U'─', U'-'},
      {kLineRight, U'─', U'-'},
      {kLineUp | kLineDown, U'│', U'|'},
      {kLineDown, U'│', U'|'},
      {kLineDown | kLineRight, U'┌', U'+'},
      {kLineDown | kLineLeft, U'┐', U'+'},
      {kLineUp | kLineRight, U'└', U'+'},
      {kLineUp | kLineLeft, U'┘', U'+'},
      {kLineUp | kLineDown | kLineRight, U'├', U'+'},
      {kLineUp | kLineDown | kLineLeft, U'┤', U'+'},
      {kLineDown | kLineLeft | kLineRight, U'┬', U'+'},
      {kLineUp | kLineLeft | kLineRight, U'┴', U'+'},
      {kLineUp | kLineDown | kLineLeft | kLineRight, U'┼', U'+'},
  };
  for (const GlyphCase& c : cases) {
    // Without the cast the 8-bit value would be printed as a character, not as a number.
    EXPECT_EQ(LineGlyph(c.directions, true), c.unicode) << int(c.directions);
    EXPECT_EQ(LineGlyph(c.directions, false), c.ascii) << int(c.directions);
  }
}

TEST(AsciiFallback, KeepsAsciiAndReplacesLinesAndBlocks) {
  EXPECT_EQ(AsciiFallback(U'a'), U'a');
  EXPECT_EQ(AsciiFallback(U'─'), U'-');
  EXPECT_EQ(AsciiFallback(U'│'), U'|');
  EXPECT_EQ(AsciiFallback(U'┼'), U'+');
  // The double line falls back to `+` although it is horizontal; only the single one becomes `-`.
  // A letter outside ASCII, as in the last check, becomes `?`.
  EXPECT_EQ(AsciiFallback(U'═'), U'+');
  EXPECT_EQ(AsciiFallback(U'█'), U'#');
  EXPECT_EQ(AsciiFallback(U'é'), U'?');
}

}  // namespace
}  // namespace korvant::console
