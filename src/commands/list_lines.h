#pragma once
// The lines of `korvant list`, one race at a time. Pure.

#include <chrono>
#include <string>

#include "store/race_store.h"

namespace korvant::commands {

std::string TableHeading();
std::string TableLine(const store::RaceSummary& race, std::chrono::system_clock::time_point now);
std::string TsvLine(const store::RaceSummary& race);

// "MM-DD HH:MM" for a save in now's year (UTC), else "YYYY-MM-DD".
std::string ShortSaveTime(const std::string& lastSaved, std::chrono::system_clock::time_point now);

}  // namespace korvant::commands
