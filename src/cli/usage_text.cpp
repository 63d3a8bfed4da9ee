/*
 * Holds the program's help as fixed text and builds the closing hint of a refused command line.
 * CommandUsage searches kCommandHelp for one command's text, Usage returns the page for the whole
 * program, and RefusalText names the help command that leads to one or the other. The texts are
 * plain literals with no tie to the parser, the command table or the constants they quote, so a
 * changed option, default or limit has to be carried over here by hand.
 */
#include <array>
#include <string>
#include <string_view>

#include "cli/command_line.h"
#include "commands/command_outcome.h"

namespace korvant::cli {
namespace {

// One row of kCommandHelp. Both members are views that own nothing; they point at string literals,
// which last as long as the program. A row made from a temporary std::string would be left
// pointing at freed memory. The number of rows is worked out by std::to_array, so adding a
// command's help means adding a row and no count to correct.
struct CommandHelp {
  // Compared exactly, case included, so it must be spelled as the command is typed. Names should
  // not repeat, since the search stops at the first row that fits. The set differs from the
  // command table's: open and help have a row here although neither has an entry there.
  std::string_view name;
  // The complete text, from the "Usage:" line to the last newline; CommandUsage adds nothing, so a
  // row must end in its own newline. Values quoted in it are typed out: the 0.25 given for --kelly
  // stands apart from commands::kDefaultKelly, and the weights 10,10,10,9,9,8,8,7 stand apart from
  // race::kFixedWeights. As the text says, each weight is divided by their sum, here 71, so a
  // weight of 10 counts for about 0.141 and the 7 for about 0.099.
  std::string_view text;
};

// One entry a subcommand: its synopsis and what it does, as `korvant help CMD`
// prints it.
constexpr auto kCommandHelp = std::to_array<CommandHelp>({
    {"open",
     "Usage: korvant [GLOBAL OPTIONS] open [--weights W1,...,W8|fitted] [ID|last]\n"
     "\n"
     "Opens a saved race in the race form (the logo is skipped): edit it, rank it\n"
     "and print it as in a new run. It is saved again under the same ID. Its\n"
     "scratched horses take no part in the ranking.\n"
     "Without an ID, in a terminal, it shows the saved races, newest first, to\n"
     "pick one: the arrows and PgUp/PgDn/Home/End move, typing finds races by\n"
     "track or horse name, Enter opens the race, Esc clears the text and Esc\n"
     "again leaves.\n"
     "  --weights W1,...,W8  rank with these eight weights instead of the fixed\n"
     "                       10,10,10,9,9,8,8,7 (each is divided by their sum,\n"
     "                       which must be above 0); saved with the race\n"
     "  --weights fitted     rank with the weights fitted on the saved races with a\n"
     "                       result (at least 30)\n"},
    {"list",
     "Usage: korvant [GLOBAL OPTIONS] list [--all] [--pending] [--track NAME]\n"
     "                                     [--format text|tsv]\n"
     "\n"
     "Lists the saved races, newest first, with the best horse, the winner and\n"
     "the win payoff: the last 20, or every one with --all.\n"
     "  --all            every saved race\n"
     "  --pending        only the ranked races whose result is still due\n"
     "  --track NAME     only the races of this track (case ignored)\n"
     "  --format FORMAT  text (a table, the default) or tsv (one line a race,\n"
     "                   tab-separated, for scripts, with the save time and the\n"
     "                   runner-up's score the table leaves out)\n"},
    {"delete",
     "Usage: korvant [GLOBAL OPTIONS] delete ID...\n"
     "\n"
     "Removes saved races and says which. Their IDs are never used again.\n"},
    {"rank",
     "Usage: korvant [GLOBAL OPTIONS] rank [--format text|csv|json] [--input-data]\n"
     "                                     [--weights W1,...,W8|fitted]\n"
     "                                     [--line [--scale S] [--kelly K]\n"
     "                                     [--bankroll AMOUNT]] FILE...\n"
     "\n"
     "Ranks every race of the race cards (CSV files; - is standard input) without\n"
     "the screen, with the same scores as the results screen. Horses the card\n"
     "marks as scratched take no part and are not ranked.\n"
     "  --format FORMAT      text (the lines of the hard copy, the default), csv or\n"
     "                       json\n"
     "  --input-data         with text, also the lines of the input data\n"
     "  --weights W1,...,W8  rank with these eight weights instead of the fixed\n"
     "                       10,10,10,9,9,8,8,7 (each is divided by their sum,\n"
     "                       which must be above 0)\n"
     "  --weights fitted     rank with the weights fitted on the saved races with a\n"
     "                       result (at least 30)\n"
     "  --line               with csv or json, each horse's line too, as korvant\n"
     "                       line gives it; reads the store, never makes one\n"
     "  --scale S, --kelly K, --bankroll AMOUNT\n"
     "                       as for korvant line; with --no-store, --scale is needed\n"},
    {"import",
     "Usage: korvant [GLOBAL OPTIONS] import [--replace] FILE...\n"
     "\n"
     "Stores the races of race cards (CSV files; - is standard input), all or none.\n"
     "  --replace        replace a saved race with the same date, track and race\n"
     "                   number instead of refusing it as a duplicate\n"},
    {"export",
     "Usage: korvant [GLOBAL OPTIONS] export [-o FILE] ID...|last|--all\n"
     "\n"
     "Writes saved races as a race card (CSV).\n"
     "  -o, --output FILE  write to FILE instead of standard output (- is standard\n"
     "                     output): a file is replaced whole, never half-written,\n"
     "                     and kept as it was when the export fails; a device or\n"
     "                     a FIFO is written through; a link is followed\n"
     "  --all              every saved race\n"},
    {"finish",
     "Usage: korvant [GLOBAL OPTIONS] finish ID|last HORSE... [--payoff AMOUNT]...\n"
     "\n"
     "Records how a saved race was run: the horses in finishing order, the winner\n"
     "first, each by its form row or a beginning of its name that no other horse's\n"
     "name has (case ignored). Fewer than all is fine; recording again replaces.\n"
     "Horses that finished together are their rows joined by = (2=5: a dead heat\n"
     "for the place; the next horse is placed after both).\n"
     "  --payoff AMOUNT  the winner's $2 win payoff, the $2 stake included: 2.00 to\n"
     "                   99,999.99, at most two decimals, a leading $ allowed\n"
     "                   (quote it in a shell: '$12.40'); after a dead heat for\n"
     "                   first, one for each winner, in the order named\n"},
    {"scratch",
     "Usage: korvant [GLOBAL OPTIONS] scratch [--undo] ID|last HORSE...\n"
     "\n"
     "Marks horses of a saved race as scratched (by form row or name beginning):\n"
     "they take no part in its ranking nor in the study.\n"
     "  --undo           the horses run again\n"},
    {"odds",
     "Usage: korvant [GLOBAL OPTIONS] odds ID|last HORSE=ODDS...\n"
     "\n"
     "Records the final tote odds of horses of a saved race, each horse by its form\n"
     "row or a beginning of its name that no other horse's name has (case ignored),\n"
     "then = and its odds to 1: 5-2, 5/2 and 2.5 are all 2.5 to 1, even and 1-1\n"
     "are 1; from 0.05 to 999, a decimal with at most two places. The odds are\n"
     "kept as typed; horses not named keep theirs. Recording odds after the result\n"
     "does not mark the race as edited after it.\n"},
    {"study",
     "Usage: korvant [GLOBAL OPTIONS] study [--track TEXT] [--from DATE] [--to DATE]\n"
     "                                      [--weights W1,...,W8]\n"
     "                                      [--format text|json]\n"
     "\n"
     "Studies the saved races with a result: how often the top pick wins, each\n"
     "factor's impact value, and the weights the results support, fitted and\n"
     "cross-validated against the fixed ones.\n"
     "  --track TEXT       only the races of this track (case ignored)\n"
     "  --from DATE        only the races on or after this date: MM/DD/YY (YY below\n"
     "                     70 is 20YY), or YYYY-MM-DD from 1970 to 2069\n"
     "  --to DATE          only the races on or before this date\n"
     "  --weights W1,...,W8\n"
     "                     also try these eight weights (their sum above 0)\n"
     "  --format FORMAT    text (the default) or json\n"},
    {"line",
     "Usage: korvant [GLOBAL OPTIONS] line ID|last [--weights W1,...,W8|fitted]\n"
     "                                [--scale S] [--kelly K] [--bankroll AMOUNT]\n"
     "                                [--exotics] [--format text|csv|json]\n"
     "\n"
     "The betting line of a saved race: each running horse's chance of winning by\n"
     "the model, its fair odds, and with the final odds recorded its expected\n"
     "return, an overlay mark and a Kelly stake. The model's scale is fitted on\n"
     "the saved races with a result (at least 30).\n"
     "  --weights W1,...,W8  rank and price with these weights\n"
     "  --weights fitted     price with the weights fitted on the races directly\n"
     "  --scale S            the model's scale by hand (above 0), not fitted\n"
     "  --kelly K            the part of full Kelly staked: above 0, at most 1\n"
     "                       (0.25 by default)\n"
     "  --bankroll AMOUNT    stakes in whole dollars of this bankroll (at least 2;\n"
     "                       a stake under $2 is 0), not fractions of it\n"
     "  --exotics            also the ten likeliest exactas and trifectas\n"
     "  --format FORMAT      text (the default), csv or json\n"},
    {"_horses",
     "Usage: korvant [GLOBAL OPTIONS] _horses ID|last\n"
     "\n"
     "For the shell's completion: the horses of a saved race, one line each:\n"
     "the word that names it to finish and scratch (its name, or its form row\n"
     "when the name would be read as something else), its name, and running or\n"
     "scratched, tab-separated. Reads the store and never changes it.\n"},
    {"help",
     "Usage: korvant help [COMMAND]\n"
     "\n"
     "Shows the help, or a command's help.\n"},
});

}  // namespace

// Builds a new string on each call. Its list of commands is written separately from kCommandHelp,
// so a new public command needs a line here as well as a row there. The _horses command has a row
// but is left out of this list, which keeps it hidden while `korvant help _horses` can still find
// its text.
std::string Usage() {
  // The lines are adjacent literals that the compiler joins into one string: a comma between them
  // would break that, and a line without its own \n would run into the next. The columns are
  // spaced by hand. The longest command forms, such as "open [ID|last]", take 14 characters and
  // leave three spaces before the description, so a form longer than 16 would mean moving the
  // whole column.
  return "Usage: korvant [GLOBAL OPTIONS]            type a new race and rank it\n"
         "       korvant [GLOBAL OPTIONS] COMMAND ...\n"
         "       korvant --help | --version\n"
         "\n"
         "Handicaps one horse race: type the race and up to 13 horses with eight\n"
         "ratings each; the horses are ranked by a weighted score, the best at 100.\n"
         "Every race typed is saved, and comes back with korvant open.\n"
         "\n"
         "Commands:\n"
         "  open [ID|last]   open a saved race in the race form (none: pick one)\n"
         "  list             list the saved races, newest first\n"
         "  delete ID...     remove saved races\n"
         "  rank FILE...     rank the races of race cards (CSV) without the screen\n"
         "  import FILE...   store the races of race cards\n"
         "  export ID...     write saved races as a race card\n"
         "  finish ID ...    record the finishing order of a saved race\n"
         "  scratch ID ...   mark horses of a saved race as scratched\n"
         "  odds ID ...      record the final odds of horses of a saved race\n"
         "  study            how the ranking did on the races with a result\n"
         "  line ID|last     the betting line of a saved race: chances, fair odds, stakes\n"
         "  help [COMMAND]   show this help, or a command's\n"
         "\n"
         "Global options:\n"
         "  --printer DEST  where hard copies go: a file path (lines are appended),\n"
         "                  or |COMMAND to send them to a command's input, for\n"
         "                  example '|lp' (run without a shell). The default is\n"
         "                  the file korvant.prn in the current folder. The\n"
         "                  environment variable KORVANT_PRINTER does the same;\n"
         "                  the option wins.\n"
         "  --store PATH    the saved races' file (also KORVANT_STORE); the default\n"
         "                  is $XDG_DATA_HOME/korvant/races.sqlite3\n"
         "  --no-store      keep nothing: the race is not saved\n"
         "  --help          show this help and exit\n"
         "  -V, --version   show the version and exit\n";
}

// Goes through the rows in order and returns a copy of the first match, so the caller owns the
// text. The lookup covers whatever has a row, including help itself and the hidden _horses,
// whether or not the command table can run it. An empty name matches no row and is answered like
// an unknown one; the page for the whole program has to be asked for through Usage.
std::string CommandUsage(const std::string& command) {
  for (const CommandHelp& help : kCommandHelp) {
    // The copy is spelled out because std::string does not convert from a string_view implicitly.
    if (help.name == command) return std::string(help.text);
  }
  // Empty can stand for "no such command" because no row has an empty text; a row added without
  // text would look unknown to callers.
  return {};
}

// Needs only the command and error of the invocation. With the command "delete" the second line is
// "See 'korvant help delete'."; with no command, or with help, it is "See 'korvant help'."
// RefuseCommandLine writes the result to standard error as it stands, so the final newline has to
// be part of it.
std::string RefusalText(const Invocation& invocation) {
  // `help` refused points at the whole help, as `korvant help` shows it.
  const bool ofCommand = !invocation.command.empty() && invocation.command != "help";
  // The command goes in as the invocation holds it, without a lookup. It should therefore be a
  // name with a row in kCommandHelp, or the hint would point at help for which CommandUsage
  // returns an empty string.
  const std::string help = ofCommand ? "korvant help " + invocation.command : "korvant help";
  // Nothing is put between the two parts, so the break after the problem has to come from
  // MessageLine. The error itself should be a single line, as its field in Invocation says, to
  // keep the whole to two.
  return commands::MessageLine(invocation.error) + "See '" + help + "'.\n";
}

}  // namespace korvant::cli
