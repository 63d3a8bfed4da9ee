/*
 * Turns the argument words into an Invocation: an action, the command's name and its options, or
 * an error text. ParseCommandLine declares the commands with their options bound to fields of the
 * Invocation and lets CLI11 fill them. It then judges the outcome in a fixed order: an unknown
 * command word, a request for help, a parse error, rules that span several options, and last the
 * version. Validators see an option's text before its callback converts it, so the callbacks take
 * a good reading for granted. Nothing is run or printed here.
 */
#include "cli/command_line.h"

#include <CLI/CLI.hpp>
#include <algorithm>
#include <charconv>
#include <cmath>
#include <variant>

#include "cli/nearest_names.h"
#include "race/weights_text.h"
#include "rules/payoff.h"
#include "rules/race_date.h"
#include "rules/race_id.h"
#include "study/race_filter.h"

namespace korvant::cli {
namespace {

// A CLI11 validator accepts by returning the empty text and refuses by returning a message; the
// validators below all work this way.
const CLI::Validator kNotEmpty(
    [](const std::string& value) {
      return value.empty() ? std::string("must not be empty") : std::string();
    },
    "", "NOT_EMPTY");

bool IsRaceId(const std::string& text) {
  return rules::ReadRaceId(text).has_value();
}

const CLI::Validator kRaceId(
    [](const std::string& value) {
      return IsRaceId(value) ? std::string() : "'" + value + "' is not a race ID";
    },
    "", "ID");

const CLI::Validator kRaceIdOrLast(
    [](const std::string& value) {
      return value == "last" || IsRaceId(value) ? std::string()
                                                : "'" + value + "' is not a race ID or 'last'";
    },
    "", "ID|last");

const CLI::Validator kPayoff(
    [](const std::string& value) {
      return rules::ReadPayoff(value).Good()
                 ? std::string()
                 : "'" + value + "' is not a payoff: a payoff is " + rules::PayoffRuleText();
    },
    "", "AMOUNT");

// ReadDateOption decides here and also converts in AddDateOption, so the check and the stored date
// cannot disagree.
const CLI::Validator kStudyDate(
    [](const std::string& value) {
      if (study::ReadDateOption(value)) return std::string();
      return "'" + value + "' is not a date the race form takes: MM/DD/YY, or YYYY-MM-DD from " +
             std::to_string(rules::kWindowFirstYear) + " to " +
             std::to_string(rules::kWindowLastYear) +
             " (February 29 of 00 or 2000 excepted: " + "the form counts 00 as 1900)";
    },
    "", "DATE");

const CLI::Validator kWeights(
    [](const std::string& value) {
      // ParseWeights gives either the weights or the text of the problem, which becomes the
      // refusal as it stands.
      const auto weights = race::ParseWeights(value);
      if (const auto* problem = std::get_if<std::string>(&weights)) return *problem;
      return std::string();
    },
    "", "W1,...,W8");

// A whole decimal number as typed: digits with an optional point and sign,
// nothing after it; nullopt for anything else (an infinity, NaN, hex).
std::optional<double> ReadDecimal(const std::string& text) {
  double value = 0;
  const char* end = text.data() + text.size();
  // The fixed format takes no exponent: "1e3" stops at the e, and stop != end refuses it. "+2" and
  // " 2" fail at once, since from_chars skips neither a plus nor a blank. "-2" is read, and the
  // bounds have to refuse it. "inf" and "nan" are read too, hence the isfinite test.
  const auto [stop, error] = std::from_chars(text.data(), end, value, std::chars_format::fixed);
  if (text.empty() || error != std::errc() || stop != end || !std::isfinite(value))
    return std::nullopt;
  return value;
}

// The range of a number option and the words for its refusal. An infinite high means no upper
// limit, as ReadDecimal returns finite numbers only.
struct NumberBounds {
  double low = 0;
  bool lowIncluded = false;
  double high = INFINITY;
  const char* typeName = "";
  // Completes the message "'0' is not ...", so it has to read on from there.
  const char* rule = "";
  bool Holds(double value) const {
    // With kKellyBounds 0 fails, 0.25 and 1 hold and 1.5 fails; kBankrollBounds takes its low end,
    // 2, as well.
    return (lowIncluded ? value >= low : value > low) && value <= high;
  }
};

const NumberBounds kScaleBounds{0, false, INFINITY, "S", "a scale: a number above 0"};
const NumberBounds kKellyBounds{0, false, 1, "K", "a part of full Kelly: above 0 and at most 1"};
const NumberBounds kBankrollBounds{2, true, INFINITY, "AMOUNT",
                                   "a bankroll: a number of dollars of at least 2"};

// The callback keeps a reference to date and runs during the parse, so the field must live, and
// stay in place, until then. The same holds for the other option helpers.
void AddDateOption(CLI::App& command, const std::string& name,
                   std::optional<study::DateKey>& date) {
  command
      .add_option_function<std::string>(
          name, [&date](const std::string& value) { date = study::ReadDateOption(value); })
      ->type_name("DATE")
      ->check(kStudyDate);
}

void AddWeightsOption(CLI::App& command, std::optional<race::FactorWeights>& weights) {
  command
      .add_option_function<std::string>(
          "--weights",
          [&weights](const std::string& value) {
            // std::get would throw on a problem text; kWeights has refused such a value before
            // this runs.
            weights = std::get<race::FactorWeights>(race::ParseWeights(value));
          })
      ->type_name("W1,...,W8")
      ->check(kWeights);
}

// --weights W1,...,W8 or --weights fitted: the weights fitted on the saved
// races with a result.
constexpr const char* kFitted = "fitted";

void AddWeightsOption(CLI::App& command, std::optional<race::FactorWeights>& weights,
                      bool& fitted) {
  command
      .add_option_function<std::string>(
          "--weights",
          [&weights, &fitted](const std::string& value) {
            // For "fitted" the weights stay unset and the flag alone carries the choice; no
            // fitting happens while parsing.
            fitted = value == kFitted;
            if (!fitted) weights = std::get<race::FactorWeights>(race::ParseWeights(value));
          })
      ->type_name("W1,...,W8|fitted")
      ->check(CLI::Validator(
          [](const std::string& value) {
            // Any other text goes to kWeights, so both overloads refuse bad weights in the same
            // words.
            return value == kFitted ? std::string() : kWeights(value);
          },
          "", "W1,...,W8|fitted"));
}

// A decimal number within its bounds: `low` (excluded unless lowIncluded) to
// `high` (included).
void AddNumberOption(CLI::App& command, const std::string& name, std::optional<double>& number,
                     const NumberBounds& bounds) {
  // The text is read twice: the validator holds it against the bounds, then the callback stores
  // it. The bounds are copied into the validator, while number is held by reference.
  command
      .add_option_function<std::string>(
          name, [&number](const std::string& value) { number = ReadDecimal(value); })
      ->type_name(bounds.typeName)
      ->check(CLI::Validator(
          [bounds](const std::string& value) {
            const std::optional<double> read = ReadDecimal(value);
            if (read && bounds.Holds(*read)) return std::string();
            return "'" + value + "' is not " + bounds.rule;
          },
          "", bounds.typeName));
}

// Every subcommand takes -h/--help for its own help; the parser's built-in
// help is off, so the texts are ours.
CLI::App* AddCommand(CLI::App& app, const std::string& name, bool& help) {
  CLI::App* command = app.add_subcommand(name);
  // The flag of each command and the global one set the same bool; the command's name tells later
  // which help is meant.
  command->add_flag("-h,--help", help);
  // Lets global options stand after the command: "list --store p" reads like "--store p list".
  command->fallthrough();
  return command;
}

void AddGlobalOptions(CLI::App& app, Invocation& invocation, bool& help, bool& version) {
  // This has to come first. The built-in flag would clash with our own -h,--help, and subcommands
  // inherit their parent's help flag when they are created, so AddGlobalOptions must run before
  // any command is added.
  app.set_help_flag();
  app.add_flag("-h,--help", help);
  app.add_flag("-V,--version", version);
  app.add_option("--printer", invocation.global.printer)->type_name("DEST")->check(kNotEmpty);
  app.add_option("--store", invocation.global.store)->type_name("PATH")->check(kNotEmpty);
  app.add_flag("--no-store", invocation.global.noStore);
}

void AddStoreCommands(CLI::App& app, Invocation& in, bool& help) {
  CLI::App* open = AddCommand(app, "open", help);
  // Without an ID the race is picked from the saved races, in a terminal.
  open->add_option("ID|last", in.open.race)->check(kRaceIdOrLast);
  AddWeightsOption(*open, in.open.weights, in.open.fittedWeights);
  CLI::App* list = AddCommand(app, "list", help);
  list->add_flag("--all", in.list.all);
  list->add_option("--format", in.list.format)->check(CLI::IsMember({"text", "tsv"}));
  list->add_flag("--pending", in.list.pending);
  list->add_option("--track", in.list.track)->type_name("NAME")->check(kNotEmpty);
  AddCommand(app, "delete", help)->add_option("ID", in.remove.races)->required()->check(kRaceId);
}

void AddResultCommands(CLI::App& app, Invocation& in, bool& help) {
  CLI::App* finish = AddCommand(app, "finish", help);
  // Positionals fill in the order they are added, so the race must be declared before the horses:
  // in "finish last 4" the race is "last" and 4 is a horse.
  finish->add_option("ID|last", in.finish.race)->required()->check(kRaceIdOrLast);
  finish->add_option("HORSE", in.finish.horses)->required();
  // An option with a vector value would go on taking the words after it, horses included. With
  // allow_extra_args(false) each --payoff takes one value, and further payoffs repeat the option.
  finish
      ->add_option_function<std::vector<std::string>>(
          "--payoff",
          [&in](const std::vector<std::string>& values) {
            // kPayoff has passed every value by now, so each reading is used without asking Good()
            // again. The payoffs keep the order in which they were typed.
            for (const std::string& value : values)
              in.finish.payoffs.push_back(rules::ReadPayoff(value).value);
          })
      ->type_name("AMOUNT")
      ->check(kPayoff)
      ->allow_extra_args(false);
  CLI::App* scratch = AddCommand(app, "scratch", help);
  scratch->add_option("ID|last", in.scratch.race)->required()->check(kRaceIdOrLast);
  scratch->add_option("HORSE", in.scratch.horses)->required();
  scratch->add_flag("--undo", in.scratch.undo);
  CLI::App* odds = AddCommand(app, "odds", help);
  odds->add_option("ID|last", in.odds.race)->required()->check(kRaceIdOrLast);
  // The parser only asks that something is given; the form of HORSE=ODDS is not checked here.
  odds->add_option("HORSE=ODDS", in.odds.prices)->required();
  CLI::App* study = AddCommand(app, "study", help);
  study->add_option("--track", in.study.track)->type_name("TEXT")->check(kNotEmpty);
  AddDateOption(*study, "--from", in.study.from);
  AddDateOption(*study, "--to", in.study.to);
  // This is the overload without the fitted choice: for study the word "fitted" goes to
  // ParseWeights like any other text.
  AddWeightsOption(*study, in.study.weights);
  study->add_option("--format", in.study.format)->check(CLI::IsMember({"text", "json"}));
  CLI::App* line = AddCommand(app, "line", help);
  line->add_option("ID|last", in.line.race)->required()->check(kRaceIdOrLast);
  AddWeightsOption(*line, in.line.weights, in.line.fittedWeights);
  AddNumberOption(*line, "--scale", in.line.scale, kScaleBounds);
  AddNumberOption(*line, "--kelly", in.line.kelly, kKellyBounds);
  AddNumberOption(*line, "--bankroll", in.line.bankroll, kBankrollBounds);
  line->add_flag("--exotics", in.line.exotics);
  line->add_option("--format", in.line.format)->check(CLI::IsMember({"text", "csv", "json"}));
}

void AddCardCommands(CLI::App& app, Invocation& in, bool& help) {
  CLI::App* rank = AddCommand(app, "rank", help);
  rank->add_option("--format", in.rank.format)->check(CLI::IsMember({"text", "csv", "json"}));
  rank->add_flag("--input-data", in.rank.inputData);
  AddWeightsOption(*rank, in.rank.weights, in.rank.fittedWeights);
  rank->add_flag("--line", in.rank.line);
  // The three numbers are accepted here with or without --line; CheckRankLine judges the
  // combination after the parse.
  AddNumberOption(*rank, "--scale", in.rank.scale, kScaleBounds);
  AddNumberOption(*rank, "--kelly", in.rank.kelly, kKellyBounds);
  AddNumberOption(*rank, "--bankroll", in.rank.bankroll, kBankrollBounds);
  rank->add_option("FILE", in.rank.files)->required();
  CLI::App* import = AddCommand(app, "import", help);
  import->add_flag("--replace", in.import.replace);
  import->add_option("FILE", in.import.files)->required();
  CLI::App* exportCard = AddCommand(app, "export", help);
  exportCard->add_option("-o,--output", in.exportCard.output)->type_name("FILE")->check(kNotEmpty);
  CLI::Option* all = exportCard->add_flag("--all", in.exportCard.all);
  // IDs together with --all are a parse error through excludes; giving neither is left to
  // CheckCombinations.
  exportCard->add_option("ID|last", in.exportCard.races)->check(kRaceIdOrLast)->excludes(all);
}

// For the shell completions, and so kept out of the help's list and the
// suggestions: the words that name a race's horses (commands/horse_words.h).
void AddCompletionCommands(CLI::App& app, Invocation& in, bool& help) {
  CLI::App* horses = AddCommand(app, "_horses", help);
  // CLI11 hides a command whose group is empty, and CommandNames filters on the same mark.
  horses->group("");
  horses->add_option("ID|last", in.horseWords.race)->required()->check(kRaceIdOrLast);
}

// The commands the line takes, as the parser knows them, but the hidden ones.
std::vector<std::string> CommandNames(CLI::App& app) {
  std::vector<std::string> names;
  // With a filter, get_subcommands goes through all declared commands; without one, as in
  // ParseCommandLine, it returns those the line used.
  for (const CLI::App* command :
       app.get_subcommands([](const CLI::App* command) { return !command->get_group().empty(); }))
    names.push_back(command->get_name());
  return names;
}

// "no command 'lst'; did you mean list?", the suggestion only when a command is near.
std::string NoCommandText(const std::string& word, const std::vector<std::string>& names) {
  std::string text = "no command '" + word + "'";
  const std::vector<std::string> nearest = NearestNames(word, names);
  for (size_t i = 0; i < nearest.size(); ++i) {
    // Three names a, b and c give "; did you mean a, b or c?", two give "a or b".
    text += i == 0 ? "; did you mean " : i + 1 == nearest.size() ? " or " : ", ";
    text += nearest[i];
  }
  return nearest.empty() ? text : text + "?";
}

// The first word of the line that is neither an option nor an option's value:
// where a command stands. Empty when there is none.
std::string FirstWord(const CLI::App& app, const std::vector<std::string>& args) {
  for (size_t i = 0; i < args.size(); ++i) {
    const std::string& arg = args[i];
    // After "--" the next word counts as a plain word, even with a dash in front.
    if (arg == "--") return i + 1 < args.size() ? args[i + 1] : "";
    // A lone "-" is a word too, not an option.
    if (arg.size() < 2 || arg[0] != '-') return arg;
    const CLI::Option* option = app.get_option_no_throw(arg);
    // In "--store p lst" the p must be skipped, or it would be taken for the command. "--store=p"
    // is not found under that name and carries its value with it, so nothing more is skipped;
    // flags expect no value.
    if (option != nullptr && option->get_items_expected_min() > 0) ++i;  // its value
  }
  return {};
}

// What the parser cannot say by itself: export needs races or --all, and
// `help` names at most one known command.
std::string CheckRankLine(const RankArgs& rank, bool noStore) {
  // One problem is reported at a time, the first in this order. The numbers are tested for being
  // given, not for their value.
  if (!rank.line && (rank.scale || rank.kelly || rank.bankroll))
    return "--scale, --kelly and --bankroll go with --line";
  if (rank.line && rank.format == "text") return "--line goes with --format csv or json";
  if (rank.line && rank.fittedWeights && rank.scale)
    return "--scale goes with given or fixed weights, not --weights fitted";
  if (noStore && rank.fittedWeights)
    return "--weights fitted reads the store's races; --no-store reads none";
  if (noStore && rank.line && !rank.scale)
    return "--line with --no-store needs --scale S: no scale can be fitted without the store";
  return {};
}

std::string CheckCombinations(const Invocation& in, const std::vector<std::string>& helpTopic,
                              const std::vector<std::string>& commandNames) {
  if (in.command == "export" && !in.exportCard.all && in.exportCard.races.empty())
    return "export needs race IDs, 'last' or --all";
  if (in.command == "rank") {
    if (std::string problem = CheckRankLine(in.rank, in.global.noStore); !problem.empty())
      return problem;
  }
  if (in.command == "line" && in.line.fittedWeights && in.line.scale)
    return "--scale goes with given or fixed weights, not --weights fitted";
  if (in.command == "help") {
    if (helpTopic.size() > 1) return "help takes one command";
    // An empty usage text is taken to mean that the word names no command.
    if (helpTopic.size() == 1 && CommandUsage(helpTopic[0]).empty())
      return NoCommandText(helpTopic[0], commandNames);
  }
  return {};
}

}  // namespace

Invocation ParseCommandLine(const std::vector<std::string>& args) {
  // The options of app refer to these locals, which are declared before it and so outlive it.
  Invocation in;
  bool help = false;
  bool version = false;
  std::vector<std::string> helpTopic;
  CLI::App app("korvant", "korvant");
  AddGlobalOptions(app, in, help, version);
  AddStoreCommands(app, in, help);
  AddCardCommands(app, in, help);
  AddResultCommands(app, in, help);
  AddCompletionCommands(app, in, help);
  AddCommand(app, "help", help)->add_option("command", helpTopic);
  // No command at all is allowed, so that --help and --version can stand alone. The maximum of one
  // also makes "help rank" work: rank is then read as the topic of help, not as a second command.
  app.require_subcommand(0, 1);
  try {
    // CLI11 takes the words of a vector from the back, so they are handed over last first.
    std::vector<std::string> reversed(args.rbegin(), args.rend());
    app.parse(reversed);
  } catch (const CLI::ParseError& failure) {
    // What was set before the failure stays set, which lets the help flag and the command's name
    // still be used below.
    in.action = Invocation::Action::kError;
    in.error = failure.what();
  }
  // At most one name is found here, and it may be there after a failed parse too; it stays empty
  // when no command was reached.
  for (const CLI::App* command : app.get_subcommands()) in.command = command->get_name();
  const std::vector<std::string> commandNames = CommandNames(app);
  if (in.action == Invocation::Action::kError && in.command.empty()) {
    // A word where the command stands that is none: said as such, with the
    // command it most likely meant.
    const std::string word = FirstWord(app, args);
    // When the word is a known command, the fault lies elsewhere and the parser's own message
    // stands.
    if (!word.empty() &&
        std::find(commandNames.begin(), commandNames.end(), word) == commandNames.end())
      in.error = NoCommandText(word, commandNames);
  }
  if (help || (in.command == "help" && helpTopic.empty())) {
    // Asking for help wins over what else is wrong or missing on the line.
    in.action = Invocation::Action::kHelp;
    in.error.clear();
    // A bare --help and a bare "help" show the general usage; "rank --help" and "help --help" show
    // that command's own.
    in.text =
        in.command.empty() || (in.command == "help" && !help) ? Usage() : CommandUsage(in.command);
    return in;
  }
  if (in.action == Invocation::Action::kError) return in;
  // The combined rules come before --version, so "export --version" without races is an error, and
  // "help rank --version" shows the help for rank.
  if (std::string problem = CheckCombinations(in, helpTopic, commandNames); !problem.empty()) {
    in.action = Invocation::Action::kError;
    in.error = problem;
  } else if (in.command == "help") {
    in.action = Invocation::Action::kHelp;
    // There is exactly one topic here: none was answered above, and more than one was refused by
    // CheckCombinations.
    in.text = CommandUsage(helpTopic[0]);
  } else if (version) {
    in.action = Invocation::Action::kVersion;
  }
  // When none of these cases applied, the action is still the one an Invocation starts with.
  return in;
}

std::string PrinterDestination(const GlobalOptions& options, const char* envPrinter) {
  if (options.printer) return *options.printer;
  // The option wins over the environment; a null and an empty variable both give the empty text.
  return envPrinter != nullptr && *envPrinter != '\0' ? envPrinter : "";
}

}  // namespace korvant::cli
