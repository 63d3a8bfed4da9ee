// The built-in screens: the cells the program writes stay blank, the
// labels stand where the program's fields and rows are, and the pictures
// look as their golden files show.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <vector>

#include "console/driver/painted_screen.h"

namespace korvant::console {
namespace {

struct Span {
  int row, left, right;
};

// Every cell the race form's fields take: the header on row 4, then per horse
// row the name and the eight ratings.
std::vector<Span> RaceFormFields() {
  std::vector<Span> spans = {{4, 8, 15}, {4, 30, 49}, {4, 60, 61}, {4, 77, 78}};
  for (int row = 9; row <= 21; ++row) {
    spans.push_back({row, 5, 21});
    for (int col : {25, 33, 41, 48, 55, 62, 69, 76}) spans.push_back({row, col, col + 1});
  }
  return spans;
}

std::vector<Span> WholeRows(int first, int last) {
  std::vector<Span> spans;
  for (int row = first; row <= last; ++row) spans.push_back({row, 1, kCols});
  return spans;
}

std::vector<Span> Joined(std::vector<Span> a, const std::vector<Span>& b) {
  a.insert(a.end(), b.begin(), b.end());
  return a;
}

// Rows 6 to 18: blanks in 1-25, the score in 26-30, blanks, the name from 39
// (17 characters at most).
std::vector<Span> RankingRows() {
  std::vector<Span> spans;
  for (int row = 6; row <= 18; ++row) spans.push_back({row, 1, 55});
  return spans;
}

// The race picker: the text to find and the count on row 2, the heading on
// row 4 and the races on rows 6 to 21, inside the frame.
std::vector<Span> PickerRows() {
  std::vector<Span> spans = {{2, 9, 78}, {4, 2, 79}};
  for (int row = 6; row <= 21; ++row) spans.push_back({row, 2, 79});
  return spans;
}

struct FreeCase {
  const char* screen;
  std::vector<Span> free;
};

class FreeCells : public testing::TestWithParam<std::tuple<FreeCase, bool>> {};

TEST_P(FreeCells, ThePictureIsBlankWhereTheProgramWrites) {
  const auto& [param, unicode] = GetParam();
  const Screen screen = PaintedScreen(param.screen, unicode);
  ASSERT_NE(screen.At(1, 1).ch, U' ') << "screen not painted";
  for (const Span& span : param.free) {
    for (int col = span.left; col <= span.right; ++col) {
      EXPECT_EQ(screen.At(span.row, col).ch, U' ')
          << param.screen << " row " << span.row << " column " << col;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(
    Screens, FreeCells,
    testing::Combine(testing::Values(FreeCase{"LOGO3", WholeRows(25, 25)},
                                     FreeCase{"KRVT3", Joined(RaceFormFields(), WholeRows(25, 25))},
                                     FreeCase{"RESULTS",
                                              Joined(RankingRows(),
                                                     Joined(WholeRows(20, 22), WholeRows(25, 25)))},
                                     FreeCase{"RACES", Joined(PickerRows(), WholeRows(25, 25))}),
                     testing::Bool()),
    [](const auto& info) {
      return std::string(std::get<0>(info.param).screen) +
             (std::get<1>(info.param) ? "_Unicode" : "_Ascii");
    });

TEST(Screens, AllAreDrawnOnBlack) {
  for (const char* name : {"LOGO3", "KRVT3", "RESULTS", "RACES"}) {
    const Screen screen = PaintedScreen(name, true);
    for (int row = 1; row <= kRows; ++row) {
      for (int col = 1; col <= kCols; ++col) ASSERT_EQ(screen.At(row, col).bg, 0) << name;
    }
  }
}

std::string Cells(const Screen& screen, int row, int col, int length) {
  return screen.RowText(row).substr(col - 1, length);
}

TEST(Screens, LogoShowsTheVersion) {
  const Screen screen = PaintedScreen("LOGO3", true);
  EXPECT_NE(screen.Text().find("Version " KORVANT_VERSION), std::string::npos);
}

TEST(Screens, RaceEntryLabelsTheHeaderFieldsToTheirLeft) {
  const Screen screen = PaintedScreen("KRVT3", false);
  EXPECT_EQ(Cells(screen, 4, 2, 6), "Date: ");
  EXPECT_EQ(Cells(screen, 4, 23, 7), "Track: ");
  EXPECT_EQ(Cells(screen, 4, 51, 9), "Race No: ");
  EXPECT_EQ(Cells(screen, 4, 69, 8), "Horses: ");
}

TEST(Screens, RaceEntryHeadsEveryFactorColumnAndNumbersTheHorses) {
  const Screen screen = PaintedScreen("KRVT3", false);
  // The heading's last row is row 8, over the factor's two columns.
  const struct {
    int col;
    const char* top;
    const char* bottom;
  } headings[] = {{24, "Strch", "Drive"},   {32, "Last ", "3 Rcs"}, {40, "     ", "Class"},
                  {47, "Money", " Won "},   {54, "Last ", "Raced"}, {61, "Exprt", "Selec"},
                  {67, "      ", "Jockey"}, {76, "   ", "Age"}};
  for (const auto& h : headings) {
    EXPECT_EQ(Cells(screen, 7, h.col, std::string(h.top).size()), h.top) << h.col;
    EXPECT_EQ(Cells(screen, 8, h.col, std::string(h.bottom).size()), h.bottom) << h.col;
  }
  EXPECT_EQ(Cells(screen, 8, 5, 10), "Horse name");
  for (int horse = 1; horse <= 13; ++horse) {
    const std::string number = (horse < 10 ? " " : "") + std::to_string(horse);
    EXPECT_EQ(Cells(screen, 8 + horse, 2, 3), number + " ") << horse;
  }
}

TEST(Screens, ResultsHeadTheScoreAndNameColumns) {
  const Screen screen = PaintedScreen("RESULTS", false);
  EXPECT_EQ(Cells(screen, 4, 26, 5), "Score");
  EXPECT_EQ(Cells(screen, 4, 39, 5), "Horse");
  EXPECT_EQ(Cells(screen, 5, 26, 5), "-----");
}

TEST(Screens, AsciiFallbackHasNoOtherCharacters) {
  for (const char* name : {"LOGO3", "KRVT3", "RESULTS", "RACES"}) {
    const Screen screen = PaintedScreen(name, false);
    for (int row = 1; row <= kRows; ++row) {
      for (int col = 1; col <= kCols; ++col) {
        ASSERT_LT(screen.At(row, col).ch, 0x80u) << name << " " << row << "," << col;
      }
    }
  }
  const Screen screen = PaintedScreen("KRVT3", false);
  EXPECT_EQ(Cells(screen, 1, 1, 3), "+--");
  EXPECT_EQ(screen.At(2, 1).ch, U'|');
  EXPECT_EQ(screen.At(5, 23).ch, U'+');
}

// The logo's version row changes with every release; golden files hold it as
// "<version>".
std::string WithoutVersion(std::string text) {
  const size_t at = text.find("Version ");
  if (at == std::string::npos) return text;
  const size_t start = text.rfind('\n', at) + 1;  // npos + 1 is 0 on the first row
  const size_t end = text.find('\n', at);
  return text.replace(start, end - start, "<version>");
}

std::string GoldenText(const std::string& file) {
  std::ifstream in(std::string(KORVANT_GOLDEN_DIR) + "/" + file);
  std::ostringstream text;
  text << in.rdbuf();
  return text.str();
}

class Golden : public testing::TestWithParam<std::tuple<const char*, bool>> {};

// A screen that changes on purpose gets a new golden file from screen_dump.
TEST_P(Golden, ScreenLooksAsItsGoldenFile) {
  const auto& [name, unicode] = GetParam();
  const std::string file = std::string(name) + (unicode ? ".txt" : ".ascii.txt");
  const std::string golden = GoldenText(file);
  ASSERT_FALSE(golden.empty()) << file;
  EXPECT_EQ(WithoutVersion(PaintedScreen(name, unicode).Text() + "\n"), golden) << file;
}

INSTANTIATE_TEST_SUITE_P(Screens, Golden,
                         testing::Combine(testing::Values("LOGO3", "KRVT3", "RESULTS", "RACES"),
                                          testing::Bool()),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param)) +
                                  (std::get<1>(info.param) ? "_Unicode" : "_Ascii");
                         });

}  // namespace
}  // namespace korvant::console
