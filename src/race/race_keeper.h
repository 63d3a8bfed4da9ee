#pragma once
// Where the interactive run keeps its race while it is typed. The race
// program knows only this interface; what lies behind it (a file, nothing)
// is the caller's choice.

#include "race/race_card.h"

namespace korvant::race {

class RaceKeeper {
 public:
  virtual ~RaceKeeper() = default;
  // Keeps the race as typed so far. False when it could not be kept just now
  // (another program holds the lock, the disk is full): the caller offers it
  // again later.
  virtual bool KeepTyping(const RaceCard& card) = 0;
  // Keeps the race as ranked: the card as typed and what the ranking showed.
  virtual bool KeepRanked(const RaceCard& typed, const Handicap& result) = 0;
};

}  // namespace korvant::race
