// `cmake --install` into a fresh prefix puts the program, its manual page,
// the completion and the documentation where a Unix tool's files go, and the
// installed program reports its version and the libraries it runs with.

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

class InstalledTree : public ::testing::Test {
 protected:
  static void SetUpTestSuite() {
    prefix_ = new TempFolder;
    installed_ = new CommandResult(RunCommand(ShellQuote(CMAKE_COMMAND_PATH) + " --install " +
                                              ShellQuote(KORVANT_BINARY_DIR) + " --prefix " +
                                              ShellQuote(prefix_->path())));
  }
  static void TearDownTestSuite() {
    delete installed_;
    delete prefix_;
  }
  void SetUp() override { ASSERT_EQ(installed_->status, 0) << installed_->output; }

  static std::string Installed(const std::string& path) { return *prefix_ / path; }

  static TempFolder* prefix_;
  static CommandResult* installed_;
};
TempFolder* InstalledTree::prefix_ = nullptr;
CommandResult* InstalledTree::installed_ = nullptr;

TEST_F(InstalledTree, HoldsEachFileWhereItBelongs) {
  for (const char* path :
       {"bin/korvant", "share/man/man1/korvant.1", "share/bash-completion/completions/korvant",
        "share/zsh/site-functions/_korvant", "share/doc/korvant/guide.md",
        "share/doc/korvant/CHANGELOG.md"}) {
    EXPECT_TRUE(std::filesystem::is_regular_file(Installed(path))) << path;
  }
  // The README is the developers': a user gets the guide.
  EXPECT_FALSE(std::filesystem::exists(Installed("share/doc/korvant/README.md")));
  const auto mode = std::filesystem::status(Installed("bin/korvant")).permissions();
  EXPECT_NE(mode & std::filesystem::perms::others_exec, std::filesystem::perms::none);
}

TEST_F(InstalledTree, HoldsTheCardExampleWhenTheSourcesHaveOne) {
  const bool inSources = std::filesystem::exists(KORVANT_SOURCE_DIR "/examples/card.csv");
  EXPECT_EQ(std::filesystem::exists(Installed("share/doc/korvant/examples/card.csv")), inSources);
}

TEST_F(InstalledTree, ManualPageCarriesTheVersion) {
  EXPECT_NE(FileBytes(Installed("share/man/man1/korvant.1"))
                .find(".Os KORVANT " KORVANT_VERSION_TEXT "\n"),
            std::string::npos);
}

TEST_F(InstalledTree, ProgramShowsItsVersionThenItsLibraries) {
  const CommandResult result = RunCommand(ShellQuote(Installed("bin/korvant")) + " --version");
  EXPECT_EQ(result.status, 0);
  // The first line stays as scripts read it; the second names what runs.
  const std::regex expected("korvant " KORVANT_VERSION_TEXT
                            "\nncurses [0-9]+\\.[0-9]+[.0-9]*, SQLite [0-9]+\\.[0-9]+\\.[0-9]+\n");
  EXPECT_TRUE(std::regex_match(result.output, expected)) << result.output;
}

}  // namespace
}  // namespace korvant::install_testing
