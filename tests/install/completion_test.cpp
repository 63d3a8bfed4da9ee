// The bash completion, run in bash as the shell runs it: COMP_WORDS and
// COMP_CWORD set, _korvant called, COMPREPLY read back. Saved race IDs come
// from a stand-in program in the test's folder that answers
// `list --all --format tsv` with two races (and `_horses ID` with three
// horses) and writes down how it was asked,
// so that the words before the cursor (--store) are seen to reach it.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "install/run_command.h"
#include "support/temp_folder.h"

namespace korvant::install_testing {
namespace {

using test_support::FileBytes;
using test_support::TempFolder;
using test_support::WriteFile;

constexpr const char* kStandInLister =
    "#!/bin/sh\n"
    "printf '%s\\n' \"$*\" >> \"$(dirname \"$0\")/asked\"\n"
    "case \"$*\" in *_horses*)\n"
    "  printf 'Blue Shoe\\tBlue Shoe\\trunning\\n2\\t007\\trunning\\n3\\tGone\\tscratched\\n'\n"
    "  exit;;\n"
    "esac\n"
    "printf '42\\t2026-12-23 18:00:00\\t06/14/91\\tSanta Anita\\n'\n"
    "printf '7\\t2026-12-22 12:00:00\\t\\tAqueduct\\n'\n";

// GoogleTest builds a new fixture object for each test and each table row, so every case starts
// with its own folder and no `asked` left from another.
class Completion : public ::testing::Test {
 protected:
  void SetUp() override {
    // The name must stay `korvant` in this folder: StandIn gives this path as the program, and the
    // script writes `asked` into the folder it was started from.
    WriteFile(folder_ / "korvant", kStandInLister);
    std::filesystem::permissions(folder_ / "korvant", std::filesystem::perms::owner_all);
    // These three names are what the file cases expect: `ca`, `car` and `c` must give both
    // card.csv and the folder cards, and `no` or `n` only notes.txt. Another entry starting with
    // those letters would change the expected lists.
    WriteFile(folder_ / "card.csv", "");
    WriteFile(folder_ / "notes.txt", "");
    std::filesystem::create_directory(folder_ / "cards");
  }

  // The words COMPREPLY offers for `words` (the last one is being typed),
  // sorted, joined by blanks. words[0] is the program.
  std::string Complete(const std::vector<std::string>& words) {
    // The cd puts bash into the test's folder, so a typed `ca` is completed against its files and
    // offered as plain `card.csv`, without a path.
    const CommandResult result =
        RunCompletion("cd " + ShellQuote(folder_.path()) + " &&",
                      KORVANT_SOURCE_DIR "/completion/korvant.bash", words);
    // A failing status is recorded but does not end the test, so the caller's comparison still
    // runs and shows what was offered.
    EXPECT_EQ(result.status, 0) << result.output;
    return result.output;
  }

  std::string StandIn() const { return folder_ / "korvant"; }
  std::string Asked() const { return FileBytes(folder_ / "asked"); }

