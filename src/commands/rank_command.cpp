#include "commands/rank_command.h"

#include "card/byte_source.h"
#include "commands/fd_output.h"

namespace korvant::commands {
namespace {

constexpr int kFailed = 1;

// False when the file could not be read whole or something in it was refused.
bool RankFile(const std::string& path, const race::FactorWeights& weights, RankOutput& output,
              std::ostream& out, std::ostream& err) {
  const std::string name = card::SourceName(path);
  try {
    card::FileSource source(path);
    return card::ReadCard(
        source, name,
        {[&](const card::CardRace& race) {
           if (!out) return;
           output.Race(name, race, race::RankHorses(race.card, weights, race.run.ScratchedRows()));
         },
         [&](const std::string& problem) { err << problem << '\n'; }});
  } catch (const card::ReadError& failure) {
    err << "korvant: " << name << ": " << failure.reason << '\n';
    return false;
  }
}

}  // namespace

int RankCards(const RankRequest& request, std::ostream& out, std::ostream& err) {
  const auto output = MakeRankOutput(request.format, request.inputData, out);
  bool ok = true;
  for (const std::string& path : request.files) {
    ok = RankFile(path, request.weights, *output, out, err) && ok;
    if (!out) break;
  }
  output->End();
  if (const std::string failure = WriteFailure(out); !failure.empty()) {
    err << "korvant: cannot write the rankings: " << failure << '\n';
    return kFailed;
  }
  return ok ? 0 : kFailed;
}

}  // namespace korvant::commands
