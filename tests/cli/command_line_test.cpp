/*
 * Checks how argument lists become an Invocation, without running a command. A table first settles
 * whether a line is run, answered with help or a version, or refused; the tests after it read the
 * values the commands carry, and the last ones check the help texts, the wording of a refusal and
 * the choice of a printer. Each test parses its own arguments afresh, so the tests share no state
 * and can run in any order.
 */
#include "cli/command_line.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace korvant::cli {
namespace {

using Action = Invocation::Action;
using Args = std::vector<std::string>;

// Weights must be eight plain numbers whose sum is above 0, so a negative one is fine as long as
// the others outweigh it: 1,1,1,1,1,1,1,-1 sums to 6 and runs, -1,0,0,0,0,0,0,0 sums to -1 and is
// refused. Seven or nine numbers, an exponent such as 1e1 or a letter are refused too. The word
// fitted may stand in their place for some commands, but not together with --scale.
TEST(CommandLine, RunsHelpsOrRefuses) {
  // Just the action and the command are expected here; values are read in the later tests. The
  // rows pin limits from both sides: a payoff of 2 or 99999.99 runs while 0.01 and 100000 are
  // refused, --kelly 1 runs while 1.01 is refused, and a bankroll of 2 runs while 1.99 is refused.
  const struct {
    Args args;
    Action action;
    // The command word the parser had recognised, kept even when its arguments are refused: open 0
    // gives open. It is empty when no known command was found, so frobnicate gives an empty name,
    // while help frobnicate still gives help.
    std::string command;
  } cases[] = {
      {{}, Action::kRun, ""},
      {{"--help"}, Action::kHelp, ""},
      {{"-h"}, Action::kHelp, ""},
      {{"--version"}, Action::kVersion, ""},
      {{"-V"}, Action::kVersion, ""},
      {{"list", "-V"}, Action::kVersion, "list"},
      {{"--printer", "|lp -d office"}, Action::kRun, ""},
      {{"--printer=out.prn"}, Action::kRun, ""},
      {{"--printer"}, Action::kError, ""},
      {{"--printer="}, Action::kError, ""},  // an empty destination is no destination
      {{"--printer", ""}, Action::kError, ""},
      {{"--store", ""}, Action::kError, ""},
      {{"--colour"}, Action::kError, ""},
      {{"race.txt"}, Action::kError, ""},
      {{"open", "42"}, Action::kRun, "open"},
      {{"open", "last"}, Action::kRun, "open"},
      {{"open"}, Action::kRun, "open"},  // the race is picked, in a terminal
      {{"open", "--weights", "1,1,1,1,1,1,1,1"}, Action::kRun, "open"},
      {{"open", "0"}, Action::kError, "open"},
      {{"open", "-3"}, Action::kError, "open"},
      {{"open", "4x"}, Action::kError, "open"},
      {{"open", "1", "2"}, Action::kError, "open"},
      {{"list", "--format", "tsv"}, Action::kRun, "list"},
      {{"list", "--format", "xml"}, Action::kError, "list"},
      {{"delete", "3", "5"}, Action::kRun, "delete"},
      {{"delete", "last"}, Action::kError, "delete"},
      {{"delete"}, Action::kError, "delete"},
      {{"rank", "-"}, Action::kRun, "rank"},
      {{"rank"}, Action::kError, "rank"},
      {{"rank", "--format", "json", "a.csv", "b.csv"}, Action::kRun, "rank"},
      {{"rank", "--weights", "1,2,3,4,5,6,7,8", "a.csv"}, Action::kRun, "rank"},
      {{"rank", "--weights=1,1,1,1,1,1,1,-1", "a.csv"}, Action::kRun, "rank"},
      {{"rank", "--weights", " 0.5, 0,0,0,0,0,0,0 ", "a.csv"}, Action::kRun, "rank"},
      {{"rank", "--weights", "0,0,0,0,0,0,0,0", "a.csv"}, Action::kError, "rank"},
      {{"rank", "--weights", "-1,0,0,0,0,0,0,0", "a.csv"}, Action::kError, "rank"},
      {{"rank", "--weights", "1,2,3", "a.csv"}, Action::kError, "rank"},
      {{"rank", "--weights", "1,2,3,4,5,6,7,8,9", "a.csv"}, Action::kError, "rank"},
      {{"rank", "--weights", "1,x,3,4,5,6,7,8", "a.csv"}, Action::kError, "rank"},
      {{"rank", "--weights", "1e1,1,1,1,1,1,1,1", "a.csv"}, Action::kError, "rank"},
      {{"rank", "a.csv", "--weights"}, Action::kError, "rank"},
      {{"open", "--weights", "1,1,1,1,1,1,1,1", "3"}, Action::kRun, "open"},
      {{"open", "last", "--weights", "0,0,0,0,0,0,0,0"}, Action::kError, "open"},
      {{"import", "--weights", "1,1,1,1,1,1,1,1", "a.csv"}, Action::kError, "import"},
      {{"import", "--replace", "a.csv"}, Action::kRun, "import"},
      {{"export", "--all"}, Action::kRun, "export"},
      {{"export", "-o", "card.csv", "last", "7"}, Action::kRun, "export"},
      {{"export"}, Action::kError, "export"},
      {{"export", "--all", "7"}, Action::kError, "export"},
      {{"finish", "3", "2", "Blue", "--payoff", "12.60"}, Action::kRun, "finish"},
      {{"finish", "last", "Quiet Quaker"}, Action::kRun, "finish"},
      {{"finish", "3"}, Action::kError, "finish"},  // no horse
      {{"finish"}, Action::kError, "finish"},
      {{"finish", "x", "1"}, Action::kError, "finish"},
      {{"finish", "3", "1", "--payoff"}, Action::kError, "finish"},
      {{"finish", "3", "1", "--payoff", "0"}, Action::kError, "finish"},
      {{"finish", "3", "1", "--payoff", "0.00"}, Action::kError, "finish"},
      {{"finish", "3", "1", "--payoff=-4"}, Action::kError, "finish"},
      {{"finish", "3", "1", "--payoff", "1e3"}, Action::kError, "finish"},
      {{"finish", "3", "1", "--payoff", "inf"}, Action::kError, "finish"},
      {{"finish", "3", "1", "--payoff", "$4.20"}, Action::kRun, "finish"},
      {{"finish", "3", "1", "--payoff", "0.01"}, Action::kError, "finish"},
      {{"finish", "3", "1", "--payoff", "12.345"}, Action::kError, "finish"},
      {{"finish", "3", "1", "--payoff", "99999.99"}, Action::kRun, "finish"},
      {{"finish", "3", "1", "--payoff", "100000"}, Action::kError, "finish"},
      {{"finish", "3", "1", "--payoff", "100000000000000000000000000000000"},
       Action::kError,
       "finish"},
      {{"finish", "3", "1", "--payoff", "4.2.0"}, Action::kError, "finish"},
      {{"finish", "3", "1", "--payoff", ".4"}, Action::kError, "finish"},
      {{"finish", "3", "1", "--payoff", "2"}, Action::kRun, "finish"},
      {{"scratch", "3", "5", "7"}, Action::kRun, "scratch"},
      {{"scratch", "--undo", "last", "Blue"}, Action::kRun, "scratch"},
      {{"scratch", "3"}, Action::kError, "scratch"},
      {{"scratch", "0", "1"}, Action::kError, "scratch"},
      {{"odds", "3", "1=5-2", "Blue=even"}, Action::kRun, "odds"},
      {{"odds", "last", "2=7/3"}, Action::kRun, "odds"},
      {{"odds", "3"}, Action::kError, "odds"},  // no horse
      {{"odds", "x", "1=2"}, Action::kError, "odds"},
      {{"study"}, Action::kRun, "study"},
      {{"study", "--track", "Belmont", "--from", "01/01/90", "--to", "12/31/25"},
       Action::kRun,
       "study"},
      {{"study", "--format", "json", "--weights", "1,2,3,4,5,6,7,-8"}, Action::kRun, "study"},
      {{"study", "--format", "csv"}, Action::kError, "study"},
      {{"study", "--track", ""}, Action::kError, "study"},
      {{"study", "--from", "13/01/90"}, Action::kError, "study"},
      {{"study", "--from", "02/30/91"}, Action::kError, "study"},
      {{"study", "--to", "1991-06-14"}, Action::kRun, "study"},
      {{"study", "--to", "2091-06-14"}, Action::kError, "study"},    // outside the window
      {{"study", "--from", "2000-02-29"}, Action::kError, "study"},  // the form's 1900
      {{"study", "--from", "0000-01-01"}, Action::kError, "study"},
      {{"study", "--to", "  /  /  "}, Action::kError, "study"},
      {{"study", "--weights", "1,2,3,4,5,6,7"}, Action::kError, "study"},
      {{"study", "--weights", "1,1,1,1,-1,-1,-1,-1"}, Action::kError, "study"},  // sum 0
      {{"study", "--weights", "1,1,1,1,1,1,1,x"}, Action::kError, "study"},
      {{"study", "extra"}, Action::kError, "study"},
      {{"line", "3"}, Action::kRun, "line"},
      {{"line"}, Action::kError, "line"},
      {{"line", "last", "--weights", "fitted", "--format", "csv", "--exotics"},
       Action::kRun,
       "line"},
      {{"line", "last", "--weights", "fitted", "--scale", "2"}, Action::kError, "line"},
      {{"line", "last", "--weights", "1,1,1,1,1,1,1,1", "--scale", "2"}, Action::kRun, "line"},
      {{"line", "last", "--weights", "fit"}, Action::kError, "line"},
      {{"line", "3", "--format", "tsv"}, Action::kError, "line"},
      {{"line", "3", "--scale", "0"}, Action::kError, "line"},
      {{"line", "3", "--scale", "-1"}, Action::kError, "line"},
      {{"line", "3", "--scale", "1e3"}, Action::kError, "line"},
      {{"line", "3", "--scale", "inf"}, Action::kError, "line"},
      {{"line", "3", "--scale", "nan"}, Action::kError, "line"},
      {{"line", "3", "--scale", "0.001"}, Action::kRun, "line"},
      {{"line", "3", "--kelly", "1"}, Action::kRun, "line"},
      {{"line", "3", "--kelly", "0"}, Action::kError, "line"},
      {{"line", "3", "--kelly", "1.01"}, Action::kError, "line"},
      {{"line", "3", "--kelly", "0.1x"}, Action::kError, "line"},
      {{"line", "3", "--bankroll", "2"}, Action::kRun, "line"},
      {{"line", "3", "--bankroll", "1.99"}, Action::kError, "line"},
      {{"line", "3", "--bankroll", ""}, Action::kError, "line"},
      {{"rank", "--line", "--format", "csv", "a.csv"}, Action::kRun, "rank"},
      {{"rank", "--line", "a.csv"}, Action::kError, "rank"},  // text has no columns to add
      {{"rank", "--scale", "2", "--format", "csv", "a.csv"}, Action::kError, "rank"},
      {{"rank", "--kelly", "1", "--format", "json", "a.csv"}, Action::kError, "rank"},
      {{"--no-store", "rank", "--line", "--format", "json", "a.csv"}, Action::kError, "rank"},
      {{"--no-store", "rank", "--line", "--format", "json", "--scale", "3", "a.csv"},
       Action::kRun,
       "rank"},
      {{"--no-store", "rank", "--weights", "fitted", "a.csv"}, Action::kError, "rank"},
      {{"rank", "--weights", "fitted", "a.csv"}, Action::kRun, "rank"},
      {{"rank", "--line", "--weights", "fitted", "--scale", "1", "--format", "csv", "a.csv"},
       Action::kError,
       "rank"},
      {{"open", "--weights", "fitted", "3"}, Action::kRun, "open"},
      {{"study", "--weights", "fitted"}, Action::kError, "study"},
      {{"list", "--store", "my.sqlite3"}, Action::kRun, "list"},  // globals after the command
      {{"open", "--help"}, Action::kHelp, "open"},                // help wins over the missing ID
      {{"help", "export"}, Action::kHelp, "help"},
      {{"help", "frobnicate"}, Action::kError, "help"},
      {{"frobnicate"}, Action::kError, ""},
  };
  for (const auto& c : cases) {
    const Invocation in = ParseCommandLine(c.args);
    const std::string line = c.args.empty() ? "(none)" : testing::PrintToString(c.args);
    EXPECT_EQ(in.action, c.action) << line << ": " << in.error;
    EXPECT_EQ(in.command, c.command) << line;
    // Comparing two booleans checks both directions: a refusal must carry a message, and a line
    // that is not refused must carry none.
    EXPECT_EQ(in.action == Action::kError, !in.error.empty()) << line;
    // text belongs to help alone, so a version request such as -V must leave it empty.
    EXPECT_EQ(in.action == Action::kHelp, !in.text.empty()) << line;
  }
}

TEST(CommandLine, CarriesEachCommandsValues) {
  const Invocation open = ParseCommandLine({"--no-store", "--printer", "|lp", "open", "last"});
  EXPECT_EQ(open.open.race, "last");
  EXPECT_TRUE(open.global.noStore);
  EXPECT_EQ(open.global.printer, "|lp");
  const Invocation list = ParseCommandLine({"--store", "s.db", "list", "--all"});
  EXPECT_TRUE(list.list.all);
  EXPECT_EQ(list.list.format, "text");
  EXPECT_EQ(list.global.store, "s.db");
  const Invocation rank = ParseCommandLine({"rank", "--input-data", "a.csv", "-"});
  EXPECT_TRUE(rank.rank.inputData);
  // A lone - counts as a file and not as an option, and the files keep the order they were typed
  // in.
  EXPECT_EQ(rank.rank.files, (Args{"a.csv", "-"}));
  const Invocation exportCard = ParseCommandLine({"export", "--output", "c.csv", "3", "last"});
  EXPECT_EQ(exportCard.exportCard.output, "c.csv");
  EXPECT_EQ(exportCard.exportCard.races, (Args{"3", "last"}));
  EXPECT_EQ(ParseCommandLine({"delete", "9", "12"}).remove.races, (Args{"9", "12"}));
}

TEST(CommandLine, CarriesTheResultCommandsValues) {
  // The first word after the command is the race and the remaining words are horses, numbers and
  // names alike. An option and its value are taken out wherever they stand.
  const Invocation finish = ParseCommandLine({"finish", "7", "Blue", "2", "--payoff", "12.60"});
  EXPECT_EQ(finish.finish.race, "7");
  EXPECT_EQ(finish.finish.horses, (Args{"Blue", "2"}));
  // The comparison is exact, so the text 12.60 has to become the very double that the literal 12.6
  // denotes.
  EXPECT_EQ(finish.finish.payoffs, std::vector<double>{12.6});
  EXPECT_TRUE(ParseCommandLine({"finish", "7", "1"}).finish.payoffs.empty());
  // A dead heat for first: one payoff for each winner, the horses after them.
  const Invocation heat =
      ParseCommandLine({"finish", "7", "2=5", "--payoff", "4.20", "3", "--payoff", "3.80", "1"});
  // 2=5 stays one argument: the parser carries the tie unsplit, and the value after each --payoff
  // does not end up among the horses.
  EXPECT_EQ(heat.finish.horses, (Args{"2=5", "3", "1"}));
  // A repeated --payoff adds to the list instead of replacing the earlier value, and the order
  // matters because it pairs payoffs with winners.
  EXPECT_EQ(heat.finish.payoffs, (std::vector<double>{4.2, 3.8}));
  const Invocation scratch = ParseCommandLine({"scratch", "last", "3", "--undo"});
  EXPECT_EQ(scratch.scratch.race, "last");
  EXPECT_EQ(scratch.scratch.horses, (Args{"3"}));
  EXPECT_TRUE(scratch.scratch.undo);
  EXPECT_FALSE(ParseCommandLine({"scratch", "4", "1"}).scratch.undo);
  const Invocation odds = ParseCommandLine({"odds", "last", "1=5-2", "Blue=Shoe=even"});
  EXPECT_EQ(odds.odds.race, "last");
  EXPECT_EQ(odds.odds.prices, (Args{"1=5-2", "Blue=Shoe=even"}));
  const Invocation study = ParseCommandLine({"study", "--track", "del mar", "--to", "06/14/91",
                                             "--weights", "1,1,1,1,1,1,1,1", "--format", "json"});
  EXPECT_EQ(study.study.track, "del mar");
  EXPECT_FALSE(study.study.from);
  // A date is carried as one number, year * 10000 + month * 100 + day, so 06/14/91 becomes
  // 19910000 + 600 + 14 = 19910614. Such numbers sort in date order.
  EXPECT_EQ(study.study.to, 19910614);
  // The first element is no typed weight: it stays 0 and the eight typed numbers follow it.
  EXPECT_EQ(study.study.weights, (race::FactorWeights{0, 1, 1, 1, 1, 1, 1, 1, 1}));
  EXPECT_EQ(study.study.format, "json");
  EXPECT_EQ(ParseCommandLine({"study"}).study.format, "text");
  // YYYY-MM-DD names the same day as MM/DD/YY under the window.
  EXPECT_EQ(ParseCommandLine({"study", "--from", "2004-02-29"}).study.from, 20040229);
  // The two-digit year 04 reads as 2004, a leap year, so 29 February is accepted. In the table
  // above 2000-02-29 is refused, because there the year 00 stands for 1900, which had no such day.
  EXPECT_EQ(ParseCommandLine({"study", "--from", "02/29/04"}).study.from, 20040229);
  EXPECT_EQ(ParseCommandLine({"study", "--to", "1970-01-01"}).study.to, 19700101);
}

TEST(CommandLine, CarriesTheWeightsAsGivenAndNoneWithoutTheOption) {
  // An empty optional tells a caller that no weights were given, which a set of default numbers
  // could not.
  EXPECT_FALSE(ParseCommandLine({"rank", "a.csv"}).rank.weights);
  EXPECT_FALSE(ParseCommandLine({"open", "3"}).open.weights);
  // The last weight is negative, but the sum is 28 - 8.5 = 19.5, so the list is accepted.
  const Invocation rank = ParseCommandLine({"rank", "--weights", "1,2,3,4,5,6,7,-8.5", "a.csv"});
  // This has to stop the test, because the next line dereferences the optional.
  ASSERT_TRUE(rank.rank.weights);
  EXPECT_EQ(*rank.rank.weights, (race::FactorWeights{0, 1, 2, 3, 4, 5, 6, 7, -8.5f}));
  EXPECT_EQ(rank.rank.files, (Args{"a.csv"}));
  // A weight may leave out the digit before the point, which a payoff may not: .4 is refused in
  // the table above.
  const Invocation open = ParseCommandLine({"open", "--weights", "0,0,0,0,0,0,0,.25", "last"});
  ASSERT_TRUE(open.open.weights);
  EXPECT_EQ(*open.open.weights, (race::FactorWeights{0, 0, 0, 0, 0, 0, 0, 0, 0.25f}));
  EXPECT_EQ(open.open.race, "last");
  const Invocation zero = ParseCommandLine({"rank", "--weights", "0,0,0,0,0,0,0,0", "a.csv"});
  // Only this part of the message is fixed; the words around it may change without breaking the
  // test.
  EXPECT_NE(zero.error.find("sum must be above 0"), std::string::npos) << zero.error;
}

TEST(CommandLine, CarriesTheLinesValues) {
  const Invocation line =
      ParseCommandLine({"line", "last", "--scale", "2.5", "--kelly", "0.5", "--bankroll", "250.50",
                        "--exotics", "--format", "json", "--weights", "1,1,1,1,1,1,1,2"});
  EXPECT_EQ(line.line.race, "last");
  EXPECT_EQ(line.line.scale, 2.5);
  EXPECT_EQ(line.line.kelly, 0.5);
  EXPECT_EQ(line.line.bankroll, 250.5);
  EXPECT_TRUE(line.line.exotics);
  EXPECT_EQ(line.line.format, "json");
  EXPECT_EQ(line.line.weights, (race::FactorWeights{0, 1, 1, 1, 1, 1, 1, 1, 2}));
  // Typed weights and the word fitted exclude each other: one fills weights, the other sets
  // fittedWeights, and the one not used stays unset.
  EXPECT_FALSE(line.line.fittedWeights);
  const Invocation plain = ParseCommandLine({"line", "4"});
  // Each of these is optional and is left empty rather than given a default, so a later step can
  // tell an omitted value from a typed one.
  EXPECT_FALSE(plain.line.scale || plain.line.kelly || plain.line.bankroll || plain.line.weights);
  EXPECT_EQ(plain.line.format, "text");
  const Invocation fitted = ParseCommandLine({"open", "--weights", "fitted", "2"});
  EXPECT_TRUE(fitted.open.fittedWeights);
  EXPECT_FALSE(fitted.open.weights);
  const Invocation rank = ParseCommandLine(
      {"rank", "--line", "--format", "csv", "--bankroll", "100", "--weights", "fitted", "a.csv"});
  EXPECT_TRUE(rank.rank.line && rank.rank.fittedWeights);
  EXPECT_EQ(rank.rank.bankroll, 100);
}

TEST(CommandLine, HelpNamesEveryCommandAndEachHasItsOwn) {
  const std::string usage = Usage();
  // The names are written out by hand, so a new command is checked here only once it is added to
  // this list.
  for (const char* command : {"open", "list", "delete", "rank", "import", "export", "finish",
                              "scratch", "odds", "study", "line", "help"}) {
    // Two spaces before the name and one after match its entry in the list of commands; a mention
    // inside a longer word, such as line inside --line, does not count.
    EXPECT_NE(usage.find(std::string("  ") + command + " "), std::string::npos) << command;
    EXPECT_EQ(ParseCommandLine({"help", command}).text, CommandUsage(command)) << command;
    EXPECT_EQ(ParseCommandLine({command, "--help"}).text, CommandUsage(command)) << command;
    EXPECT_NE(CommandUsage(command).find(std::string("korvant ")), std::string::npos) << command;
  }
  EXPECT_EQ(ParseCommandLine({"help"}).text, usage);
}

// A refused line is told in two lines: the problem, then where the help is.
TEST(CommandLine, RefusalSaysTheProblemAndWhereTheHelpIs) {
  // A row with an empty problem leaves the first line open and checks only the shape and the help
  // it points at. The help is the command's own once a command was recognised, even if a global
  // option before it was wrong, as in --store with an empty value before list.
  const struct {
    Args args;
    std::string problem;  // the first line; empty: the parser's own words
    std::string help;     // what the second line points at
  } cases[] = {
      {{"lst"}, "no command 'lst'; did you mean list?", "korvant help"},
      {{"--store", "s.db", "finsh", "3", "1"},
       "no command 'finsh'; did you mean finish?",
       "korvant help"},
      {{"--printer", "x.prn", "port"},
       "no command 'port'; did you mean import or export?",
       "korvant help"},
      {{"frobnicate"}, "no command 'frobnicate'", "korvant help"},
      {{"race.txt"}, "no command 'race.txt'", "korvant help"},
      {{"help", "lsit"}, "no command 'lsit'; did you mean list?", "korvant help"},
      {{"help", "open", "list"}, "help takes one command", "korvant help"},
      {{"--colour"}, "", "korvant help"},
      {{"--store", "", "list"}, "", "korvant help list"},  // list is a command, the value is wrong
      {{"open", "0"}, "", "korvant help open"},
      {{"list", "--format", "xml"}, "", "korvant help list"},
      {{"finish", "3", "1", "--payoff", "0"}, "", "korvant help finish"},
      {{"export"}, "export needs race IDs, 'last' or --all", "korvant help export"},
  };
  for (const auto& c : cases) {
    const Invocation in = ParseCommandLine(c.args);
    const std::string line = testing::PrintToString(c.args);
    ASSERT_EQ(in.action, Action::kError) << line;
    const std::string text = RefusalText(in);
    const std::string expectedEnd = "\nSee '" + c.help + "'.\n";
    // Sizes are unsigned: for a text shorter than the ending, the subtraction below would wrap
    // round and substr would throw.
    ASSERT_GE(text.size(), expectedEnd.size()) << line;
    EXPECT_EQ(text.substr(text.size() - expectedEnd.size()), expectedEnd) << line << ": " << text;
    // The expected ending holds both line breaks, so this also shows that the message itself has
    // none.
    EXPECT_EQ(std::count(text.begin(), text.end(), '\n'), 2) << line << ": " << text;
    // rfind from position 0 can match only at the very start, which makes it a test for the
    // prefix.
    EXPECT_EQ(text.rfind("korvant: ", 0), 0u) << line << ": " << text;
    if (!c.problem.empty()) {
      EXPECT_EQ(in.error, c.problem) << line;
    }
    // Both sides are 0 when the message begins with "no command" and npos when it does not contain
    // it. Rows with an empty problem thus check that a wrong value is not reported as an unknown
    // command.
    EXPECT_EQ(in.error.find("no command"), c.problem.find("no command"))
        << line << ": " << in.error;
  }
}

TEST(CommandLine, TheOptionWinsOverTheEnvironment) {
  const Invocation given = ParseCommandLine({"--printer", "a.prn"});
  EXPECT_EQ(PrinterDestination(given.global, "|lp"), "a.prn");
  const Invocation none = ParseCommandLine({});
  EXPECT_EQ(PrinterDestination(none.global, "|lp"), "|lp");
  // A null pointer is what getenv returns for a variable that is not set; it gives an empty
  // destination.
  EXPECT_EQ(PrinterDestination(none.global, nullptr), "");
  EXPECT_EQ(PrinterDestination(none.global, ""), "");  // empty counts as unset
}

}  // namespace
}  // namespace korvant::cli
