// scripts/check_docs.sh holds the manual page to `korvant --help`: the page
// as built passes, and a page that lost a command, an option, its version or
// its clean lint fails, naming what is missing.

#include <gtest/gtest.h>

#include <filesystem>
#include <regex>
#include <string>

#include "install/run_command.h"
#include "support/temp_folder.h"

namespace korvant::install_testing {
namespace {

using test_support::FileBytes;
using test_support::TempFolder;
using test_support::WriteFile;

// Runs the documentation check on the built manual page and on damaged copies of it, and looks at
// its exit status and message. CheckDocs pairs the real program with whichever page it is given;
// the test of an unreadable help does the reverse, with a substitute program and the real page.
// The table of faults changes one thing in the page's source at a time, so each complaint can be
// traced to one loss.
CommandResult CheckDocs(const std::string& manpage) {
  return RunCommand(ShellQuote(KORVANT_SOURCE_DIR "/scripts/check_docs.sh") + " " +
                    ShellQuote(KORVANT_PATH) + " " + ShellQuote(manpage));
}

TEST(DocsCheck, PassesThePageAsBuilt) {
  const CommandResult result = CheckDocs(KORVANT_MANPAGE);
  EXPECT_EQ(result.status, 0) << result.output;
}

// A program whose help the check cannot read fails it, instead of passing
// with nothing checked.
TEST(DocsCheck, FailsOnAHelpWithoutCommands) {
  TempFolder folder;
  // This help has a usage line but no list of commands. The page beside it is the built one, so
  // the complaint has to come from the help.
  WriteFile(folder / "korvant", "#!/bin/sh\necho 'Usage: korvant [--printer DEST]'\n");
  std::filesystem::permissions(folder / "korvant", std::filesystem::perms::owner_all);
  const CommandResult result =
      RunCommand(ShellQuote(KORVANT_SOURCE_DIR "/scripts/check_docs.sh") + " " +
                 ShellQuote(folder / "korvant") + " " + ShellQuote(KORVANT_MANPAGE));
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_NE(result.output.find("found no 'Commands:' list"), std::string::npos) << result.output;
}

struct PageFault {
  const char* name;
  // An ECMAScript regular expression on the roff source, where the dashes of an option are written
  // `\-`; hence `\\-printer` matches the end of `\-\-printer`.
  const char* pattern;  // in the page's source, replaced by `replacement`
  // In the replacement text only `$` is special to std::regex_replace, so the backslash in
  // `\-prxnter` lands in the page as it is.
  const char* replacement;
  const char* complaint;  // what the check must say
};

class DocsCheckFault : public ::testing::TestWithParam<PageFault> {};

TEST_P(DocsCheckFault, FailsAndNamesWhatIsMissing) {
  const PageFault& fault = GetParam();
  const std::string page = FileBytes(KORVANT_MANPAGE);
  // Every match is replaced, not just the first; otherwise an option named in several places would
  // still be found in one of them.
  const std::string broken = std::regex_replace(page, std::regex(fault.pattern), fault.replacement);
  // When the page is reworded a pattern may stop matching, and the unharmed page would then pass
  // the check. This stops the case with the pattern to update.
  ASSERT_NE(broken, page) << "the pattern matches nothing: " << fault.pattern;
  TempFolder folder;
  WriteFile(folder / "korvant.1", broken);

  const CommandResult result = CheckDocs(folder / "korvant.1");
  EXPECT_EQ(result.status, 1) << result.output;
  EXPECT_NE(result.output.find(fault.complaint), std::string::npos) << result.output;
}

// Most words are misspelt rather than cut, so the page keeps its structure. The patterns are kept
// narrow: `\b` ends `all` at the word, the blank in `Fl o ` spares longer names starting with o,
// and the one for `.It Cm list` changes only the entry, leaving the SYNOPSIS, so the complaint is
// about the entry.
INSTANTIATE_TEST_SUITE_P(
    LostFromThePage, DocsCheckFault,
    ::testing::Values(
        PageFault{"GlobalOptionPrinter", R"(\\-printer)", R"(\-prxnter)",
                  "option --printer is not"},
        PageFault{"GlobalOptionStore", R"(Fl \\-store)", R"(Fl \-stxre)", "option --store is not"},
        PageFault{"GlobalOptionNoStore", R"(no\\-store)", R"(no\-stxre)",
                  "option --no-store is not"},
        PageFault{"GlobalOptionVersion", R"(Fl \\-version)", "Cm version",
                  "option --version is not"},
        PageFault{"CommandOpen", R"(Cm open)", "Cm opxn", "command open has no SYNOPSIS"},
        PageFault{"CommandListEntry", R"(\.It Cm list)", ".It Cm lxst",
                  "command list has no entry"},
        PageFault{"CommandHelp", R"(Cm help)", "Cm hxlp", "command help has no SYNOPSIS"},
        PageFault{"RankOptionInputData", R"(input\\-data)", R"(input\-dxta)",
                  "option --input-data of rank"},
        PageFault{"ImportOptionReplace", R"(\\-replace)", R"(\-rxplace)",
                  "option --replace of import"},
        PageFault{"ExportShortOption", R"(Fl o )", "Fl x ", "option -o of export"},
        PageFault{"ListOptionAll", R"(\\-all\b)", R"(\-every)", "option --all of list"},
        PageFault{"EnvironmentStore", R"(\.It Ev KORVANT_STORE)", ".It Ev KORVANT_STXRE",
                  "variable KORVANT_STORE is not under ENVIRONMENT"},
        PageFault{"Version", R"(\.Os KORVANT .*)", ".Os KORVANT 0.0.1", "does not carry version"},
        PageFault{"LintWarning", R"(\.Bl -tag -width XDG_DATA_HOME)", ".Bl -tag", "lint reports"}),
    [](const ::testing::TestParamInfo<PageFault>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvant::install_testing
