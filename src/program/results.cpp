/*
 * Shows the ranking, then prints what two yes or no questions ask for. Anything but a yes to the
 * first ends it with nothing printed; after a yes, the closing lines follow whatever the second
 * answer is. Colours carry over, so the first question appears in the ranking's light green and
 * the second in yellow.
 */
#include "program/results.h"

#include <string>
#include <vector>

#include "console/line_input.h"
#include "race/printout.h"

namespace korvant::race {
namespace {

constexpr int kLightGreen = 10;
constexpr int kYellow = 14;
constexpr int kBlack = 0;
constexpr int kFirstRankingRow = 6;
constexpr int kRankingColumn = 26;
constexpr int kQuestionRow = 20;
constexpr int kQuestionColumn = 15;

void ShowRanking(console::Screen& screen, const RaceCard& card, const Handicap& result) {
  screen.SetColor(kLightGreen, kBlack, kBlack);
  screen.Locate(kFirstRankingRow, 1);
  for (int k = 1; k <= ShownCount(result); ++k) {
    // Ranking holds card rows in order of place: if Ranking[1] is 4, the first line shows the
    // score and name of row 4.
    const int row = result.Ranking[k];
    screen.MoveToColumn(kRankingColumn);
    screen.PrintLine(RankingText(result.Scores[row], card.HorseNames[row]));
  }
}

// Asks in the current colours and reads the answer as a typed line.
bool AskYesNo(console::Console& console, std::string_view question) {
  // Both questions start at this spot; the second is three characters longer, so it covers the
  // first.
  console.screen.Locate(kQuestionRow, kQuestionColumn);
  console.screen.Print(std::string(question) + "? ");
  return IsYes(console::ReadLine(console.screen, console.keyboard));
}

void Print(console::Printer& printer, const std::vector<std::string>& lines) {
  for (const std::string& line : lines) printer.PrintLine(line);
}

}  // namespace

bool IsYes(std::string_view answer) {
  const size_t first = answer.find_first_not_of(' ');
  if (first == std::string_view::npos) return false;
  // For "  y " the first and last non-blank are both at index 2, so the length is 1 and the letter
  // is "y"; a full "yes" stays whole and does not match.
  const std::string_view letter = answer.substr(first, answer.find_last_not_of(' ') - first + 1);
  return letter == "Y" || letter == "y";
}

void ShowResults(console::Console& console, const RaceCard& card, const Handicap& result) {
  ShowRanking(console.screen, card, result);
  if (!AskYesNo(console, "Want to print a hard copy of the results (y/n)")) return;
  Print(console.printer, ResultLines(card, result));
  console.screen.SetColor(kYellow, kBlack, kBlack);
  if (AskYesNo(console, "Want to print a hard copy of the input data (y/n)")) {
    Print(console.printer, InputDataLines(card, result));
  }
  Print(console.printer, ClosingLines());
}

}  // namespace korvant::race
