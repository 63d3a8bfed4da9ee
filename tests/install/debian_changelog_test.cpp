// The Debian changelog of the package, made from CHANGELOG.md by
// cmake/debian/changelog.awk: read back with dpkg's own parser, and refused
// with a line that says why when CHANGELOG.md is not in the expected form.

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>
#include <sstream>
#include <string>

#include "install/run_command.h"
#include "support/temp_folder.h"

namespace korvant::install_testing {
namespace {

using test_support::FileBytes;
using test_support::TempFolder;
using test_support::WriteFile;

// Turns changelogs in Markdown into Debian form with the awk program and checks the outcome from
// both sides: what dpkg reads back from a good one, and what is complained about for a bad one.
// ConvertText writes a small text to the test's folder and hands it to Convert, which leaves its
// result in the file named by Output; Parsed then runs dpkg-parsechangelog on that file, so a
// conversion has to come first. The tests stop when a conversion that should work fails, since
// there would be nothing sound to parse. The refusal table reuses the same fixture with a fixed
// project version.
class DebianChangelog : public ::testing::Test {
 protected:
  // Converts `changelogPath` for a project at `version`; the result is in Output().
  CommandResult Convert(const std::string& changelogPath, const std::string& version) {
    // The converted text goes to the Output file, so what the caller finds in the command's output
    // are the complaints, which the refusal cases search. The maintainer argument is quoted
    // because it holds blanks and angle brackets that the shell would act on.
    return RunCommand("awk -v version=" + ShellQuote(version) +
                      " -v 'maintainer=A Maintainer <a@example.org>' -f " +
                      ShellQuote(KORVANT_SOURCE_DIR "/cmake/debian/changelog.awk") + " " +
                      ShellQuote(changelogPath) + " > " + ShellQuote(Output()));
  }
  CommandResult ConvertText(const std::string& markdown, const std::string& version) {
    WriteFile(folder_ / "CHANGELOG.md", markdown);
    return Convert(folder_ / "CHANGELOG.md", version);
  }
  // One field of every entry, newest first, as dpkg reads the result.
  std::string Parsed(const std::string& field) {
    // The field is pasted in unquoted, so it must be a plain field name such as Version.
    const CommandResult parsed = RunCommand("dpkg-parsechangelog -l " + ShellQuote(Output()) +
                                            " --all --format rfc822 -S " + field);
    EXPECT_EQ(parsed.status, 0) << parsed.output;
    // One paragraph an entry: the values, one a line, without the blank lines.
    std::string values;
    std::istringstream lines(parsed.output);
    for (std::string line; std::getline(lines, line);) {
      // Each value keeps its own newline, so for a field of one line the newlines in the result
      // count the entries. Output of `2.0.0`, a blank line and `1.0.0` becomes "2.0.0\n1.0.0\n".
      if (!line.empty()) values += line + "\n";
    }
    return values;
  }
  std::string Output() const { return folder_ / "changelog"; }

