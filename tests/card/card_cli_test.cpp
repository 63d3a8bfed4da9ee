// The card commands through the real binary: standard input and output, a
// reader that has gone away, and the exit statuses of the command line.
#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

#include "card/card_reading.h"
#include "support/program_run.h"
#include "support/temp_folder.h"

namespace korvant::card {
namespace {

using test_support::FileBytes;
using test_support::TempFolder;
using testing::kHeader;
using testing::Row;

using Ran = test_support::ProgramRun;

class CardCli : public ::testing::Test {
 protected:
  // Runs korvant with args, stdin from the file `input` (or /dev/null), and
  // the store in the temporary folder. stdoutFd, when given, replaces the
  // captured output.
  Ran Korvant(const std::vector<std::string>& args, const std::string& input = "/dev/null",
              int stdoutFd = -1) {
    const std::string store = folder_.File("races.sqlite3");
    std::vector<std::string> words{"--store", store};
    words.insert(words.end(), args.begin(), args.end());
    return test_support::RunProgram(
        KORVANT_PATH,
        {.args = words, .env = {"KORVANT_STORE=" + store}, .input = input, .stdoutFd = stdoutFd});
  }

  TempFolder folder_;
};

TEST_F(CardCli, RanksStandardInputAndAnExportedRace) {
  const std::string card =
      folder_.Write("card.csv", kHeader + Row("07", "Alpha") + Row("07", "Beta"));
  const Ran fromStdin = Korvant({"rank", "--format", "csv", "-"}, card);
  const Ran fromFile = Korvant({"rank", "--format", "csv", card});
  EXPECT_EQ(fromStdin.status, 0) << fromStdin.err;
  EXPECT_EQ(fromStdin.out, fromFile.out);
  EXPECT_NE(fromStdin.out.find("Alpha"), std::string::npos);

  ASSERT_EQ(Korvant({"import", card}).status, 0);
  const Ran exported = Korvant({"export", "last"});
  ASSERT_EQ(exported.status, 0) << exported.err;
  const std::string again = folder_.Write("again.csv", exported.out);
  EXPECT_EQ(Korvant({"rank", "--format", "csv", "-"}, again).out, fromFile.out);
}

// Every command writes standard output one way: a reader that went away ends
// it as the shell's own tools end (SIGPIPE, 141, nothing said), a full disk
// is said and fails.
TEST_F(CardCli, AClosedPipeEndsEveryCommandSilentlyAndAFullDiskIsSaid) {
  // A race the study takes: no factor total below 0.
  const std::string card =
      folder_.Write("card.csv", kHeader + "06/14/91,Santa Anita Park,07,Alpha,12,4,6,3,3,2,5,8\n" +
                                    "06/14/91,Santa Anita Park,07,Beta,10,4,6,3,3,2,5,8\n");
  ASSERT_EQ(Korvant({"import", card}).status, 0);
  ASSERT_EQ(Korvant({"finish", "1", "2", "1"}).status, 0);
  const std::vector<std::vector<std::string>> commands = {
      {"rank", card},
      {"export", "--all"},
      {"list", "--all"},
      {"list", "--format", "tsv"},
      {"study"},
      {"scratch", "1", "1", "--undo"},
      {"odds", "1", "1=5-2"},
      {"--help"},
      {"--version"},
  };
  for (const auto& args : commands) {
    const std::string what = ::testing::PrintToString(args);
    int ends[2];
    ASSERT_EQ(::pipe(ends), 0);
    ::close(ends[0]);  // nobody reads
    const Ran closed = Korvant(args, "/dev/null", ends[1]);
    ::close(ends[1]);
    EXPECT_EQ(closed.status, 141) << what << closed.err;
    EXPECT_EQ(closed.err, "") << what;

    const int full = ::open("/dev/full", O_WRONLY | O_CLOEXEC);
    ASSERT_GE(full, 0);
    const Ran ran = Korvant(args, "/dev/null", full);
    ::close(full);
    EXPECT_EQ(ran.status, 1) << what;
    EXPECT_EQ(ran.err, "korvant: cannot write to standard output: No space left on device\n")
        << what;
  }
}

TEST_F(CardCli, ExitStatuses) {
  const std::string good = folder_.Write("good.csv", kHeader + Row("07", "Alpha"));
  const std::string bad = folder_.Write("bad.csv", kHeader + Row("07", "Alpha", "100"));
  const struct {
    std::vector<std::string> args;
    int status;
  } cases[] = {
      {{"rank", good}, 0},
      {{"rank", bad}, 1},
      {{"rank", folder_.File("none.csv")}, 1},
      {{"rank", "--format", "xml", good}, 2},
      {{"rank"}, 2},
      {{"import", bad}, 1},
      {{"export"}, 2},
      {{"export", "0"}, 2},
      {{"--no-store", "import", good}, 2},
      {{"rank", "--weights", "1,1,1,1,1,1,1,1", good}, 0},
      {{"rank", "--weights", "1,-1,0,0,0,0,0,0", good}, 2},  // a sum of 0
      {{"rank", "--weights", "1,1,1,1,1,1,1", good}, 2},
      {{"open", "--weights", "-1,0,0,0,0,0,0,0", "1"}, 2},
  };
  for (const auto& c : cases) {
    const Ran ran = Korvant(c.args);
    std::string line;
    for (const auto& a : c.args) line += a + " ";
    EXPECT_EQ(ran.status, c.status) << line << ran.err;
  }
}

}  // namespace
}  // namespace korvant::card
