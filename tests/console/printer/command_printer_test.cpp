// The printer feeding a command: the lines reach its standard input, no shell
// is involved, and every way a command can fail leaves the whole job in the
// default file without harming the program.

#include <fcntl.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <unistd.h>

#include "console/printer/line_printer.h"
#include "support/temp_folder.h"

namespace korvant::console {
namespace {

using test_support::Exists;
using test_support::FileBytes;
using test_support::TempFolder;
using test_support::WriteFile;
using Lines = std::vector<std::string>;

// A job far bigger than any pipe buffer, so that a command that does not read
// makes a write fail.
Lines BigJob() {
  Lines lines;
  for (int i = 0; i < 20000; ++i) lines.push_back(std::to_string(i) + std::string(100, '*'));
  return lines;
}

std::string Bytes(const Lines& lines) {
  std::string bytes;
  for (const auto& line : lines) bytes += line + "\r\n";
  return bytes;
}

void PrintAll(LinePrinter& printer, const Lines& lines) {
  for (const auto& line : lines) printer.PrintLine(line);
}

// Sends the test's own stdout and stderr to a file while it lives, to see
// what a command would have written onto the screen.
class CapturedOutput {
 public:
  explicit CapturedOutput(const std::string& path) : path_(path) {
    fflush(stdout);
    fflush(stderr);
    savedOut_ = dup(STDOUT_FILENO);
    savedErr_ = dup(STDERR_FILENO);
    int file = open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
    dup2(file, STDOUT_FILENO);
    dup2(file, STDERR_FILENO);
    close(file);
  }
  ~CapturedOutput() { Restore(); }
  std::string Text() {
    Restore();
    return FileBytes(path_);
  }

 private:
  void Restore() {
    if (savedOut_ < 0) return;
    dup2(savedOut_, STDOUT_FILENO);
    dup2(savedErr_, STDERR_FILENO);
    close(savedOut_);
    close(savedErr_);
    savedOut_ = savedErr_ = -1;
  }
  std::string path_;
  int savedOut_ = -1;
  int savedErr_ = -1;
};

class CommandPrinter : public ::testing::Test {
 protected:
  TempFolder folder;
  std::string defaultFile = folder / "korvant.prn";
};

TEST_F(CommandPrinter, CommandsWithArgumentsReceiveTheLines) {
  std::string out = folder / "out";
  const Lines job = {"     *****", "", "Results"};
  struct Case {
    std::string destination;
    std::string described;
  };
  const Case cases[] = {
      {"|tee " + out, "tee " + out},
      {"|dd of=" + out + " status=none", "dd of=" + out + " status=none"},
      {"|  tee \t-a   " + out + "  ", "tee -a " + out},
  };
  for (const auto& c : cases) {
    WriteFile(out, "");
    LinePrinter printer(c.destination, defaultFile);
    PrintAll(printer, job);
    printer.Finish();  // waits for the command, so its output is complete
    EXPECT_EQ(FileBytes(out), Bytes(job)) << c.destination;
    EXPECT_EQ(printer.Report(), Lines{"Hard copy sent to " + c.described});
  }
  EXPECT_FALSE(Exists(defaultFile));
}

TEST_F(CommandPrinter, DestructorWaitsForTheCommand) {
  std::string out = folder / "out";
  {
    LinePrinter printer("|tee " + out, defaultFile);
    PrintAll(printer, BigJob());
  }
  EXPECT_EQ(FileBytes(out), Bytes(BigJob()));
}

TEST_F(CommandPrinter, NoShellExpandsTheCommand) {
  // A shell would expand the variable and the glob and run "touch" after ";".
  std::string literal = folder / "job$HOME*;touch";
  LinePrinter printer("|tee " + literal + " " + (folder / "second"), defaultFile);
  printer.PrintLine("a");
  printer.Finish();
  EXPECT_EQ(FileBytes(literal), "a\r\n");
  EXPECT_EQ(FileBytes(folder / "second"), "a\r\n");
}

// tee copies its input to stdout and ls complains on stderr; neither may
// reach the screen.
TEST_F(CommandPrinter, CommandOutputDoesNotReachTheScreen) {
  CapturedOutput screen(folder / "screen");
  {
    LinePrinter printer("|tee " + (folder / "out"), defaultFile);
    printer.PrintLine("tee echoes this");
  }
  {
    LinePrinter printer("|ls " + (folder / "no-such-entry"), defaultFile);
    printer.PrintLine("ls ignores this");
  }
  EXPECT_EQ(screen.Text(), "");
}

struct FailingCommand {
  std::string command;
  bool bigJob;
  std::string fault;
};

TEST_F(CommandPrinter, FailingCommandLeavesTheWholeJobInTheDefaultFile) {
  const FailingCommand cases[] = {
      {"korvant-no-such-command", false, "could not be run (No such file or directory)"},
      {"env korvant-no-such-command", false, "could not be run (exit status 127)"},
      {"env korvant-no-such-command", true, "could not be run (exit status 127)"},
      {"false", false, "failed (exit status 1)"},
      {"false", true, "failed (exit status 1)"},
      {"true", true, "stopped reading before the end of the hard copy"},
      {"head -c 10", true, "stopped reading before the end of the hard copy"},
      // sh expands ${IFS} itself, so the one word becomes "kill -9 <its pid>".
      {"sh -c kill${IFS}-9${IFS}$$", false, "was ended by signal 9 (Killed)"},
      {"", false, "is empty"},
  };
  for (const auto& c : cases) {
    Lines job = c.bigJob ? BigJob() : Lines{"one", "", "three"};
    std::filesystem::remove(defaultFile);
    LinePrinter printer("|" + c.command, defaultFile);
    PrintAll(printer, job);
    printer.Finish();
    EXPECT_EQ(FileBytes(defaultFile), Bytes(job)) << c.command;
    EXPECT_EQ(printer.Report(),
              (Lines{"Hard copy appended to " + defaultFile,
                     "Printer command '" + c.command + "' " + c.fault +
                         "; the hard copy was appended to " + defaultFile + " instead."}))
        << c.command;
  }
}

bool SigpipeBlocked() {
  sigset_t mask;
  pthread_sigmask(SIG_BLOCK, nullptr, &mask);
  return sigismember(&mask, SIGPIPE) == 1;
}

bool SigpipePending() {
  sigset_t pending;
  sigpending(&pending);
  return sigismember(&pending, SIGPIPE) == 1;
}

// SIGPIPE keeps its default action here, so a broken pipe that raised it
// would end the test program.
TEST_F(CommandPrinter, BrokenPipeLeavesNoSignalBehind) {
  ASSERT_EQ(signal(SIGPIPE, SIG_DFL), SIG_DFL);
  LinePrinter printer("|true", defaultFile);
  PrintAll(printer, BigJob());
  printer.Finish();
  EXPECT_EQ(printer.Report().size(), 2u);
  EXPECT_FALSE(SigpipeBlocked());
  EXPECT_FALSE(SigpipePending());
}

TEST_F(CommandPrinter, FailingCommandAndFailingDefaultFile_ReportsTheHardCopyLost) {
  LinePrinter printer("|false", "/dev/full");
  PrintAll(printer, {"one", "two"});
  printer.Finish();
  EXPECT_EQ(printer.Report(),
            (Lines{"Printer command 'false' failed (exit status 1).",
                   "Printer file '/dev/full' could not be written (No space left on device); the "
                   "hard copy was lost."}));
}

}  // namespace
}  // namespace korvant::console
