#pragma once
// How `korvant rank` writes each ranked race: the hard copy's lines, one CSV
// row per ranking position, or one JSON document of all the races.

#include <memory>
#include <ostream>
#include <string>

#include "card/card_reader.h"
#include "race/handicap.h"

namespace korvant::commands {

class RankOutput {
 public:
  virtual ~RankOutput() = default;
  virtual void Race(const std::string& file, const card::CardRace& race,
                    const race::Handicap& result) = 0;
  // After the last race.
  virtual void End() {}
};

enum class RankFormat { kText, kCsv, kJson };

std::unique_ptr<RankOutput> MakeRankOutput(RankFormat format, bool inputData, std::ostream& out);

}  // namespace korvant::commands
