#pragma once
// Saved races as the store lists them, made up for the picker's tests.

#include <string>
#include <vector>

#include "store/race_store.h"

namespace korvant::picker::testing {

// A ranked race at `track` with these horses (rows 1 on), no result yet.
inline store::RaceSummary Race(store::RaceId id, std::string track,
                               std::vector<std::string> horses = {"Blue Comet"}) {
  store::RaceSummary race;
  race.id = id;
  race.lastSaved = "2026-12-24 18:00:00";
  race.date = "06/14/91";
  race.track = std::move(track);
  race.raceNumber = "7";
  race.horseCount = static_cast<float>(horses.size());
  race.state = store::RaceState::kRanked;
  race.horseNames = std::move(horses);
  race.horseNames.resize(race::kFormHorses);
  return race;
}

// `count` races at one track, the newest (the highest ID) first.
inline std::vector<store::RaceSummary> ManyRaces(int count) {
  std::vector<store::RaceSummary> races;
  for (int id = count; id >= 1; --id) races.push_back(Race(id, "Del Mar"));
  return races;
}

}  // namespace korvant::picker::testing
