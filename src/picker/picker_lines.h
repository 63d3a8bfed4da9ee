#pragma once
// What the race picker's rows say: the column heading and one line a race
// (ID, date, track, race number, horses, state, the winner or "result due"),
// each exactly kLineWidth characters, and the count of races shown. Pure.

#include <cstddef>
#include <string>
#include <vector>

#include "store/race_store.h"

namespace korvant::picker {

// The columns inside the frame, a blank kept at either side.
inline constexpr int kLineWidth = 76;

// Digits of the longest ID among the races, and never less than the
// heading "ID".
int IdWidth(const std::vector<store::RaceSummary>& races);

std::string HeadingLine(int idWidth);
// The winner's column says what `list` says there, and gives way when the
// IDs are long.
std::string RaceLine(const store::RaceSummary& race, int idWidth);

// What the list shows when the filter leaves no race.
std::string NoMatchLine(const std::string& filter);

// Why a damaged race does not open.
std::string DamagedText(store::RaceId id);

// "12 races", or "3 of 12 races" while a filter narrows them.
std::string CountText(std::size_t shown, std::size_t total, bool filtered);

}  // namespace korvant::picker
