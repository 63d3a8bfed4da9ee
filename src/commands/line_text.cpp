// The line as text to read, within 80 columns.

#include <algorithm>
#include <cmath>
#include <vector>

#include "commands/line_output.h"
#include "line/tote_ladder.h"
#include "race/printout.h"
#include "rules/date_check.h"
#include "rules/race_rules.h"
#include "text/printed.h"

namespace korvant::commands {
namespace {

using text::Printed;

// Odds typed longer than the column are shown as their value.
constexpr std::size_t kOddsWidth = 5;

// One decimal and no percent sign: 0.1234 gives "12.3".
std::string Percent(double chance) {
  return Printed("%.1f", chance * 100);
}

std::string Decimal(double value) {
  if (value < 10) return Printed("%.2f", value);
  if (value < 100) return Printed("%.1f", value);
  return Printed("%.0f", value);
}

std::string ReturnText(double expected) {
  const double percent = expected * 100;
  return Printed(std::fabs(percent) < 100 ? "%+.1f" : "%+.0f", percent);
}

std::string StakeText(const LineReport& report, std::size_t horse) {
  if (!report.priced.line.staked) return "";
  // Picks the stake by its position among the fields: a change to the order in LineFields must be
  // carried over to this index.
  const double stake = LineFields(report.priced, horse, report.unit)[6].value.value_or(0);
  if (report.unit.bankroll) return Printed("$%.0f", stake);
  return stake == 0 ? "0" : Printed("%.1f%%", stake * 100);
}

// As typed where the column holds it, else as a decimal.
std::string OddsText(const std::optional<double>& odds, const std::string& typed) {
  if (!odds) return "";
  // "5-2" is kept as typed; "100-30" has six characters, so its value is shown instead, as "3.33".
  if (!typed.empty() && typed.size() <= kOddsWidth) return typed;
  const std::string value = Decimal(*odds);
  return value.size() <= kOddsWidth ? value : Printed("%.0f", *odds);
}

std::string Heading(const LineReport& report) {
  const race::RaceCard& card = report.card;
  std::string date = card.RaceDate == rules::kEmptyDate ? "" : card.RaceDate;
  return "Race " + std::to_string(report.id) + ": " + date + " " + card.TrackName + ", race " +
         card.RaceNumber + "\n";
}

std::string ModelLine(const LineReport& report) {
  const LineModel& model = report.model;
  // The fitted case is tested first, then the weights are compared by value: weights given by hand
  // that equal the fixed ones are called fixed.
  std::string line = model.fittedWeights ? "Fitted weights, used directly"
                     : report.model.rankWeights == race::kFixedWeights ? "Fixed weights"
                                                                       : "Given weights";
  if (model.scale) line += Printed(", scale %.4g", *model.scale);
  line += model.fittedOn > 0 ? " fitted on " + std::to_string(model.fittedOn) + " races"
                             : std::string(" given");
  line += Printed("\nStakes: %.4g of full Kelly", report.kelly);
  line += report.unit.bankroll ? Printed(", in dollars of a $%.2f bankroll", *report.unit.bankroll)
                               : std::string(", in percent of the bankroll");
  return line + "\n";
}

// The widths here must match those in HorseLine. With the combined column a row takes 77 columns,
// and the overlay mark " *" brings it to 79, so no column can grow by more than one.
std::string Header(bool combined) {
  return Printed("%3s %-17s %5s %5s%s %5s %5s %5s %5s %5s %7s\n", "Row", "Horse", "Score", "Model",
                 combined ? " Comb." : "", "Fair", "Price", "Odds", "Publc", "Retrn", "Stake");
}

// A line without the blanks its empty last columns leave.
std::string Trimmed(std::string line) {
  while (!line.empty() && line.back() == ' ') line.pop_back();
  return line + "\n";
}

// k is a position in priced.rows, and interestOf leads from it to the betting interest. Horses of
// one entry therefore show the same chances, odds and return, but each its own name and score.
std::string HorseLine(const LineReport& report, std::size_t k) {
  const PricedRace& priced = report.priced;
  const int row = priced.rows[k];
  const line::InterestLine& interest =
      priced.line.interests[static_cast<std::size_t>(priced.interestOf[k])];
  // The first interest decides for the whole table, as it does for the heading, so the columns
  // stay in line. The chance is then read unchecked: either every interest has a combined chance
  // or none has.
  const std::string combined = priced.line.interests.front().combined
                                   ? " " + Printed("%5s", Percent(*interest.combined).c_str())
                                   : std::string();
  // The c_str() pointers into temporary strings hold until this full expression ends; Printed has
  // to finish with them inside it.
  return Trimmed(Printed(
      "%3d %-17s %5s %5s%s %5s %5s %5s %5s %5s %7s%s", row,
      report.card.HorseNames[static_cast<std::size_t>(row)].c_str(),
      race::ShownScore(report.ranked.Scores[static_cast<std::size_t>(row)]).c_str(),
      Percent(interest.model).c_str(), combined.c_str(), Decimal(interest.fairOdds).c_str(),
      line::NearestTotePrice(interest.fairOdds).Text().c_str(),
      OddsText(interest.odds, priced.oddsText[static_cast<std::size_t>(priced.interestOf[k])])
          .c_str(),
      interest.publicChance ? Percent(*interest.publicChance).c_str() : "",
      interest.expectedReturn ? ReturnText(*interest.expectedReturn).c_str() : "",
      StakeText(report, k).c_str(), interest.overlay ? " *" : ""));
}

// Each entry's rows: their figures are the entry's, one betting interest.
std::string EntryNotes(const PricedRace& priced) {
  std::string notes;
  for (std::size_t e = 0; e < priced.line.interests.size(); ++e) {
    std::vector<int> rows;
    for (std::size_t k = 0; k < priced.rows.size(); ++k)
      if (priced.interestOf[k] == static_cast<int>(e)) rows.push_back(priced.rows[k]);
    // An interest with a single horse is no entry and needs no note.
    if (rows.size() < 2) continue;
    // priced.rows need not be in form order, so the rows are sorted before they are named.
    std::sort(rows.begin(), rows.end());
    std::string named;
    // Rows 1, 4 and 7 are joined as "1, 4 and 7", two rows as "1 and 4".
    for (std::size_t k = 0; k < rows.size(); ++k)
      named += (k == 0 ? "" : k + 1 == rows.size() ? " and " : ", ") + std::to_string(rows[k]);
    notes += "Note: rows " + named + " run as one entry; their figures are the entry's\n";
  }
  return notes;
}

// Rows are joined in finishing order, so "2-5" and "5-2" are different exactas.
std::string ExoticsText(const LineReport& report, int places, const char* title) {
  std::string text = std::string("\n") + title + "\n";
  for (const Exotic& exotic : Exotics(report.priced, places)) {
    std::string rows;
    for (const int row : exotic.firstRows) rows += (rows.empty() ? "" : "-") + std::to_string(row);
    text += Printed("  %-9s %6s%%  $%.2f\n", rows.c_str(), Percent(exotic.chance).c_str(),
                    exotic.fairPayoff);
  }
  return text;
}

}  // namespace

std::string LineText(const LineReport& report) {
  std::string text = Heading(report) + ModelLine(report);
  for (const std::string& warning : report.priced.warnings) text += "Note: " + warning + "\n";
  text += EntryNotes(report.priced);
  // Takes the first interest without a check, so the race must have at least one running horse
  // priced.
  text += "\n" + Header(report.priced.line.interests.front().combined.has_value());
  for (std::size_t k = 0; k < report.priced.rows.size(); ++k) text += HorseLine(report, k);
  text += "Chances in percent; fair odds to 1 and the nearest tote price; * an overlay.\n";
  if (report.exotics) {
    text += ExoticsText(report, 2, "Exactas (rows, chance, fair $2 payoff):");
    text += ExoticsText(report, 3, "Trifectas (rows, chance, fair $2 payoff):");
    text += std::string("Note: ") + kExoticsNote + ".\n";
  }
  return text;
}

}  // namespace korvant::commands
