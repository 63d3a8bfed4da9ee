#include "commands/rank_command.h"

#include "card/byte_source.h"

namespace korvant::commands {
namespace {

// False when the file could not be read whole or something in it was refused.
bool RankFile(const std::string& path, const race::FactorWeights& weights, RankOutput& output,
              std::ostream& out, Problems problems) {
  const std::string name = card::SourceName(path);
  try {
    card::FileSource source(path);
    return card::ReadCard(
        source, name,
        {[&](const card::CardRace& race) {
           if (!out) return;
           output.Race(name, race, race::RankHorses(race.card, weights, race.run.ScratchedRows()));
         },
         [&](const std::string& problem) { problems.Located(problem); }});
  } catch (const card::ReadError& failure) {
    problems.Say(name + ": " + failure.reason);
    return false;
  }
}

}  // namespace

Outcome RankCards(const RankRequest& request, std::ostream& out, Problems problems) {
  const auto output = MakeRankOutput(request.format, request.inputData, out);
  bool ok = true;
  for (const std::string& path : request.files) {
    ok = RankFile(path, request.weights, *output, out, problems) && ok;
    if (!out) break;
  }
  output->End();
  return ok ? Outcome::kDone : Outcome::kFailed;
}

}  // namespace korvant::commands
