// scripts/raise_version.sh on a copy of the project's two files: the
// Unreleased changes become the new version's release with its date, the
// project() line takes the version, and the package's changelog then reads
// the release; a version not above the current one, a date that is no date
// or nothing to release leaves both files as they were.

#include <gtest/gtest.h>

#include <filesystem>
#include <string>

#include "install/run_command.h"
#include "support/temp_folder.h"

namespace korvant::install_testing {
namespace {

using test_support::FileBytes;
using test_support::TempFolder;
using test_support::WriteFile;

// Runs a copy of the version script in a small project and compares both files, whole, with what
// they should hold afterwards. SetUp lays out the script and CMakeLists.txt, Raise writes the
// changelog and starts the script, and the tests read the files back through Changelog and
// CmakeLists. The successful release is also passed through the awk conversion, so the two scripts
// are checked to agree on the form.
constexpr const char* kCmakeLists =
    "cmake_minimum_required(VERSION 3.20)\nproject(korvant VERSION 1.1.0 LANGUAGES CXX)\n";
// The newest release, 1.1.0, equals the version in kCmakeLists, and the Unreleased section has one
// item, so this text can be released; most refusals keep it and vary only the arguments.
constexpr const char* kChangelog =
    "# Changelog\n\n## [Unreleased]\n\n### Added\n\n- Horse names on Tab.\n\n"
    "## [1.1.0] - 2026-12-25\n\n### Added\n\n- Saved races.\n";

class RaiseVersion : public ::testing::Test {
 protected:
  void SetUp() override {
    std::filesystem::create_directory(folder_ / "scripts");
    // The script is started by its path and told no folder, so it works on the project around this
    // copy instead of the real sources. It is run directly and relies on the execute permission
    // copied with it.
    std::filesystem::copy_file(KORVANT_SOURCE_DIR "/scripts/raise_version.sh",
                               folder_ / "scripts/raise_version.sh");
    WriteFile(folder_ / "CMakeLists.txt", kCmakeLists);
  }
  // The arguments are pasted in unquoted, so "1.2.0 2027-01-08" reaches the script as two words,
  // version and date. Only the changelog is written anew on each call; CMakeLists.txt stays as the
  // last run left it.
  CommandResult Raise(const std::string& changelog, const std::string& args) {
    WriteFile(folder_ / "CHANGELOG.md", changelog);
    return RunCommand(ShellQuote(folder_ / "scripts/raise_version.sh") + " " + args);
  }
  std::string Changelog() const { return FileBytes(folder_ / "CHANGELOG.md"); }
  std::string CmakeLists() const { return FileBytes(folder_ / "CMakeLists.txt"); }

  TempFolder folder_;
};

TEST_F(RaiseVersion, MakesTheReleaseAndSetsTheVersionTogether) {
  const CommandResult raised = Raise(kChangelog, "1.2.0 2027-01-08");
  ASSERT_EQ(raised.status, 0) << raised.output;
  // An empty Unreleased heading stays on top for the next changes, and its former items now stand
  // under 1.2.0.
  EXPECT_EQ(Changelog(),
            "# Changelog\n\n## [Unreleased]\n\n## [1.2.0] - 2027-01-08\n\n### Added\n\n"
            "- Horse names on Tab.\n\n## [1.1.0] - 2026-12-25\n\n### Added\n\n- Saved races.\n");
  EXPECT_EQ(CmakeLists(),
            "cmake_minimum_required(VERSION 3.20)\nproject(korvant VERSION 1.2.0 LANGUAGES CXX)\n");
  // The package's changelog takes the new release as its newest.
  const CommandResult converted =
      RunCommand("awk -v version=1.2.0 -v 'maintainer=A <a@example.org>' -f " +
                 ShellQuote(KORVANT_SOURCE_DIR "/cmake/debian/changelog.awk") + " " +
                 ShellQuote(folder_ / "CHANGELOG.md"));
  ASSERT_EQ(converted.status, 0) << converted.output;
  // Searching backwards from position 0 can match only at the start, so a result of 0 means that
  // the output begins with this entry.
  EXPECT_EQ(converted.output.rfind("korvant (1.2.0) unstable; urgency=medium\n\n"
                                   "  * Added: Horse names on Tab.\n",
                                   0),
            0u)
      << converted.output;
}

TEST_F(RaiseVersion, DatesTheReleaseTodayByDefault) {
  ASSERT_EQ(Raise(kChangelog, "2.0.0").status, 0);
  const std::string today = RunCommand("date -u +%Y-%m-%d").output;
  // The date command's output ends in a newline; its first ten characters are the YYYY-MM-DD part.
  // The day is the UTC one.
  EXPECT_NE(Changelog().find("## [2.0.0] - " + today.substr(0, 10) + "\n"), std::string::npos)
      << Changelog();
}

TEST_F(RaiseVersion, RefusesAndChangesNothing) {
  // 1.0.9 is lower than 1.1.0 because the second number decides before the last, and 2027-02-30
  // has a date's shape but names a day February lacks.
  const struct {
    const char* name;
    std::string changelog;
    const char* args;
    const char* complaint;
  } cases[] = {
      {"SameVersion", kChangelog, "1.1.0", "not above the current version 1.1.0"},
      {"LowerVersion", kChangelog, "1.0.9", "not above the current version 1.1.0"},
      {"NoVersion", kChangelog, "1.2", "is not a version"},
      {"NoDate", kChangelog, "1.2.0 2027-02-30", "is not a date"},
      {"NothingToRelease", "# Changelog\n\n## [Unreleased]\n\n## [1.1.0] - 2026-12-25\n", "1.2.0",
       "lists no changes"},
      {"NoUnreleasedSection", "# Changelog\n\n## [1.1.0] - 2026-12-25\n\n### Added\n\n- x\n",
       "1.2.0", "no '## [Unreleased]' section"},
  };
  // The cases share one folder. CMakeLists.txt is not rewritten between them, so each counts on
  // the one before having left it at 1.1.0. The checks do not stop the loop, and the name in each
  // message tells which case failed.
  for (const auto& c : cases) {
    const CommandResult result = Raise(c.changelog, c.args);
    EXPECT_NE(result.status, 0) << c.name;
    EXPECT_NE(result.output.find(c.complaint), std::string::npos)
        << c.name << ": " << result.output;
    EXPECT_EQ(Changelog(), c.changelog) << c.name;
    EXPECT_EQ(CmakeLists(), kCmakeLists) << c.name;
    // The three entries are the scripts folder, CMakeLists.txt and CHANGELOG.md. The iterator does
    // not descend, so scripts counts as one, and a temporary file left beside them would make
    // four.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(folder_.path()),
                            std::filesystem::directory_iterator()),
              3)
        << c.name << ": a file was left beside them";
  }
}

}  // namespace
}  // namespace korvant::install_testing
