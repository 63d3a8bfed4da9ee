/*
 * Builds the picker's text rows from fixed columns. The heading and the races go through the same
 * line builder with the same ID width, which keeps them aligned; the winner's column takes
 * whatever room the others leave.
 */
#include "picker/picker_lines.h"

#include <algorithm>
#include <cmath>

#include "rules/race_rules.h"
#include "store/race_listing.h"
#include "text/text_ops.h"

namespace korvant::picker {
namespace {

// The columns between the ID and the winner, each as wide as the longest
// value the race form holds ("damaged" the longest state).
constexpr int kDateWidth = 8;  // MM/DD/YY
constexpr int kTrackWidth = rules::kTrackLength;
constexpr int kNumberWidth = rules::kRaceNumberLength;
constexpr int kHorsesWidth = rules::kNumberLength;
constexpr int kStateWidth = 7;
// The 5 counts the blanks after date, track, number, horses and state. The blank after the ID is
// counted in WinnerWidth.
constexpr int kMiddleWidth =
    kDateWidth + kTrackWidth + kNumberWidth + kHorsesWidth + kStateWidth + 5;  // a blank after each

// The text cut or filled with blanks to `width`, on the left or the right.
std::string Column(const std::string& text, int width, bool right = false) {
  const auto size = static_cast<std::size_t>(width);
  // Text that is too long loses its end, even in a column set to the right. With width 3, "7" set
  // to the right becomes two blanks and "7".
  if (text.size() >= size) return text.substr(0, size);
  const std::string fill(size - text.size(), ' ');
  return right ? fill + text : text + fill;
}

int WinnerWidth(int idWidth) {
  // An ID width of 2 leaves 73 - kMiddleWidth, and each further digit takes one more. Stopping at
  // 0 matters because Column converts the width to an unsigned size, where a negative one would
  // turn into a huge fill.
  return std::max(0, kLineWidth - idWidth - 1 - kMiddleWidth);
}

std::string Line(int idWidth, const std::string& id, const std::string& date,
                 const std::string& track, const std::string& number, const std::string& horses,
                 const std::string& state, const std::string& winner) {
  return Column(id, idWidth, true) + ' ' + Column(date, kDateWidth) + ' ' +
         Column(track, kTrackWidth) + ' ' + Column(number, kNumberWidth) + ' ' +
         Column(horses, kHorsesWidth, true) + ' ' + Column(state, kStateWidth) + ' ' +
         Column(winner, WinnerWidth(idWidth));
}

}  // namespace

int IdWidth(const std::vector<store::RaceSummary>& races) {
  // Starts at the length of "ID". IDs 7 and 1204 give 4, so the 7 is set to the right under the
  // longer one.
  std::size_t width = 2;
  for (const store::RaceSummary& race : races)
    width = std::max(width, std::to_string(race.id).size());
  return static_cast<int>(width);
}

std::string HeadingLine(int idWidth) {
  return Line(idWidth, "ID", "Date", "Track", "No", "Hs", "State", "Winner");
}

std::string RaceLine(const store::RaceSummary& race, int idWidth) {
  const std::string id = std::to_string(race.id);
  const std::string state(store::StateWord(race));
  // Only the ID and the state are shown for a damaged race; its other fields are not read, and
  // their columns stay blank.
  if (race.damaged) return Line(idWidth, id, "", "", "", "", state, "");
  // Rounded to a whole number, so that no decimals are printed.
  const std::string horses = std::to_string(std::lround(race.horseCount));
  return Line(idWidth, id, race.date, race.track, race.raceNumber, horses, state,
              std::string(store::ListedResult(race)));
}

std::string NoMatchLine(const std::string& filter) {
  // Filled to the full line so that it covers the race drawn there before. The fixed words and
  // quotes take 31 characters, which leaves 45 for the filter before the end is cut.
  return Column("No track or horse name holds \"" + filter + "\"", kLineWidth);
}

std::string DamagedText(store::RaceId id) {
  return "Race " + std::to_string(id) + " is damaged: it cannot be opened and is left as it is";
}

std::string CountText(std::size_t shown, std::size_t total, bool filtered) {
  const std::string races = text::Counted(static_cast<long long>(total), "race");
  // The noun goes with the total, not with the number shown.
  return filtered ? std::to_string(shown) + " of " + races : races;
}

}  // namespace korvant::picker
