#pragma once
// What the run says on the normal screen once the terminal is restored,
// however it ended: the form left, a fatal stop or a signal. The lines about
// the race are the keeper's (StoreKeeper::ClosingLines): a further thing to
// say about the saved race is one more line there, said on every ending.

#include <string>
#include <vector>

#include "store/store_keeper.h"

namespace korvant::app {

// Says each line on standard output.
void SayLines(const std::vector<std::string>& lines);

// Tries the race's last save once more, then says what became of it (nothing
// without a keeper: --no-store). True when the race, or its last changes,
// are not in the store.
bool SayWhatBecameOfTheRace(store::StoreKeeper* keeper);

}  // namespace korvant::app
