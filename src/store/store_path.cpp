// Where the store is when the command line names none.
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>

#include "store/race_store.h"

namespace korvant::store {
namespace {

constexpr const char* kStoreInDataHome = "/korvant/races.sqlite3";

// XDG base directories must be absolute; a relative value is ignored.
bool IsUsable(const char* value) {
  return value != nullptr && value[0] == '/';
}

std::string HomeFolder() {
  if (const char* home = std::getenv("HOME"); home != nullptr && home[0] != '\0') return home;
  if (const passwd* entry = getpwuid(getuid()); entry != nullptr && entry->pw_dir != nullptr)
    return entry->pw_dir;
  throw StoreError("no home folder to keep the saved races in: set KORVANT_STORE or --store");
}

}  // namespace

std::string DefaultStorePath() {
  if (const char* store = std::getenv("KORVANT_STORE"); store != nullptr && store[0] != '\0')
    return store;
  if (const char* dataHome = std::getenv("XDG_DATA_HOME"); IsUsable(dataHome))
    return std::string(dataHome) + kStoreInDataHome;
  return HomeFolder() + "/.local/share" + kStoreInDataHome;
}

}  // namespace korvant::store
