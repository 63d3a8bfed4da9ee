/*
 * Ranks the races of the given files and, when a line is asked for, prices them too, handing each
 * to the output as it is read. Weights and model are settled once before any output is made, so a
 * failure there writes nothing. Later refusals do not stop the run: the other races and files
 * still go through, and the outcome reports the failure at the end.
 */
#include "commands/rank_command.h"

#include "card/byte_source.h"
#include "commands/line_model.h"
#include "commands/priced_race.h"

namespace korvant::commands {
namespace {

// How every race of the run is ranked, and priced with --line.
struct Ranking {
  race::FactorWeights weights;
  std::optional<LineModel> model;
  double kelly = 0;
};

// The race's line, or false after saying why it has none.
bool Price(const std::string& name, const card::CardRace& race, const race::Handicap& ranked,
           const Ranking& ranking, std::optional<PricedRace>& priced, Problems problems) {
  // The model is dereferenced unchecked, so callers must make sure it is set; RankFile does so
  // before it calls.
  auto line = PriceRankedRace(race.card, race.run, ranked, *ranking.model, ranking.kelly);
  if (const auto* why = std::get_if<std::string>(&line)) {
    problems.Say(name + ":" + std::to_string(race.line) + ": no line for this race: " + *why);
    return false;
  }
  priced = std::move(std::get<PricedRace>(line));
  return true;
}

// False when the file could not be read whole or something in it was refused.
bool RankFile(const std::string& path, const Ranking& ranking, RankOutput& output,
              std::ostream& out, Problems problems) {
  const std::string name = card::SourceName(path);
  // Cleared by the callback when a race gets no line. ReadCard's own result does not cover that,
  // so both are joined on return.
  bool priced = true;
  try {
    card::FileSource source(path);
    const bool read =
        card::ReadCard(source, name,
                       {[&](const card::CardRace& race) {
                          // Once the output has failed, the remaining races of this file are
                          // passed over without ranking or messages; RankCards then stops before
                          // the next file.
                          if (!out) return;
                          const race::Handicap ranked = race::RankHorses(race.card, ranking.weights,
                                                                         race.run.ScratchedRows());
                          if (!ranking.model) return output.Race(name, race, ranked);
                          std::optional<PricedRace> line;
                          if (Price(name, race, ranked, ranking, line, problems))
                            output.Race(name, race, ranked, &*line);
                          else
                            priced = false;
                        },
                        [&](const std::string& problem) { problems.Located(problem); }});
    return read && priced;
  } catch (const card::ReadError& failure) {
    problems.Say(name + ": " + failure.reason);
    return false;
  }
}

// The weights and model of the run, or why there are none.
std::variant<Ranking, std::string> ChooseRanking(const RankRequest& request) {
  Ranking ranking{request.weights, std::nullopt, 0};
  if (request.line) {
    auto model = ChooseModel({request.weights, request.fittedWeights, request.line->scale},
                             request.storePath);
    if (const auto* why = std::get_if<std::string>(&model)) return "no line: " + *why;
    ranking.model = std::get<LineModel>(model);
    // The ranking takes its weights from the model, so the order shown and the chances priced rest
    // on one choice.
    ranking.weights = ranking.model->rankWeights;
    ranking.kelly = request.line->kelly;
  } else if (request.fittedWeights) {
    auto weights = RankingWeights(std::nullopt, true, request.storePath);
    if (const auto* why = std::get_if<std::string>(&weights)) return "--weights fitted: " + *why;
    ranking.weights = std::get<race::FactorWeights>(weights);
  }
  return ranking;
}

}  // namespace

Outcome RankCards(const RankRequest& request, std::ostream& out, Problems problems) {
  const auto chosen = ChooseRanking(request);
  if (const auto* why = std::get_if<std::string>(&chosen)) {
    problems.Say(*why);
    return Outcome::kFailed;
  }
  const Ranking& ranking = std::get<Ranking>(chosen);
  // The pointer passed below, not the bankroll, tells the output that a line is wanted: a line
  // without a bankroll still passes a unit, and no line passes null.
  const StakeUnit unit{request.line ? request.line->bankroll : std::nullopt};
  const auto output =
      MakeRankOutput(request.format, request.inputData, out, request.line ? &unit : nullptr);
  bool ok = true;
  for (const std::string& path : request.files) {
    // RankFile stands left of the && so that it runs even after an earlier file has failed; the
    // other way round, the first failure would skip the rest.
    ok = RankFile(path, ranking, *output, out, problems) && ok;
    if (!out) break;
  }
  // Also reached after the break and when no race was written: JSON output needs it to close its
  // array, opened when the output was made.
  output->End();
  return ok ? Outcome::kDone : Outcome::kFailed;
}

}  // namespace korvant::commands
