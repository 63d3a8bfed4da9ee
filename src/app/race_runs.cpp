#include "app/race_runs.h"

#include <iostream>
#include <memory>
#include <optional>
#include <string>
#include <utility>
#include <variant>

#include "app/opened_race.h"
#include "app/terminal_run.h"
#include "commands/command_outcome.h"
#include "commands/line_model.h"
#include "commands/store_command.h"
#include "store/race_name.h"
#include "store/race_store.h"
#include "store/store_keeper.h"

namespace korvant::app {
namespace {

// The saved race `open` names; a missing store has no races. A store that
// cannot be read throws StoreError.
Opened LoadSavedRace(const std::string& path, const std::string& wanted) {
  Opened opened;
  opened.races = OpenSavedRaces(path);
  if (!opened.races) return opened;
  const auto id = store::RaceNamed(*opened.races, wanted);
  if (id) opened.race = opened.races->Load(*id);
  return opened;
}

// open --weights fitted: the weights fitted on the store's races, or false
// after saying why there are none.
bool FittedWeights(const std::string& path, race::FactorWeights& weights,
                   const commands::Problems& problems) {
  std::variant<race::FactorWeights, std::string> fitted;
  if (commands::Reported(problems, [&] {
        fitted = commands::RankingWeights(std::nullopt, true, path);
        return commands::Outcome::kDone;
      }) != commands::Outcome::kDone)
    return false;
  if (const auto* why = std::get_if<std::string>(&fitted)) {
    problems.Say("--weights fitted: " + *why);
    return false;
  }
  weights = std::get<race::FactorWeights>(fitted);
  return true;
}

// A store on a read-only mount (or a file that cannot be written) is read,
// and the user told before typing anything.
constexpr const char* kReadOnlyNotice = "The store is read-only: nothing typed here will be saved";

}  // namespace

std::unique_ptr<store::RaceStore> OpenSavedRaces(const std::string& path) {
  try {
    return store::RaceStore::Open(path, store::RaceStore::Mode::kExisting, store::kFormBusyTimeout);
  } catch (const store::StoreMissing&) {
    return nullptr;
  }
}

// A new race, kept as it is typed unless --no-store.
int RunNewRace(const cli::StoreChoice& store, const std::string& printer) {
  if (!store.keep) return RunProgram(printer, {});
  // Without a path the keeper says at the end why nothing was kept.
  store::StoreKeeper keeper(store.path);
  return RunProgram(printer, {&keeper, nullptr, {}});
}

// korvant open ID|last: the saved race in the form, saved again under its ID.
int RunSavedRace(const cli::Invocation& invocation, const cli::StoreChoice& store,
                 const std::string& printer) {
  const std::string& wanted = invocation.open.race;
  const commands::Problems problems(std::cerr);
  if (wanted.empty()) {
    // Fitted weights that cannot be had are said before the picker starts.
    race::FactorWeights fitted{};
    if (invocation.open.fittedWeights && !store.path.empty() &&
        !FittedWeights(store.path, fitted, problems))
      return kFailureStatus;
    return RunPickedRace(invocation, store, printer);
  }
  if (store.path.empty()) {
    problems.Say(store.problem);
    return kFailureStatus;
  }
  const std::string& path = store.path;
  Opened opened;
  if (commands::Reported(problems, [&] {
        opened = LoadSavedRace(path, wanted);
        return commands::Outcome::kDone;
      }) != commands::Outcome::kDone) {
    return kFailureStatus;
  }
  if (!opened.race) {
    problems.Say(commands::UnknownRace(wanted));
    return kFailureStatus;
  }
  return RunOpenedRace(std::move(opened), invocation, store, printer);
}

int RunOpenedRace(Opened opened, const cli::Invocation& invocation, const cli::StoreChoice& store,
                  const std::string& printer, TerminalScreen* shown) {
  race::FactorWeights weights = invocation.open.weights.value_or(race::kFixedWeights);
  if (invocation.open.fittedWeights &&
      !FittedWeights(store.path, weights, commands::Problems(std::cerr)))
    return kFailureStatus;
  const auto run = [&](Keeping keeping) {
    return shown != nullptr ? RunProgramOn(*shown, printer, keeping, weights)
                            : RunProgram(printer, keeping, weights);
  };
  if (!store.keep) return run({nullptr, &*opened.race, {}});
  const bool readOnly = opened.races->ReadOnly();
  store::StoreKeeper keeper(std::move(opened.races), *opened.race, store.path);
  return run({&keeper, &*opened.race, readOnly ? kReadOnlyNotice : ""});
}

}  // namespace korvant::app