  TempFolder folder_;
};

struct CompletionCase {
  const char* name;
  // Bash breaks words at `=` by default, so `--store=ca` under the cursor is written here as the
  // three words `--store`, `=`, `ca`. An empty last word stands for a cursor after a blank.
  std::vector<std::string> words;  // after the program; the last is being typed
  // The whole offer, compared exactly, so a word too many fails as well as one missing. An empty
  // text means that nothing is offered.
  const char* offered;
};

class CompletionCases : public Completion, public ::testing::WithParamInterface<CompletionCase> {};

TEST_P(CompletionCases, OffersTheseWords) {
  std::vector<std::string> words = {StandIn()};
  words.insert(words.end(), GetParam().words.begin(), GetParam().words.end());
  EXPECT_EQ(Complete(words), GetParam().offered);
}

INSTANTIATE_TEST_SUITE_P(
    Words, CompletionCases,
    ::testing::Values(
        CompletionCase{"Commands",
                       {""},
                       "delete export finish help import line list odds open rank scratch study"},
        CompletionCase{"CommandByPrefix", {"li"}, "line list"},
        CompletionCase{"GlobalOptions", {"--"}, "--help --no-store --printer --store --version"},
        CompletionCase{"CommandAfterGlobalOptions", {"--no-store", "--printer", "x", "op"}, "open"},
        CompletionCase{"PrinterTakesAFile", {"--printer", "no"}, "notes.txt"},
        CompletionCase{"StoreTakesAFile", {"--store", "=", "ca"}, "card.csv cards"},
        CompletionCase{"OpenOffersSavedRaces", {"open", ""}, "42 7 last"},
        CompletionCase{"OpenTakesOneRace", {"open", "42", ""}, ""},
        CompletionCase{"ExportOffersSavedRaces", {"export", "4"}, "42"},
        CompletionCase{"ExportOptions", {"export", "-"}, "--all --help --output -o"},
        CompletionCase{"ExportOutputTakesAFile", {"export", "-o", "car"}, "card.csv cards"},
        CompletionCase{"DeleteOffersEverySavedRace", {"delete", "42", ""}, "42 7"},
        CompletionCase{"ListOptions", {"list", "--"}, "--all --format --help --pending --track"},
        CompletionCase{"ListFormats", {"list", "--format", ""}, "text tsv"},
        CompletionCase{"RankFormats", {"rank", "--format", "=", ""}, "csv json text"},
        CompletionCase{
            "RankTakesFiles", {"rank", "--format", "csv", "card.csv", "c"}, "card.csv cards"},
        CompletionCase{"RankOptions",
                       {"rank", "--"},
                       "--bankroll --format --help --input-data --kelly --line --scale --weights"},
        CompletionCase{
            "WeightsStartFromTheFixedOnes", {"rank", "--weights", ""}, "10,10,10,9,9,8,8,7 fitted"},
        CompletionCase{
            "StudyWeightsAreNeverFitted", {"study", "--weights", ""}, "10,10,10,9,9,8,8,7"},
        CompletionCase{"LineOffersSavedRaces", {"line", "--scale", "2", ""}, "42 7 last"},
        CompletionCase{"LineTakesOneRace", {"line", "42", ""}, ""},
        CompletionCase{"LineOptions",
                       {"line", "42", "--"},
                       "--bankroll --exotics --format --help --kelly --scale --weights"},
        CompletionCase{"LineFormats", {"line", "--format", ""}, "csv json text"},
        CompletionCase{"LineKellyIsTyped", {"line", "--kelly", ""}, ""},
        CompletionCase{
            "WeightsAreNoFile", {"rank", "--weights", "1,1,1,1,1,1,1,1", "c"}, "card.csv cards"},
        CompletionCase{"OpenOptions", {"open", "--"}, "--help --weights"},
        CompletionCase{
            "OpenRaceAfterWeights", {"open", "--weights", "1,1,1,1,1,1,1,1", ""}, "42 7 last"},
        CompletionCase{"ImportTakesFiles", {"import", "--replace", "n"}, "notes.txt"},
        CompletionCase{"ImportOptions", {"import", "--r"}, "--replace"},
        CompletionCase{"HelpOffersCommands", {"help", "r"}, "rank"},
        CompletionCase{"FinishOffersSavedRaces", {"finish", ""}, "42 7 last"},
        CompletionCase{"FinishOffersTheRunningHorses", {"finish", "42", ""}, "2 Blue\\ Shoe"},
        CompletionCase{"ScratchUndoOffersTheScratched", {"scratch", "--undo", "42", ""}, "3"},
        CompletionCase{"FinishOptions", {"finish", "42", "1", "-"}, "--help --payoff"},
        CompletionCase{"FinishPayoffIsTyped", {"finish", "--payoff", ""}, ""},
        CompletionCase{"FinishAfterThePayoff", {"finish", "--payoff", "12.60", ""}, "42 7 last"},
        CompletionCase{"ScratchOffersSavedRaces", {"scratch", "--undo", "4"}, "42"},
        CompletionCase{"ScratchOptions", {"scratch", "--"}, "--help --undo"},
        CompletionCase{"OddsOffersSavedRaces", {"odds", ""}, "42 7 last"},
        CompletionCase{"OddsOptions", {"odds", "42", "1=5-2", "--"}, "--help"},
        CompletionCase{"StudyOptions",
                       {"study", "--from", "01/01/91", "--"},
                       "--format --from --help --to --track --weights"},
        CompletionCase{"StudyFormats", {"study", "--format", ""}, "json text"},
        CompletionCase{"StudyTrackIsTyped", {"study", "--track", ""}, ""}),
    [](const ::testing::TestParamInfo<CompletionCase>& info) {
      // GoogleTest puts this into the test's name, so each case name must be unique in its table
      // and made of letters, digits or underscores.
      return std::string(info.param.name);
    });

// The IDs come from the store the command line names, and from the whole list.
struct StoreCase {
  const char* name;
  std::vector<std::string> words;
  const char* asked;
};

class CompletionStore : public Completion, public ::testing::WithParamInterface<StoreCase> {};

TEST_P(CompletionStore, AsksTheNamedStore) {
  std::vector<std::string> words = {StandIn()};
  words.insert(words.end(), GetParam().words.begin(), GetParam().words.end());
  Complete(words);
  EXPECT_EQ(Asked(), GetParam().asked);
}

// All spellings of the option must arrive as `--store PATH` ahead of the subcommand:
// `--store=/s/one` is split, a separate `=` is dropped, and a store typed after `delete` moves to
// the front. In the horses case 4.20 belongs to `--payoff`, so 42 is the race asked for and `B` is
// the horse being typed.
INSTANTIATE_TEST_SUITE_P(
    Stores, CompletionStore,
    ::testing::Values(StoreCase{"Default", {"open", ""}, "list --all --format tsv\n"},
                      StoreCase{"StoreOption",
                                {"--store", "/s/races.db", "open", ""},
                                "--store /s/races.db list --all --format tsv\n"},
                      StoreCase{"StoreOptionWithEquals",
                                {"--store", "=", "/s/r b.db", "export", ""},
                                "--store /s/r b.db list --all --format tsv\n"},
                      StoreCase{"StoreOptionInOneWord",
                                {"--store=/s/one", "open", ""},
                                "--store /s/one list --all --format tsv\n"},
                      StoreCase{"HorsesOfTheRaceNamed",
                                {"--store", "/s/x", "finish", "--payoff", "4.20", "42", "B"},
                                "--store /s/x _horses 42\n"},
                      StoreCase{"StoreAfterCommand",
                                {"delete", "--store", "/s/x", ""},
                                "--store /s/x list --all --format tsv\n"}),
    [](const ::testing::TestParamInfo<StoreCase>& info) { return std::string(info.param.name); });

TEST_F(Completion, HomeInTheStorePathIsExpanded) {
  // The tilde stands inside a C++ string and goes to the completion as typed, so the completion
  // itself has to turn it into the home folder.
  Complete({StandIn(), "--store", "~/races.db", "open", ""});
  EXPECT_EQ(Asked(),
            "--store " + std::string(getenv("HOME")) + "/races.db list --all --format tsv\n");
}

}  // namespace
}  // namespace korvant::install_testing
