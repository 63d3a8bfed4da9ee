#pragma once
// `korvant study`: the study of the saved races that have a result.

#include <optional>
#include <ostream>
#include <string>

#include "commands/command_outcome.h"
#include "race/handicap.h"
#include "store/race_store.h"
#include "study/race_filter.h"
#include "study/report_text.h"
#include "study/study_races.h"

namespace korvant::commands {

enum class StudyFormat { kText, kJson };

struct StudyRequest {
  std::string storePath;
  study::RaceFilter filter;                    // --track, --from, --to
  std::optional<race::FactorWeights> weights;  // --weights, a third contender
  StudyFormat format = StudyFormat::kText;
  study::BarGlyphs glyphs = study::BarGlyphs::kAscii;
};

// The races with a result of the store, in ID order, that the filter lets
// through and that have a winner among their running horses.
struct Gathered {
  study::StudyRaces races;
  int withResult = 0;  // in the whole store, before the filter
  int taken = 0;       // passed the filter and has a winner that ran
};
Gathered Gather(store::RaceStore& store, const study::RaceFilter& filter);

// Walks the store in ID order, takes the races the filter lets through that
// have a winner among their running horses, and writes the report on out.
// No such race (or no store): "no race has a result yet" said and failed; a
// store that cannot be read throws, the store untouched. Never creates a store.
Outcome StudySavedRaces(const StudyRequest& request, std::ostream& out, Problems problems);

}  // namespace korvant::commands
