/*
 * Settles the store path without throwing StoreError: --store wins and skips the default lookup,
 * and a failed lookup leaves the path empty and its reason in problem.
 */
#include "cli/store_choice.h"

#include "store/race_store.h"

namespace korvant::cli {

StoreChoice ChooseStore(const GlobalOptions& options) {
  StoreChoice choice;
  choice.keep = !options.noStore;
  try {
    // Filled in even when keep is false, so callers must look at keep first.
    choice.path = options.store ? *options.store : store::DefaultStorePath();
  } catch (const store::StoreError& failure) {
    choice.problem = failure.what();
  }
  return choice;
}

}  // namespace korvant::cli
