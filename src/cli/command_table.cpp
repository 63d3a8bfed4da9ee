/*
 * Ties each command name to a function that turns its part of the Invocation into a request and
 * hands that to the command. FindCommand looks the name up in kCommands; the runner then checks
 * needsStore and calls run with a CommandRun. The functions do not check the options again: a
 * format name they do not know falls back to text.
 */
#include "cli/command_table.h"

#include <langinfo.h>

#include <array>
#include <cstring>

#include "cli/store_choice.h"
#include "commands/delete_command.h"
#include "commands/export_command.h"
#include "commands/finish_command.h"
#include "commands/horse_words.h"
#include "commands/import_command.h"
#include "commands/line_command.h"
#include "commands/list_command.h"
#include "commands/odds_command.h"
#include "commands/rank_command.h"
#include "commands/scratch_command.h"
#include "commands/study_command.h"

namespace korvant::cli {
namespace {

using commands::Outcome;

Outcome List(const CommandRun& run) {
  const ListArgs& args = run.invocation.list;
  const auto format =
      args.format == "tsv" ? commands::ListFormat::kTsv : commands::ListFormat::kText;
  // Requests written in braces are filled by position, so the values must follow the order of the
  // request's own fields. Import and export put the store path last; the others filled this way
  // put it first.
  return commands::ListRaces({run.storePath, args.all, format, args.pending, args.track}, run.out,
                             run.problems);
}

Outcome Delete(const CommandRun& run) {
  return commands::DeleteRaces({run.storePath, run.invocation.remove.races}, run.out, run.problems);
}

commands::RankFormat RankFormatNamed(const std::string& name) {
  if (name == "csv") return commands::RankFormat::kCsv;
  if (name == "json") return commands::RankFormat::kJson;
  return commands::RankFormat::kText;
}

// rank needs no store, but --line and --weights fitted read the one chosen.
std::string StoreRead(const Invocation& invocation) {
  // Chosen here because rank's entry asks for no store, so the runner hands it an empty storePath.
  const StoreChoice store = ChooseStore(invocation.global);
  // Empty both under --no-store and when no path could be found; the caller cannot tell the two
  // apart.
  return store.keep ? store.path : std::string();
}

Outcome Rank(const CommandRun& run) {
  const RankArgs& args = run.invocation.rank;
  commands::RankRequest request;
  request.format = RankFormatNamed(args.format);
  request.inputData = args.inputData;
  request.files = args.files;
  // Rank settles the weights here: without --weights they are kFixedWeights. Line and Study pass
  // the optional on unset instead, so their commands can still see that none were given.
  request.weights = args.weights.value_or(race::kFixedWeights);
  request.fittedWeights = args.fittedWeights;
  // Without --line the scale, Kelly part and bankroll are not passed on. With it, a missing
  // --kelly becomes kDefaultKelly, while a missing scale or bankroll stays unset.
  if (args.line)
    request.line = {args.scale, args.kelly.value_or(commands::kDefaultKelly), args.bankroll};
  // With neither option ChooseStore is not called, and the request's store path keeps its initial
  // value.
  if (args.line || args.fittedWeights) request.storePath = StoreRead(run.invocation);
  return commands::RankCards(request, run.out, run.problems);
}

Outcome Line(const CommandRun& run) {
  const LineArgs& args = run.invocation.line;
  commands::LineRequest request;
  request.storePath = run.storePath;
  request.race = args.race;
  // An unset scale stays unset, so the command can tell a scale given by hand from none.
  request.model = {args.weights, args.fittedWeights, args.scale};
  request.kelly = args.kelly.value_or(commands::kDefaultKelly);
  request.bankroll = args.bankroll;
  request.exotics = args.exotics;
  request.format = args.format == "csv"    ? commands::LineFormat::kCsv
                   : args.format == "json" ? commands::LineFormat::kJson
                                           : commands::LineFormat::kText;
  return commands::LineRace(request, run.out, run.problems);
}

Outcome Import(const CommandRun& run) {
  const ImportArgs& args = run.invocation.import;
  return commands::ImportCards({args.files, args.replace, run.storePath}, run.out, run.problems);
}

Outcome Export(const CommandRun& run) {
  const ExportArgs& args = run.invocation.exportCard;
  // The output file and the store path are strings side by side, so swapping them is easy to miss:
  // keep the output first.
  return commands::ExportCards({args.races, args.all, args.output, run.storePath}, run.out,
                               run.problems);
}

Outcome Finish(const CommandRun& run) {
  const FinishArgs& args = run.invocation.finish;
  return commands::FinishRace({run.storePath, args.race, args.horses, args.payoffs}, run.out,
                              run.problems);
}

Outcome Scratch(const CommandRun& run) {
  const ScratchArgs& args = run.invocation.scratch;
  return commands::ScratchHorses({run.storePath, args.race, args.horses, args.undo}, run.out,
                                 run.problems);
}

Outcome Odds(const CommandRun& run) {
  const OddsArgs& args = run.invocation.odds;
  return commands::RecordOdds({run.storePath, args.race, args.prices}, run.out, run.problems);
}

// The glyphs depend on the process locale: nl_langinfo answers for the "C" locale until setlocale
// has been called, so blocks appear only if the program has taken up the user's UTF-8 locale
// before this runs.
Outcome Study(const CommandRun& run) {
  const StudyArgs& args = run.invocation.study;
  commands::StudyRequest request;
  request.storePath = run.storePath;
  request.filter = {args.track, args.from, args.to};
  request.weights = args.weights;
  request.format =
      args.format == "json" ? commands::StudyFormat::kJson : commands::StudyFormat::kText;
  // Block characters only where the locale can show them.
  request.glyphs = std::strcmp(nl_langinfo(CODESET), "UTF-8") == 0 ? study::BarGlyphs::kBlocks
                                                                   : study::BarGlyphs::kAscii;
  return commands::StudySavedRaces(request, run.out, run.problems);
}

Outcome HorseWords(const CommandRun& run) {
  return commands::ListHorseWords({run.storePath, run.invocation.horseWords.race}, run.out,
                                  run.problems);
}

// The flag decides whether RunCommand insists on a store; rank alone has false, as it looks for
// one itself when its options call for it. A name with no entry, such as open, must not reach
// RunCommand, which would answer with an internal error and kFatalStatus.
constexpr auto kCommands = std::to_array<CommandEntry>({
    {"list", true, List},
    {"delete", true, Delete},
    {"rank", false, Rank},
    {"import", true, Import},
    {"export", true, Export},
    {"finish", true, Finish},
    {"scratch", true, Scratch},
    {"odds", true, Odds},
    {"study", true, Study},
    {"line", true, Line},
    {"_horses", true, HorseWords},
});

}  // namespace

const CommandEntry* FindCommand(std::string_view name) {
  for (const CommandEntry& entry : kCommands) {
    // The match is exact, case included. The pointer leads into a constant array that lasts as
    // long as the program, so callers may keep it.
    if (entry.name == name) return &entry;
  }
  return nullptr;
}

}  // namespace korvant::cli
