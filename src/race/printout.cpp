/*
 * Builds the text lines of the results and of the input data; it prints nothing itself. Each score
 * passes through DisplayValue and then the ranking picture, and ShownScore takes its text from the
 * same RankingText that ResultLines uses, so both show the same digits. Horses are looked up by
 * row in the card and in the Handicap, which must come from the same race.
 */
#include "race/printout.h"

#include <cmath>

#include "race/print_using.h"

namespace korvant::race {
namespace {

constexpr std::string_view kRankingPicture = "###.#        &";
// Eight number fields and one text field, matching the nine values InputDataLine passes in this
// order. With no decimals in the picture, a rating of 7.5 is shown as 8.
constexpr std::string_view kInputPicture =
    "##      ##      ##     ##     ##     ##     ##    ##   &";
constexpr std::string_view kHeading1 = "Strch   Last           Money  Last   Exprt";
constexpr std::string_view kHeading2 = "Drive  3 Races  Class   Won   Raced  Selec  Jockey  Age";

// A printed line starts at column 1: text from column c has c - 1 blanks first.
std::string FromColumn(int column, std::string_view text) {
  // The column must be at least 1, since the difference becomes an unsigned count.
  return std::string(static_cast<size_t>(column - 1), ' ') + std::string(text);
}

std::string FrameLine() {
  return FromColumn(6, std::string(74, '*'));
}

std::string InputDataLine(const RaceCard& card, const Handicap& result, int row) {
  // The ratings as typed; result.Ratings holds each factor's shares instead.
  const auto& raw = result.RawRatings[row];
  return FromColumn(8, PrintUsing(kInputPicture, {raw[1], raw[2], raw[3], raw[4], raw[5], raw[6],
                                                  raw[7], raw[8], card.HorseNames[row]}));
}

}  // namespace

float DisplayValue(float score) {
  // For 45.649: 4564.9 + 0.5 is 4565.4, the floor is 4565, and the result 45.65 is what the
  // picture then rounds up. Rounding to one decimal in a single step would give 45.6.
  return static_cast<float>(std::floor(double{score} * 100 + 0.5) / 100);
}

int ShownCount(const Handicap& result) {
  return result.PositionCount;
}

std::string RankingText(float score, std::string_view name) {
  return PrintUsing(kRankingPicture, {DisplayValue(score), name});
}

std::string ShownScore(float score) {
  // With an empty name the picture still leaves its eight blanks behind the score, so both ends
  // are trimmed.
  const std::string text = RankingText(score, "");
  const auto first = text.find_first_not_of(" %");
  const auto last = text.find_last_not_of(' ');
  return first == std::string::npos ? "" : text.substr(first, last - first + 1);
}

std::vector<std::string> ResultLines(const RaceCard& card, const Handicap& result) {
  std::vector<std::string> lines{FrameLine(),
                                 "",
                                 FromColumn(25, "Results from K O R V A N T"),
                                 "",
                                 FromColumn(25, "Race Track:     " + card.TrackName),
                                 FromColumn(25, "Race Number:    " + card.RaceNumber),
                                 FromColumn(25, "Date:           " + card.RaceDate),
                                 ""};
  for (int k = 1; k <= ShownCount(result); ++k) {
    // k is a position and Ranking turns it into a horse row; scores and names are indexed by row,
    // not by position.
    const int row = result.Ranking[k];
    lines.push_back(FromColumn(26, RankingText(result.Scores[row], card.HorseNames[row])));
  }
  lines.insert(lines.end(), 2, "");
  return lines;
}

std::vector<std::string> InputDataLines(const RaceCard& card, const Handicap& result) {
  std::vector<std::string> lines{FromColumn(6, kHeading1), FromColumn(6, kHeading2), ""};
  // In row order and up to HorseCount, so horses left out of the ranking are listed here too.
  for (int row = 1; row <= result.HorseCount; ++row) {
    lines.push_back(InputDataLine(card, result, row));
  }
  lines.emplace_back();
  return lines;
}

std::vector<std::string> ClosingLines() {
  return {FrameLine(), ""};
}

}  // namespace korvant::race
