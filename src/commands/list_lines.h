#pragma once
// The lines of `korvant list`, one race at a time. Pure.

#include <string>

#include "store/race_store.h"

namespace korvant::commands {

std::string TableHeading();
std::string TableLine(const store::RaceSummary& race);
// The same line added to the end of text.
void AppendTableLine(std::string& text, const store::RaceSummary& race);
std::string TsvLine(const store::RaceSummary& race);

}  // namespace korvant::commands
