#pragma once
// `korvant line`'s three ways of writing a priced race: text to read within
// 80 columns, one CSV row per running horse, or one JSON object.

#include <cstdint>
#include <string>

#include "commands/line_fields.h"
#include "commands/line_model.h"
#include "commands/priced_race.h"
#include "race/race_card.h"

namespace korvant::commands {

enum class LineFormat { kText, kCsv, kJson };

struct LineReport {
  std::int64_t id = 0;
  const race::RaceCard& card;
  const race::Handicap& ranked;
  const PricedRace& priced;
  const LineModel& model;
  double kelly = 0.25;
  StakeUnit unit;
  bool exotics = false;
};

std::string LineCsv(const LineReport& report);
std::string LineJson(const LineReport& report);
std::string LineText(const LineReport& report);

}  // namespace korvant::commands
