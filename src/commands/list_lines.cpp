#include "commands/list_lines.h"

#include <algorithm>
#include <array>
#include <charconv>
#include <cmath>
#include <iterator>
#include <string_view>

#include "card/formula_guard.h"
#include "race/printout.h"
#include "rules/payoff.h"
#include "store/race_listing.h"

namespace korvant::commands {
namespace {

// What gives way in 79 columns: the table leaves out the save time and the
// runner-up's score (the TSV has both) and cuts the track and the names.
constexpr std::size_t kIdWidth = 6;  // IDs up to 999,999 keep the columns in line
constexpr std::size_t kTrackWidth = 11;
constexpr std::size_t kNameWidth = 14;

std::string HorsesText(float count) {
  return std::to_string(static_cast<long>(std::lround(count)));
}

std::string ScoreText(const std::optional<float>& score) {
  return score ? race::ShownScore(*score) : std::string();
}

std::string PayoffText(const std::optional<double>& payoff) {
  if (!payoff) return {};
  return rules::PayoffText(*payoff, rules::PayoffForm::kWithCents).value_or("");
}

// The winner, or for a ranked race that has none yet, that its result is due.
std::string_view ResultText(const store::RaceSummary& race) {
  return store::ListedResult(race).substr(0, kNameWidth);
}

struct TableColumns {
  std::string_view id, date, track, number, horses, state, best, result, payoff;
};

// The columns in their widths (a longer text takes more), one blank
// between, trailing blanks dropped: printf's "%6s %-8s ..." written out by
// hand at the end of text, as a list of 100,000 races spends its time here.
void AppendColumns(std::string& text, const TableColumns& c) {
  const struct {
    std::string_view text;
    std::size_t width;
    bool right;
  } cells[] = {{c.id, kIdWidth, true},
               {c.date, 8, false},
               {c.track, kTrackWidth, false},
               {c.number, 2, false},
               {c.horses, 2, true},
               {c.state, 6, false},
               {c.best, kNameWidth, false},
               {c.result, kNameWidth, false},
               {c.payoff, 8, true}};
  std::size_t size = std::size(cells) - 1;
  for (const auto& cell : cells) size += std::max(cell.width, cell.text.size());
  const std::size_t start = text.size();
  text.append(size, ' ');
  std::size_t at = start;
  for (const auto& cell : cells) {
    const std::size_t blanks = cell.width > cell.text.size() ? cell.width - cell.text.size() : 0;
    cell.text.copy(text.data() + at + (cell.right ? blanks : 0), cell.text.size());
    at += cell.text.size() + blanks + 1;
  }
  const std::size_t last = text.find_last_not_of(' ');
  text.resize(last == std::string::npos || last < start ? start : last + 1);
}

// A race's ID as text, without an allocation.
class IdText {
 public:
  explicit IdText(store::RaceId id) {
    const auto result = std::to_chars(text_.data(), text_.data() + text_.size(), id);
    size_ = static_cast<std::size_t>(result.ptr - text_.data());
  }
  std::string_view View() const { return {text_.data(), size_}; }

 private:
  std::array<char, 24> text_{};  // any 64-bit number
  std::size_t size_ = 0;
};

}  // namespace

std::string TableHeading() {
  std::string heading;
  AppendColumns(heading,
                {"ID", "Date", "Track", "No", "Hs", "State", "Best horse", "Winner", "Payoff"});
  return heading;
}

void AppendTableLine(std::string& text, const store::RaceSummary& race) {
  const IdText id(race.id);
  if (race.damaged) {
    TableColumns damaged;
    damaged.id = id.View();
    damaged.state = store::StateWord(race);
    return AppendColumns(text, damaged);
  }
  const std::string horses = HorsesText(race.horseCount), payoff = PayoffText(race.winPayoff);
  const auto cut = [](std::string_view text, std::size_t width) { return text.substr(0, width); };
  AppendColumns(
      text, {id.View(), race.date, cut(race.track, kTrackWidth), race.raceNumber, horses,
             store::StateWord(race), cut(race.bestHorse, kNameWidth), ResultText(race), payoff});
}

std::string TableLine(const store::RaceSummary& race) {
  std::string line;
  AppendTableLine(line, race);
  return line;
}

std::string TsvLine(const store::RaceSummary& race) {
  const std::string id = std::to_string(race.id);
  if (race.damaged) return id + "\t\t\t\t\t\t" + std::string(store::StateWord(race)) + "\t\t\t\t";
  // Texts go to spreadsheets as the cells of a card do: never as formulas.
  return id + '\t' + race.lastSaved + '\t' + race.date + '\t' + card::GuardFormula(race.track) +
         '\t' + card::GuardFormula(race.raceNumber) + '\t' + HorsesText(race.horseCount) + '\t' +
         std::string(store::StateWord(race)) + '\t' + card::GuardFormula(race.bestHorse) + '\t' +
         ScoreText(race.runnerUpScore) + '\t' + card::GuardFormula(race.winner.value_or("")) +
         '\t' + PayoffText(race.winPayoff);
}

}  // namespace korvant::commands
