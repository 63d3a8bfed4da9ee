#pragma once
// The study's figures against the public: the public's own likelihood, the
// combined model in sample and held out, and the bets the held-out chances
// would have made.

#include <vector>

#include "study/study_parts.h"

namespace korvant::study {

// Fills the report's public, combined, held-out public and combined parts,
// overlay and Kelly bets and their verdicts. `heldOutChances` holds every
// horse's held-out chance under the fixed weights (as the table lays out its
// horses; empty when there are none): a race the combined model is held out
// on gets its horses' combined chances there. Returns how many races those are.
int StudyAgainstPublic(const KeptRaces& kept, const std::vector<PricedInterest>& interests,
                       StudyReport& report, std::vector<double>& heldOutChances);

}  // namespace korvant::study
