#pragma once
// The command line: no subcommand runs the race form as always; the
// subcommands keep, rank and move races. Parsing only: what each command does
// lives with the command.

#include <optional>
#include <string>
#include <vector>

#include "race/handicap.h"
#include "study/race_filter.h"

namespace korvant::cli {

// Options that stand before (or after) any subcommand.
struct GlobalOptions {
  std::optional<std::string> printer;  // --printer DEST, never empty
  std::optional<std::string> store;    // --store PATH, never empty
  bool noStore = false;                // --no-store: keep nothing
};

struct OpenArgs {
  std::string race;                            // a positive ID, "last" or empty (pick one)
  std::optional<race::FactorWeights> weights;  // --weights, as given
  bool fittedWeights = false;                  // --weights fitted
};
struct ListArgs {
  bool all = false;
  std::string format = "text";  // text or tsv
  bool pending = false;
  std::optional<std::string> track;
};
struct DeleteArgs {
  std::vector<std::string> races;  // positive IDs
};
struct RankArgs {
  std::string format = "text";  // text, csv or json
  bool inputData = false;
  std::vector<std::string> files;              // "-" is standard input
  std::optional<race::FactorWeights> weights;  // --weights, as given
  bool fittedWeights = false;                  // --weights fitted
  bool line = false;                           // --line: the line's columns too
  std::optional<double> scale;                 // --scale S, above 0
  std::optional<double> kelly;                 // --kelly K, above 0 and at most 1
  std::optional<double> bankroll;              // --bankroll AMOUNT, at least 2
};
struct ImportArgs {
  bool replace = false;
  std::vector<std::string> files;
};
struct ExportArgs {
  std::string output;  // -o FILE; empty: standard output
  bool all = false;
  std::vector<std::string> races;  // positive IDs or "last"
};

struct FinishArgs {
  std::string race;                 // a positive ID or "last"
  std::vector<std::string> horses;  // form rows or name beginnings, the winner first
  std::vector<double> payoffs;      // --payoff AMOUNT by the payoff rule, once for each winner
};
struct ScratchArgs {
  std::string race;  // a positive ID or "last"
  std::vector<std::string> horses;
  bool undo = false;
};
struct OddsArgs {
  std::string race;                 // a positive ID or "last"
  std::vector<std::string> prices;  // HORSE=ODDS
};
// The hidden command the shell completions ask for a race's horses.
struct HorseWordsArgs {
  std::string race;  // a positive ID or "last"
};
struct StudyArgs {
  std::optional<std::string> track;
  std::optional<study::DateKey> from, to;      // --from, --to MM/DD/YY or YYYY-MM-DD
  std::optional<race::FactorWeights> weights;  // --weights, as given
  std::string format = "text";                 // text or json
};

struct LineArgs {
  std::string race;  // a positive ID or "last"
  std::optional<race::FactorWeights> weights;
  bool fittedWeights = false;
  std::optional<double> scale;
  std::optional<double> kelly;
  std::optional<double> bankroll;
  bool exotics = false;
  std::string format = "text";  // text, csv or json
};

struct Invocation {
  enum class Action { kRun, kHelp, kVersion, kError };
  Action action = Action::kRun;
  // The subcommand to run; empty for the race form.
  std::string command;
  GlobalOptions global;
  OpenArgs open;
  ListArgs list;
  DeleteArgs remove;
  RankArgs rank;
  ImportArgs import;
  ExportArgs exportCard;
  FinishArgs finish;
  ScratchArgs scratch;
  OddsArgs odds;
  StudyArgs study;
  LineArgs line;
  HorseWordsArgs horseWords;
  std::string text;   // kHelp: the help to print
  std::string error;  // kError: one line
};

Invocation ParseCommandLine(const std::vector<std::string>& args);

// The printer destination: the option wins over KORVANT_PRINTER (given as
// envPrinter, null when unset; an empty value counts as unset); empty means
// the default file.
std::string PrinterDestination(const GlobalOptions& options, const char* envPrinter);

// The whole help, and one subcommand's (empty for an unknown name).
std::string Usage();
std::string CommandUsage(const std::string& command);

// What a refused command line is told, in two lines: the problem, and where
// the help of the command (or of the program, without one) is.
std::string RefusalText(const Invocation& invocation);

}  // namespace korvant::cli
