#pragma once
// `korvant odds ID|last HORSE=ODDS...`: records the final tote odds of horses
// of a saved race.

#include <ostream>
#include <string>
#include <vector>

#include "commands/command_outcome.h"

namespace korvant::commands {

struct OddsRequest {
  std::string storePath;
  std::string race;                 // a positive ID or "last"
  std::vector<std::string> prices;  // HORSE=ODDS: a row or name beginning, split at the last =
};

// Sets each named horse's odds (by the odds rule, kept as typed), and the
// same on the horses that run coupled with it; the horses not named keep
// theirs. The odds are known before the result, so recording them after it
// leaves the race unmarked. A scratched horse has no odds, and an entry has
// one price. Says on out every running horse's odds, the betting interests
// still without any and, once all are priced, a takeout outside 5 % to 40 %.
// Done when saved; failed with a problem said, the race as it was,
// otherwise.
Outcome RecordOdds(const OddsRequest& request, std::ostream& out, Problems problems);

}  // namespace korvant::commands
