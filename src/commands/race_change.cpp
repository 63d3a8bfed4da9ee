/*
 * Loads a saved race, runs the caller's change on it and writes it back to the store. A failure on
 * the way becomes a refusal text, said once at the end, and an empty text means success. Store
 * errors other than a missing store pass through as exceptions.
 */
#include "commands/race_change.h"

#include <utility>

#include "commands/horse_choice.h"
#include "commands/store_command.h"
#include "store/race_name.h"

namespace korvant::commands {
namespace {

// The refusal, or empty once the race is saved.
std::string ChangeIn(store::RaceStore& races, const std::string& name, const RaceChange& change,
                     store::SavedRace& race) {
  const std::optional<store::RaceId> id = store::RaceNamed(races, name);
  std::optional<store::SavedRace> loaded;
  if (id) loaded = races.Load(*id);
  if (!loaded) return UnknownRace(name);
  // The change works directly on the caller's object, which may be left half changed after a
  // refusal; ChangeSavedRace therefore returns it only when the refusal is empty.
  race = std::move(*loaded);
  const ChangeVerdict verdict = change(race);
  // The refusal is tested first, so a verdict that is also marked unchanged still counts as
  // refused.
  if (!verdict.refusal.empty()) return "race " + std::to_string(race.id) + ": " + verdict.refusal;
  if (verdict.unchanged) return {};
  switch (races.Update(race)) {
    case store::SaveOutcome::kSaved:
      return {};
    case store::SaveOutcome::kBusy:
      return std::string(kStoreLocked);
    case store::SaveOutcome::kConflict:
      break;
  }
  return "race " + std::to_string(race.id) +
         " was saved by another program meanwhile; nothing was changed, try again";
}

}  // namespace

std::optional<store::SavedRace> ChangeSavedRace(const std::string& storePath,
                                                const std::string& name, const RaceChange& change,
                                                Problems problems) {
  store::SavedRace race;
  std::string refusal;
  try {
    auto races =
        store::RaceStore::Open(storePath, store::RaceStore::Mode::kExisting, kCommandBusyTimeout);
    refusal = ChangeIn(*races, name, change, race);
  } catch (const store::StoreMissing&) {
    // Without a store no race can have that name, so the user gets the same answer as for an
    // unknown one.
    refusal = UnknownRace(name);
  }
  if (refusal.empty()) return race;
  problems.Say(refusal);
  return std::nullopt;
}

std::string ScratchedRefusal(const store::SavedRace& race, const std::vector<int>& rows,
                             const std::string& what) {
  // Only the first scratched horse, in the order given, is named.
  for (const int row : rows) {
    if (race.run.Scratched(row))
      return HorseLabel(race.card, row) + " is scratched" + what + " (korvant scratch --undo " +
             std::to_string(race.id) + " " + std::to_string(row) + " lets it run)";
  }
  return {};
}

}  // namespace korvant::commands
