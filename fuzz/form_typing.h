#pragma once
// The race form run as a user would run it, on the headless console, with
// the race kept in a store while it is typed: values chosen by the fuzzer's
// bytes field by field, refused values among them (each refused value is
// then rubbed out and a good one typed), and the run either brought to its
// end or stopped dead after some key, as a kill would stop it.

#include <optional>
#include <string>

#include "fuzz_bytes.h"
#include "store/race_store.h"

namespace korvant::fuzz {

struct FormOutcome {
  bool killed = false;      // the run was stopped before its end
  std::string closingLine;  // what the keeper says at the end (empty when killed)
};

// A new race (race empty) or the saved race `race`, typed into the form and
// kept in the store at `storePath`.
FormOutcome TypeRace(const std::string& storePath, const std::optional<store::SavedRace>& race,
                     FuzzBytes& bytes);

}  // namespace korvant::fuzz
