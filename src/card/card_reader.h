#pragma once
// Reading a race card: a CSV file of one row per horse, grouped into races,
// every value checked by the race form's rules. A race with any problem is
// reported and skipped; the others are handed on as they are complete.

#include <cstdint>
#include <functional>
#include <optional>
#include <string>

#include "card/byte_source.h"
#include "race/handicap.h"
#include "race/race_card.h"
#include "race/race_run.h"

namespace korvant::card {

struct CardRace {
  race::RaceCard card;    // as the race form would hold it
  std::int64_t line = 0;  // where the race's first row starts
  std::optional<std::int64_t> id;
  race::RaceRun run;  // all unknown on a card without finish, win_payoff and scratched
};

struct CardHandlers {
  std::function<void(const CardRace&)> race;
  // One line each, "NAME:LINE: column: what is wrong, and what is allowed".
  std::function<void(const std::string&)> problem;
};

// Reads the whole card from source, known as name in messages. True when
// nothing was refused. A source that cannot be read throws ReadError.
bool ReadCard(ByteSource& source, const std::string& name, const CardHandlers& handlers);

}  // namespace korvant::card
