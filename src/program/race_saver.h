#pragma once
// When the race is kept while it is typed: the keyboard the race program
// reads from keeps the race, when a field left since the last key changed a
// value, before it waits for the next key; the race program also has it kept
// when the form is left and when the race is ranked. A keep that cannot be
// done just now (the store busy, a full disk) is tried again at the next
// field left, so typing never waits on the store.

#include <functional>
#include <optional>
#include <string>
#include <utility>

#include "console/devices.h"
#include "race/race_card.h"
#include "race/race_keeper.h"

namespace korvant::race {

class RaceSaver final : public console::Keyboard {
 public:
  // Without a keeper nothing is kept and the keys pass straight through.
  RaceSaver(console::Keyboard& keys, RaceKeeper* keeper);

  // The race the run starts from is already kept as it stands.
  void StartFrom(const RaceCard& card, bool ranked);
  // What may be kept of the race whose fields are being typed, asked for at
  // the key wait after a field was left; empty once the form is left.
  using HeldCard = std::function<const RaceCard&()>;
  void Watch(HeldCard held) { watched_ = std::move(held); }
  // A field was stored into the watched card.
  void FieldLeft() { fieldLeft_ = true; }
  // Keeps `card` as typed, unless that is what was last kept.
  void KeepIfChanged(const RaceCard& card);
  // Keeps the ranked race, unless it is already kept so.
  void KeepRanked(const RaceCard& typed, const Handicap& result);

  // Called when a key wait ends in an exit request, before the request
  // leaves the wait: whoever reads keys is still where the request found it.
  void OnExitRequest(std::function<void()> keep) { onExitRequest_ = std::move(keep); }

  std::string ReadKey() override;
  std::optional<std::string> TryReadKey() override { return keys_.TryReadKey(); }
  void DiscardTypeAhead() override { keys_.DiscardTypeAhead(); }

 private:
  bool NothingToKeep(const RaceCard& card) const;

  console::Keyboard& keys_;
  RaceKeeper* keeper_;
  HeldCard watched_;
  bool fieldLeft_ = false;
  RaceCard kept_;
  bool keptBefore_ = false;
  bool keptRanked_ = false;
  std::function<void()> onExitRequest_;
};

// Whether two cards hold the same race: every member the form edits.
bool SameRace(const RaceCard& a, const RaceCard& b);

}  // namespace korvant::race
