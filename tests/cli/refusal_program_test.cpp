// The refusal of a command line as the real program says it: the problem and
// one line of where the help is on standard error, nothing on standard
// output, the usage-error status; and -V is --version.

#include <gtest/gtest.h>

#include "cli/exit_status.h"
#include "support/program_run.h"

namespace korvant::cli {
namespace {

using test_support::ProgramRun;

ProgramRun Korvant(const std::vector<std::string>& args) {
  // A store that is never made: every line here is refused before any store is opened.
  return test_support::RunProgram(KORVANT_PATH,
                                  {.args = args, .env = {"KORVANT_STORE=/nonexistent/races.db"}});
}

TEST(Refusal, IsTwoLinesAndTheUsageStatus) {
  const struct {
    std::vector<std::string> args;
    std::string err;
  } cases[] = {
      {{"lst"}, "korvant: no command 'lst'; did you mean list?\nSee 'korvant help'.\n"},
      {{"scratch", "0", "1"},
       "korvant: ID|last: '0' is not a race ID or 'last'\nSee 'korvant help scratch'.\n"},
  };
  for (const auto& c : cases) {
    const ProgramRun run = Korvant(c.args);
    EXPECT_EQ(run.status, kUsageStatus) << c.args[0];
    EXPECT_EQ(run.out, "") << c.args[0];
    EXPECT_EQ(run.err, c.err) << c.args[0];
  }
}

TEST(Refusal, ShortVersionOptionShowsTheVersion) {
  const ProgramRun shortForm = Korvant({"-V"});
  const ProgramRun longForm = Korvant({"--version"});
  EXPECT_EQ(shortForm.status, kDoneStatus) << shortForm.err;
  EXPECT_EQ(shortForm.out, longForm.out);
  EXPECT_EQ(shortForm.out.rfind("korvant " KORVANT_VERSION "\n", 0), 0u) << shortForm.out;
}

}  // namespace
}  // namespace korvant::cli
