#pragma once
// A ranked race priced by the model: each running horse's betting interest
// and the race's line, ready for the line's and the ranking's outputs.

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "commands/line_model.h"
#include "line/race_line.h"
#include "race/race_card.h"
#include "race/race_run.h"

namespace korvant::commands {

struct PricedRace {
  std::vector<int> rows;        // the running horses, in the ranking's order
  std::vector<int> interestOf;  // each one's betting interest, numbered in the order of rows
  line::RaceLine line;
  std::vector<std::string> oddsText;  // each interest's odds as typed; empty without
  std::vector<std::string> warnings;  // why no stakes, or why they may be too high
  std::optional<double> scale;        // the model's, beside the figures
  std::optional<line::PublicBlend> blend;
};

// The line of the race ranked as `ranked`; refused (why, in words) when a
// figure cannot be written, as when a horse's chance comes out as 0.
std::variant<PricedRace, std::string> PriceRankedRace(const race::RaceCard& card,
                                                      const race::RaceRun& run,
                                                      const race::Handicap& ranked,
                                                      const LineModel& model, double kelly);

// The first of an interest's horses in the ranking's order, where its stake
// is shown (its other horses show 0).
bool StakeShownAt(const PricedRace& race, std::size_t horse);

// An exacta or a trifecta by Harville's formulas from the interests' q.
struct Exotic {
  std::vector<int> firstRows;  // each interest's first row, in finishing order
  double chance = 0;
  double fairPayoff = 0;  // of a $2 bet
};
inline constexpr const char* kExoticsNote =
    "Harville's formulas overrate favourites for second and third";

// The likeliest finishes of `places` interests (2 or 3), equal chances in
// the order of the interests' rows.
std::vector<Exotic> Exotics(const PricedRace& race, int places);

}  // namespace korvant::commands
