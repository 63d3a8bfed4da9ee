#pragma once
// The store's fixtures: a temporary folder for one test's store, a full race
// to save, a clock that stands still and SQL run from outside.

#include <gtest/gtest.h>

#include <chrono>
#include <functional>
#include <optional>
#include <string>

#include "store/race_store.h"
#include "support/temp_folder.h"

namespace korvant::store::testing {

using test_support::FileBytes;
using test_support::TempFolder;
using test_support::WriteFile;

// A race with every bound field filled: names with quotes and percent signs,
// ratings from -9 to 99.
SavedRace FullRace();
// A ranking for FullRace's 13 horses.
SavedRanking SampleRanking();

// A clock that stands still until moved.
struct ManualClock {
  std::chrono::system_clock::time_point now =
      std::chrono::sys_days{std::chrono::year{2026} / 12 / 23} + std::chrono::hours{18};
  SaveClock Clock() {
    return [this] { return now; };
  }
};

std::unique_ptr<RaceStore> OpenStore(const std::string& path,
                                     RaceStore::Mode mode = RaceStore::Mode::kCreate,
                                     SaveClock clock = {});

}  // namespace korvant::store::testing

namespace korvant::store::testing {

// Runs SQL on a database file the way another program would, creating the
// file when it is missing.
void RunSql(const std::string& path, const std::string& sql);

// Runs body in a child process that sees `folder` as a read-only mount (a
// mount namespace of its own, the folder bind-mounted over itself read-only),
// where nothing can be written, not even by root. Returns what body found
// wrong, empty when nothing; nullopt when the system allows no such mount.
std::optional<std::string> OnReadOnlyMount(const std::string& folder,
                                           const std::function<std::string()>& body);

}  // namespace korvant::store::testing
