/*
 * Decides when a race is handed to the keeper, by comparing it with kept_, the card of the last
 * successful keep or the one the run began with. FieldLeft raises a flag, and the next ReadKey
 * lowers it and offers the watched card before waiting. The kept state moves on only when the
 * keeper returns true.
 */
#include "program/race_saver.h"

#include "console/exit_request.h"
#include "program/race_forms.h"

namespace korvant::race {

RaceSaver::RaceSaver(console::Keyboard& keys, RaceKeeper* keeper) : keys_(keys), keeper_(keeper) {
  // Cleared the way the form clears its card, so a race never typed into compares equal to it.
  ClearRaceForm(kRaceForm, kept_);
}

void RaceSaver::StartFrom(const RaceCard& card, bool ranked) {
  kept_ = card;
  keptBefore_ = true;
  keptRanked_ = ranked;
}

std::string RaceSaver::ReadKey() {
  if (fieldLeft_ && watched_) {
    fieldLeft_ = false;
    KeepIfChanged(watched_());
  }
  try {
    return keys_.ReadKey();
  } catch (const console::ExitRequest&) {
    if (onExitRequest_) onExitRequest_();
    throw;
  }
}

// The empty race of a run that was never typed into is not kept at all.
bool RaceSaver::NothingToKeep(const RaceCard& card) const {
  return keeper_ == nullptr || (!keptBefore_ && SameRace(card, kept_));
}

void RaceSaver::KeepIfChanged(const RaceCard& card) {
  if (NothingToKeep(card) || SameRace(card, kept_)) return;
  if (!keeper_->KeepTyping(card)) return;
  kept_ = card;
  keptBefore_ = true;
  keptRanked_ = false;
}

void RaceSaver::KeepRanked(const RaceCard& typed, const Handicap& result) {
  // A race kept only as typed still goes to the keeper, because keptRanked_ is false until a
  // ranked keep succeeds.
  if (NothingToKeep(typed) || (keptRanked_ && SameRace(typed, kept_))) return;
  if (!keeper_->KeepRanked(typed, result)) return;
  kept_ = typed;
  keptBefore_ = true;
  keptRanked_ = true;
}

bool SameRace(const RaceCard& a, const RaceCard& b) {
  return a.RaceDate == b.RaceDate && a.TrackName == b.TrackName && a.RaceNumber == b.RaceNumber &&
         a.HorseCount == b.HorseCount && a.HorseNames == b.HorseNames && a.Ratings == b.Ratings;
}

}  // namespace korvant::race
