#include "commands/export_command.h"

#include <algorithm>
#include <memory>
#include <optional>
#include <set>
#include <vector>

#include "card/card_writer.h"
#include "card/field_rules.h"
#include "commands/replacing_file.h"
#include "commands/store_command.h"
#include "rules/payoff.h"
#include "rules/race_rules.h"
#include "store/race_name.h"
#include "store/race_store.h"

namespace korvant::commands {
namespace {

constexpr int kFailed = 1;

std::string WhyNotCarried(const race::RaceCard& card) {
  const float count = card.HorseCount;
  if (!rules::IsHorseCount(count) || count != static_cast<float>(static_cast<int>(count)))
    return "its horse count is not 1 to " + std::to_string(rules::kFormHorses);
  return "it holds a value the race form does not take";
}

bool WasRun(const store::SavedRace& race) {
  return race.run.HasPlaces() || race.run.HasPayoff() || race.run.ScratchedRows().any();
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

// The header waits for the first race: the columns of how races were run are
// written only when some race exported has them, so that a card of races
// without results comes back as it went in.
class Exporter {
 public:
  Exporter(store::RaceStore& races, std::ostream& card, std::ostream& err)
      : races_(races), card_(card), err_(err) {}

  void Named(const std::vector<std::string>& names) {
    std::vector<store::SavedRace> found;
    for (const std::string& name : names) {
      if (std::optional<store::SavedRace> race = Find(name)) found.push_back(std::move(*race));
    }
    const bool withRuns = std::any_of(found.begin(), found.end(), WasRun);
    WriteHeader(withRuns);
    for (const store::SavedRace& race : found) Write(race);
  }

  void All() {
    WriteHeader(races_.AnyRaceRun());
    races_.ForEachRace([this](const store::SavedRace& race) { Write(race); });
  }

  bool Ok() const { return ok_; }

 private:
  std::optional<store::SavedRace> Find(const std::string& name) {
    const std::optional<store::RaceId> id = store::RaceNamed(races_, name);
    if (!id) {
      Refuse(name == "last" ? "korvant: no saved race, so no last one"
                            : "korvant: no saved race " + name);
      return std::nullopt;
    }
    if (!written_.insert(*id).second) return std::nullopt;
    std::optional<store::SavedRace> race = races_.Load(*id);
    if (!race) Refuse("korvant: no saved race " + std::to_string(*id));
    return race;
  }

  void WriteHeader(bool withRuns) {
    withRuns_ = withRuns;
    card::WriteCardHeader(card_, withRuns);
  }

  void Write(const store::SavedRace& race) {
    if (!card_) return;
    if (!card::CardCanCarry(race.card)) {
      return Refuse("korvant: saved race " + std::to_string(race.id) +
                    " is not exported: " + WhyNotCarried(race.card));
    }
    if (!PayoffsByTheRule(race.run)) {
      return Refuse("korvant: saved race " + std::to_string(race.id) +
                    " is not exported: its win payoff is not " + rules::PayoffRuleText() +
                    " (record it again with finish --payoff)");
    }
    if (!withRuns_) return card::WriteCardRace(card_, race.card, race.id);
    card::WriteCardRace(card_, race.card, race.id, &race.run);
  }

  void Refuse(const std::string& line) {
    ok_ = false;
    err_ << line << '\n';
  }

  store::RaceStore& races_;
  std::ostream& card_;
  std::ostream& err_;
  std::set<store::RaceId> written_;
  bool withRuns_ = false;
  bool ok_ = true;
};

bool WriteCard(store::RaceStore& races, const ExportRequest& request, std::ostream& card,
               std::ostream& err) {
  Exporter exporter(races, card, err);
  if (request.all) {
    exporter.All();
  } else {
    exporter.Named(request.races);
  }
  return exporter.Ok();
}

}  // namespace

int ExportCards(const ExportRequest& request, std::ostream& out, std::ostream& err) {
  bool ok = true;
  try {
    auto races = store::RaceStore::Open(request.storePath, store::RaceStore::Mode::kExisting,
                                        kCommandBusyTimeout);
    if (request.output.empty()) {
      ok = WriteCard(*races, request, out, err);
      if (const std::string failure = WriteFailure(out); !failure.empty()) {
        err << "korvant: cannot write the card: " << failure << '\n';
        return kFailed;
      }
    } else {
      ReplacingFile file(request.output);
      ok = WriteCard(*races, request, file.Stream(), err);
      file.Commit();
    }
  } catch (const store::StoreError& failure) {
    err << "korvant: " << failure.what() << '\n';
    return kFailed;
  } catch (const FileFailure& failure) {
    err << "korvant: " << failure.what() << '\n';
    return kFailed;
  }
  return ok ? 0 : kFailed;
}

}  // namespace korvant::commands
