#pragma once
// How `korvant rank` writes each ranked race: the hard copy's lines, one CSV
// row per ranking position, or one JSON document of all the races.

#include <memory>
#include <ostream>
#include <string>

#include "card/card_reader.h"
#include "commands/line_fields.h"
#include "commands/priced_race.h"
#include "race/handicap.h"

namespace korvant::commands {

class RankOutput {
 public:
  virtual ~RankOutput() = default;
  // With `priced` (rank --line), the line's columns after each horse's.
  virtual void Race(const std::string& file, const card::CardRace& race,
                    const race::Handicap& result, const PricedRace* priced = nullptr) = 0;
  // After the last race.
  virtual void End() {}
};

enum class RankFormat { kText, kCsv, kJson };

// With `line` (csv and json only), the line's columns follow, stakes in its unit.
std::unique_ptr<RankOutput> MakeRankOutput(RankFormat format, bool inputData, std::ostream& out,
                                           const StakeUnit* line = nullptr);

}  // namespace korvant::commands
