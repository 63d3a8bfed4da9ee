/*
 * Checks what ShowResults puts on the screen and the printer for a ranked card, and how its two
 * questions steer it. The fixture ranks the card in SetUp; Run then queues the answers and calls
 * ShowResults, which reads them. A yes to the first question prints the results and leads to the
 * second, which decides on the input data; any other first answer prints nothing and ends the
 * questions. Whole printouts are compared byte for byte with golden files.
 */
#include "program/results.h"

#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>

#include "console/headless.h"
#include "race/handicap.h"
#include "race/race_fixtures.h"

namespace korvant::race {
namespace {

// The blank at the end counts: 48 characters from column 15 put the answer in column 63. The
// second question has 51, so its answer stands in column 66.
constexpr const char* kFirstQuestion = "Want to print a hard copy of the results (y/n)? ";
constexpr const char* kSecondQuestion = "Want to print a hard copy of the input data (y/n)? ";

// Reads in binary mode so that line ends are compared exactly as printed. A file that can't be
// opened fails the test by name and yields an empty string, and the test goes on.
std::string Golden(const std::string& name) {
  std::ifstream in(std::string(KORVANT_GOLDEN_DIR) + "/" + name, std::ios::binary);
  EXPECT_TRUE(in) << "missing golden file " << name;
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

class ShowResultsTest : public ::testing::Test {
 protected:
  // Ranks the card once, before the test body. A test that changes the card afterwards would have
  // to rank it again, or Run would pass a result that no longer fits.
  void SetUp() override { result = RankHorses(card); }

  // Scripts the typed answers, each ended by Enter, and runs ShowResults.
  void Run(std::initializer_list<std::string> answers) {
    for (const std::string& answer : answers) {
      hc.keyboard.AddText(answer);
      hc.keyboard.AddNamed("Enter");
    }
    ShowResults(hc.console, card, result);
  }

  // Columns count from 1 and string positions from 0, hence the step back by one. The text runs to
  // the end of the row.
  std::string RowFrom(int row, int col) { return hc.screen.RowText(row).substr(col - 1); }

  console::HeadlessConsole hc;
  RaceCard card = fixtures::SantaAnitaRace();
  Handicap result;
};

TEST_F(ShowResultsTest, BothAnswersYesPrintsResultsAndInputData) {
  Run({"y", "y"});
  EXPECT_EQ(hc.printer.bytes, Golden("results_and_input_data.txt"));
}

TEST_F(ShowResultsTest, YesThenNoPrintsTheResultsAndTheFrame) {
  Run({"Y", "n"});
  EXPECT_EQ(hc.printer.bytes, Golden("results_only.txt"));
}

TEST_F(ShowResultsTest, ResultsArePrintedBeforeTheSecondQuestionIsAnswered) {
  size_t printedBeforeSecondAnswer = 0;
  int keysRead = 0;
  hc.keyboard.onRead = [&](const std::string&) {
    // The keys are y, Enter, y, Enter, so the third read is the start of the second answer. The
    // count is taken then, before that answer can print more.
    if (++keysRead == 3) printedBeforeSecondAnswer = hc.printer.lines.size();
  };
  Run({"y", "y"});
  EXPECT_EQ(printedBeforeSecondAnswer, 13u);  // title block, three horses, two empty lines
}

struct AnswerCase {
  std::string answer;
  bool yes;
};

class FirstAnswer : public ShowResultsTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(FirstAnswer, OnlyYOrLowerCaseYPrints) {
  // A second answer is queued whatever the first one is. After a no, its two keys, y and Enter,
  // must still be waiting.
  Run({GetParam().answer, "y"});
  if (GetParam().yes) {
    EXPECT_EQ(hc.printer.bytes, Golden("results_and_input_data.txt"));
    EXPECT_EQ(hc.keyboard.Pending(), 0u);
  } else {
    EXPECT_EQ(hc.printer.bytes, "");
    EXPECT_EQ(hc.keyboard.Pending(), 2u);  // the second question was never asked
    EXPECT_EQ(hc.screen.Text().find("input data"), std::string::npos);
  }
}

INSTANTIATE_TEST_SUITE_P(Table, FirstAnswer,
                         ::testing::Values(AnswerCase{"y", true}, AnswerCase{"Y", true},
                                           // Blanks around the letter are ignored.
                                           AnswerCase{"  y ", true}, AnswerCase{"yes", false},
                                           AnswerCase{"Yes", false}, AnswerCase{"n", false},
                                           AnswerCase{"N", false}, AnswerCase{"", false},
                                           AnswerCase{"   ", false}, AnswerCase{"yy", false},
                                           AnswerCase{"y y", false}));

class SecondAnswer : public ShowResultsTest, public ::testing::WithParamInterface<AnswerCase> {};

TEST_P(SecondAnswer, OnlyYOrLowerCaseYPrintsTheInputData) {
  // The first answer is a plain yes in each case, so the results are always printed and only the
  // input data depends on the parameter.
  Run({"y", GetParam().answer});
  EXPECT_EQ(hc.printer.bytes,
            Golden(GetParam().yes ? "results_and_input_data.txt" : "results_only.txt"));
}

INSTANTIATE_TEST_SUITE_P(Table, SecondAnswer,
                         ::testing::Values(AnswerCase{"y", true}, AnswerCase{"Y", true},
                                           AnswerCase{" Y", true}, AnswerCase{"yes", false},
                                           AnswerCase{"N", false}, AnswerCase{"", false}));

TEST_F(ShowResultsTest, RankingStandsFromRow6InLightGreenWithColumns1To25Blanked) {
  for (int row = 6; row <= 9; ++row) {
    // Fills the rows with x in other colours, so that each cell ShowResults writes can be told
    // from those it leaves alone.
    for (int col = 1; col <= 80; ++col) hc.screen.PutCell(row, col, U'x', 7, 1);
  }
  Run({"n"});
  // 25 blanks, 5 for the score, 8 blanks and a name of 17 letters and blanks make 55 columns; the
  // other 25 keep their x.
  EXPECT_EQ(RowFrom(6, 1),
            std::string(25, ' ') + "100.0        Golden Harbor Kid" + std::string(25, 'x'));
  EXPECT_EQ(RowFrom(7, 26).substr(0, 30), " 99.0        Misty River Queen");
  EXPECT_EQ(RowFrom(8, 26).substr(0, 30), " 47.6        Thunder Road Lady");
  EXPECT_EQ(RowFrom(9, 1), std::string(80, 'x'));  // the empty row is not shown
  // The blanks are painted too, so the colour runs unbroken from column 1 to the end of the name.
  for (int col = 1; col <= 55; ++col) {
    EXPECT_EQ(hc.screen.At(6, col).fg, 10) << "column " << col;
    EXPECT_EQ(hc.screen.At(6, col).bg, 0) << "column " << col;
  }
  EXPECT_EQ(hc.screen.At(6, 56).fg, 7);
}

TEST_F(ShowResultsTest, FirstQuestionAtRow20Column15InLightGreenWithTheAnswerEchoed) {
  Run({"n"});
  // From column 15 a row has 66 columns: 48 of question, one of answer and 17 blanks.
  EXPECT_EQ(RowFrom(20, 15), kFirstQuestion + std::string("n") + std::string(17, ' '));
  EXPECT_EQ(hc.screen.RowText(20).substr(0, 14), std::string(14, ' '));
  EXPECT_EQ(hc.screen.At(20, 15).fg, 10);
  EXPECT_EQ(hc.screen.At(20, 63).fg, 10);  // the echoed answer
}

TEST_F(ShowResultsTest, SecondQuestionInYellowCoversTheFirst) {
  Run({"y", "N"});
  // The longer question runs to column 65 and so writes over the first answer in column 63. With
  // its own answer and 14 blanks it again fills 66 columns.
  EXPECT_EQ(RowFrom(20, 15), kSecondQuestion + std::string("N") + std::string(14, ' '));
  EXPECT_EQ(hc.screen.At(20, 15).fg, 14);
  EXPECT_EQ(hc.screen.At(20, 15).bg, 0);
  EXPECT_EQ(hc.screen.At(20, 66).fg, 14);
  EXPECT_EQ(hc.screen.Border(), 0);
}

TEST_F(ShowResultsTest, BackspaceCorrectsTheAnswerBeforeEnter) {
  // These keys come before the ones Run adds, so the first answer is typed as n, Backspace, y. If
  // the n stayed, the answer would be "ny", which is not a yes, and nothing would be printed.
  hc.keyboard.AddText("n");
  hc.keyboard.AddNamed("Backspace");
  Run({"y", "n"});
  EXPECT_EQ(hc.printer.bytes, Golden("results_only.txt"));
}

TEST(ShowResults, NoHorsesShownStillPrintsTitleFramesAndHeadings) {
  // Neither a zero nor a negative count may show a horse. The card still has a name and ratings in
  // row 1, so a row shown by mistake would be found by its name.
  for (float typed : {0.0f, -2.0f}) {
    console::HeadlessConsole hc;
    RaceCard card = fixtures::CardWithRatings({{3, 3, 3, 3, 3, 3, 3, 3}});
    card.HorseCount = typed;
    card.HorseNames[1] = "Nobody Shown";
    const Handicap result = RankHorses(card);
    // The \r in the text acts as Enter, so this one string answers both questions.
    hc.keyboard.AddText("y\ry\r");
    ShowResults(hc.console, card, result);
    EXPECT_EQ(hc.screen.Text().find("Nobody Shown"), std::string::npos);
    EXPECT_EQ(hc.screen.RowText(6), std::string(80, ' '));
    // Eight title lines, two empty ones, four from the headings to the empty line at index 13, and
    // two from the row of stars on: 16. Each horse shown would add one line to both copies.
    ASSERT_EQ(hc.printer.lines.size(), 8u + 2 + 4 + 2) << "typed " << typed;
    EXPECT_EQ(hc.printer.lines[10], "     Strch   Last           Money  Last   Exprt");
    EXPECT_EQ(hc.printer.lines[13], "");
    EXPECT_EQ(hc.printer.lines[14], "     " + std::string(74, '*'));
    EXPECT_EQ(hc.printer.bytes.find("Nobody Shown"), std::string::npos);
  }
}

}  // namespace
}  // namespace korvant::race
