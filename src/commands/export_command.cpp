#include "commands/export_command.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "card/card_writer.h"
#include "card/field_rules.h"
#include "commands/card_target.h"
#include "commands/store_command.h"
#include "rules/payoff.h"
#include "rules/race_rules.h"
#include "store/race_name.h"
#include "store/race_store.h"

namespace korvant::commands {
namespace {

std::string WhyNotCarried(const race::RaceCard& card) {
  const float count = card.HorseCount;
  if (!rules::IsHorseCount(count) || count != static_cast<float>(static_cast<int>(count)))
    return "its horse count is not 1 to " + std::to_string(rules::kFormHorses);
  return "it holds a value the race form does not take";
}

// Every payoff kept is one the payoff rule takes (one kept before the rule
// came in may not be), so that the card holds each exactly.
bool PayoffsByTheRule(const race::RaceRun& run) {
  for (int row = 1; row <= rules::kFormHorses; ++row) {
    const std::optional<double> payoff = run.Payoff(row);
    if (payoff && !rules::IsPayoff(*payoff)) return false;
  }
  return true;
}

// True when a card can carry the race; else said why not.
bool Carried(const store::SavedRace& race, Problems problems) {
  const std::string refused = "saved race " + std::to_string(race.id) + " is not exported: ";
  if (!card::CardCanCarry(race.card)) {
    problems.Say(refused + WhyNotCarried(race.card));
    return false;
  }
  if (!PayoffsByTheRule(race.run)) {
    problems.Say(refused + "its win payoff is not " + rules::PayoffRuleText() +
                 " (record it again with finish --payoff)");
    return false;
  }
  return true;
}

bool WasRun(const store::SavedRace& race) {
  return race.run.HasPlaces() || race.run.HasPayoff() || race.run.ScratchedRows().any();
}

bool WasBetOn(const store::SavedRace& race) {
  return race.run.HasOdds() || race.run.HasEntries();
}

// The columns of how races were run, and those of their betting, are written
// only when some race exported has them, so that a card of races without
// them comes back as it went in.
void WriteRace(std::ostream& card, const store::SavedRace& race, card::OptionalColumns columns) {
  card::WriteCardRace(card, race.card, race.id, race.run, columns);
}

// The store, or null when there is none yet (no races).
std::unique_ptr<store::RaceStore> OpenIfThere(const std::string& path) {
  try {
    return store::RaceStore::Open(path, store::RaceStore::Mode::kExisting, kCommandBusyTimeout);
  } catch (const store::StoreMissing&) {
    return nullptr;
  }
}

// The races named, each once in the order first asked; nullopt after saying
// every name that is unknown and every race a card cannot carry.
std::optional<std::vector<store::SavedRace>> NamedRaces(store::RaceStore* races,
                                                        const std::vector<std::string>& names,
                                                        Problems problems) {
  std::vector<store::SavedRace> found;
  std::set<store::RaceId> seen;
  bool ok = true;
  for (const std::string& name : names) {
    const std::optional<store::RaceId> id =
        races != nullptr ? store::RaceNamed(*races, name) : std::nullopt;
    std::optional<store::SavedRace> race;
    if (id && !seen.insert(*id).second) continue;
    if (id) race = races->Load(*id);
    if (!race) {
      problems.Say(UnknownRace(name));
      ok = false;
    } else if (Carried(*race, problems)) {
      found.push_back(std::move(*race));
    } else {
      ok = false;
    }
  }
  if (!ok) return std::nullopt;
  return found;
}

Outcome ExportNamed(store::RaceStore* races, const ExportRequest& request, CardTarget& target,
                    std::ostream& out, Problems problems) {
  const auto found = NamedRaces(races, request.races, problems);
  if (!found) return Outcome::kFailed;
  const card::OptionalColumns columns{std::any_of(found->begin(), found->end(), WasRun),
                                      std::any_of(found->begin(), found->end(), WasBetOn)};
  std::ostream& card = target.Open(out);
  card::WriteCardHeader(card, columns);
  for (const store::SavedRace& race : *found) WriteRace(card, race, columns);
  target.Commit();
  return Outcome::kDone;
}

// Every race a card can carry; false after saying each one it cannot.
bool AllCarried(store::RaceStore& races, Problems problems) {
  bool ok = true;
  races.ForEachRace([&](const store::SavedRace& race) { ok = Carried(race, problems) && ok; });
  return ok;
}

// Writes every race, or fails after saying each race a card cannot carry.
bool WriteAll(store::RaceStore* races, std::ostream& card, Problems problems) {
  const card::OptionalColumns columns{races != nullptr && races->AnyRaceRun(),
                                      races != nullptr && races->AnyRaceBetting()};
  card::WriteCardHeader(card, columns);
  if (races == nullptr) return true;
  bool ok = true;
  races->ForEachRace([&](const store::SavedRace& race) {
    if (!Carried(race, problems)) ok = false;
    if (ok) WriteRace(card, race, columns);
  });
  return ok;
}

Outcome ExportAll(store::RaceStore* races, CardTarget& target, std::ostream& out,
                  Problems problems) {
  // What goes out where it cannot be taken back is checked first, whole.
  if (!target.TakesBack() && races != nullptr && !AllCarried(*races, problems))
    return Outcome::kFailed;
  if (!WriteAll(races, target.Open(out), problems)) return Outcome::kFailed;
  target.Commit();
  return Outcome::kDone;
}

}  // namespace

Outcome ExportCards(const ExportRequest& request, std::ostream& out, Problems problems) {
  CardTarget target(request.output);  // a target refused is refused before the store is read
  const std::unique_ptr<store::RaceStore> races = OpenIfThere(request.storePath);
  return request.all ? ExportAll(races.get(), target, out, problems)
                     : ExportNamed(races.get(), request, target, out, problems);
}

}  // namespace korvant::commands