  TempFolder folder_;
};

TEST_F(DebianChangelog, TheProjectsChangelogReadsBackWithEveryEntry) {
  const CommandResult result = Convert(KORVANT_SOURCE_DIR "/CHANGELOG.md", KORVANT_VERSION_TEXT);
  ASSERT_EQ(result.status, 0) << result.output;
  const std::string versions = Parsed("Version");
  // The text up to the first newline is the newest entry's version. If nothing was parsed this is
  // empty and the comparison fails.
  EXPECT_EQ(versions.substr(0, versions.find('\n')), KORVANT_VERSION_TEXT);

  const std::string markdown = FileBytes(KORVANT_SOURCE_DIR "/CHANGELOG.md");
  // The digit after the bracket leaves out `## [Unreleased]`, which must not become an entry. The
  // newline alternative finds the headings below the first line.
  const std::regex heading(R"((^|\n)## \[[0-9])");  // every release
  const auto headings = std::distance(
      std::sregex_iterator(markdown.begin(), markdown.end(), heading), std::sregex_iterator());
  // One version line for each release heading shows that no entry was lost or merged on the way.
  EXPECT_EQ(std::count(versions.begin(), versions.end(), '\n'), headings) << versions;

  // The limit of 80 counts bytes without the newline, so a letter that takes two bytes in UTF-8
  // counts twice.
  std::istringstream lines(FileBytes(Output()));
  for (std::string line; std::getline(lines, line);) EXPECT_LE(line.size(), 80u) << line;
}

// Covers the conversion rules on one small text: an item loses its section heading and carries it
// as a prefix, `Fixed: ` or `Added: `, a continued line is joined by one blank, and a date becomes
// midnight UTC with its weekday, so 2026-12-25 reads Fri, 25 Dec 2026.
TEST_F(DebianChangelog, KeepsItemsSectionsAndDatesOfEachRelease) {
  const CommandResult result = ConvertText(
      "# Changelog\n\nIntroduction.\n\n"
      "## [Unreleased]\n\n### Added\n\n- Not in a release yet.\n\n"
      "## [2.0.0] - 2026-12-25\n\n### Fixed\n\n- A fix whose text\n  goes on.\n\n"
      "## [1.0.0] - 2026-12-22\n\n### Added\n\n- First.\n- Second.\n",
      "2.0.0");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(Parsed("Version"), "2.0.0\n1.0.0\n");
  EXPECT_EQ(Parsed("Distribution"), "unstable\nunstable\n");
  EXPECT_EQ(Parsed("Date"), "Fri, 25 Dec 2026 00:00:00 +0000\nTue, 22 Dec 2026 00:00:00 +0000\n");
  const std::string text = FileBytes(Output());
  EXPECT_NE(text.find("  * Fixed: A fix whose text goes on.\n"), std::string::npos) << text;
  EXPECT_NE(text.find("  * Added: First.\n  * Added: Second.\n"), std::string::npos) << text;
  // The item under Unreleased may not appear anywhere in the text, not even attached to the 2.0.0
  // entry.
  EXPECT_EQ(text.find("Not in a release"), std::string::npos) << text;
}

// Only a release must list changes; the same emptiness under a version heading is refused, as the
// EntryWithoutChanges case shows.
TEST_F(DebianChangelog, AnEmptyUnreleasedSectionIsFine) {
  const CommandResult result =
      ConvertText("## [Unreleased]\n\n## [1.1.0] - 2026-12-25\n\n### Added\n\n- x\n", "1.1.0");
  ASSERT_EQ(result.status, 0) << result.output;
  EXPECT_EQ(Parsed("Version"), "1.1.0\n");
}

struct Refusal {
  const char* name;
  const char* markdown;
  // A part of the expected message, enough to tell this refusal from the others.
  const char* complaint;
};

class DebianChangelogRefusal : public DebianChangelog,
                               public ::testing::WithParamInterface<Refusal> {};

TEST_P(DebianChangelogRefusal, NamesTheFault) {
  // The project's version is 1.1.0 for all cases, so a text meant to fail for another reason needs
  // 1.1.0 as its newest release, or the version complaint could come instead.
  const CommandResult result = ConvertText(GetParam().markdown, "1.1.0");
  EXPECT_NE(result.status, 0);
  EXPECT_NE(result.output.find(GetParam().complaint), std::string::npos) << result.output;
}

// Each text breaks one rule of the form. 2026-13-45 has the shape of a date but no such month, so
// checking the digits alone would not do. Stray text is refused under Unreleased too, although
// that section is left out of the result, and an Unreleased section above 1.0.0 does not hide that
// 1.0.0 is the newest release.
INSTANTIATE_TEST_SUITE_P(
    Forms, DebianChangelogRefusal,
    ::testing::Values(
        Refusal{"NewestEntryIsAnotherVersion", "## [1.0.0] - 2026-12-22\n### Added\n- x\n",
                "the newest release is 1.0.0 but the project's version is 1.1.0"},
        Refusal{"NewestReleaseBelowUnreleasedIsAnotherVersion",
                "## [Unreleased]\n### Added\n- y\n## [1.0.0] - 2026-12-22\n### Added\n- x\n",
                "the newest release is 1.0.0 but the project's version is 1.1.0"},
        Refusal{"EntryWithoutChanges", "## [1.1.0] - 2026-12-25\n\n## [1.0.0] - 2026-12-22\n",
                "the entry 1.1.0 lists no changes"},
        Refusal{"ItemBeforeASection", "## [1.1.0] - 2026-12-25\n- x\n", "before any '### Section'"},
        Refusal{"DateThatIsNoDate", "## [1.1.0] - 2026-13-45\n### Added\n- x\n",
                "'2026-13-45' is not a date"},
        Refusal{"DateThatIsACommand", "## [1.1.0] - 2026-12-25'; echo run; '\n### Added\n- x\n",
                "is not a date"},
        Refusal{"ReleaseWithoutItsDate", "## [1.1.0] - Unreleased\n### Added\n- x\n",
                "a release carries its date"},
        Refusal{"UnreleasedBelowARelease",
                "## [1.1.0] - 2026-12-25\n### Added\n- x\n## [Unreleased]\n### Added\n- y\n",
                "'## [Unreleased]' comes first"},
        Refusal{"OnlyUnreleased", "## [Unreleased]\n### Added\n- x\n",
                "no '## [VERSION] - YYYY-MM-DD' release"},
        Refusal{"HeadingWithoutBrackets", "## 1.1.0 - 2026-12-22\n### Added\n- x\n",
                "an entry heading reads"},
        Refusal{"StrayText", "## [1.1.0] - 2026-12-25\n### Added\n- x\nstray text\n",
                "neither a heading nor an item"},
        Refusal{"StrayTextInUnreleased",
                "## [Unreleased]\nstray text\n## [1.1.0] - 2026-12-25\n### Added\n- x\n",
                "neither a heading nor an item"},
        Refusal{"NoEntryAtAll", "# Changelog\n\nNothing yet.\n",
                "no '## [VERSION] - YYYY-MM-DD' release"}),
    [](const ::testing::TestParamInfo<Refusal>& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvant::install_testing
