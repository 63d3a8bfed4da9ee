#include "app/race_runs.h"

#include <cstdio>
#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "app/terminal_run.h"
#include "store/race_name.h"
#include "store/race_store.h"
#include "store/store_keeper.h"

namespace korvant::app {
namespace {

// --store PATH wins over KORVANT_STORE and the default place.
std::string StorePath(const cli::GlobalOptions& options) {
  return options.store.value_or(store::DefaultStorePath());
}

// The saved race `open` names, with the store it came from; a missing store
// has no races. A store that cannot be read throws StoreError.
struct Opened {
  std::unique_ptr<store::RaceStore> races;
  std::optional<store::SavedRace> race;
};

Opened LoadSavedRace(const std::string& path, const std::string& wanted) {
  Opened opened;
  try {
    opened.races =
        store::RaceStore::Open(path, store::RaceStore::Mode::kExisting, store::kFormBusyTimeout);
  } catch (const store::StoreMissing&) {
    return opened;
  }
  const auto id = store::RaceNamed(*opened.races, wanted);
  if (id) opened.race = opened.races->Load(*id);
  return opened;
}

// A store on a read-only mount (or a file that cannot be written) is read,
// and the user told before typing anything.
constexpr const char* kReadOnlyNotice = "The store is read-only: nothing typed here will be saved";

}  // namespace

// A new race, kept as it is typed unless --no-store.
int RunNewRace(const cli::Invocation& invocation, const std::string& printer) {
  if (invocation.global.noStore) return RunProgram(printer, {});
  store::StoreKeeper keeper(invocation.global.store.value_or(""));
  return RunProgram(printer, {&keeper, nullptr, {}});
}

// korvant open ID|last: the saved race in the form, saved again under its ID.
int RunSavedRace(const cli::Invocation& invocation, const std::string& printer) {
  const std::string& wanted = invocation.open.race;
  std::string path;
  Opened opened;
  try {
    path = StorePath(invocation.global);
    opened = LoadSavedRace(path, wanted);
  } catch (const store::StoreError& failure) {
    std::fprintf(stderr, "korvant: %s\n", failure.what());
    return kFailureStatus;
  }
  if (!opened.race) {
    std::fprintf(stderr, "korvant: no saved race %s\n", wanted == "last" ? "yet" : wanted.c_str());
    return kFailureStatus;
  }
  const race::FactorWeights weights = invocation.open.weights.value_or(race::kFixedWeights);
  if (invocation.global.noStore) return RunProgram(printer, {nullptr, &*opened.race, {}}, weights);
  const bool readOnly = opened.races->ReadOnly();
  store::StoreKeeper keeper(std::move(opened.races), *opened.race, path);
  return RunProgram(printer, {&keeper, &*opened.race, readOnly ? kReadOnlyNotice : ""}, weights);
}

}  // namespace korvant::app
