// The printer appending to files: exact bytes, laziness, the fallback on the
// default file, and what the user is told afterwards.

#include <gtest/gtest.h>
#include <sys/stat.h>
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

void PrintAll(LinePrinter& printer, const Lines& lines) {
  for (const auto& line : lines) printer.PrintLine(line);
}

class FilePrinter : public ::testing::Test {
 protected:
  TempFolder folder;
  // Built from folder, so it must be declared after it. The fixture does not create the file,
  // which lets a test take its existence as a sign that the printer fell back on it.
  std::string defaultFile = folder / "korvant.prn";
};

// Two printers in turn write to the same path, the first destroyed before the second is made. The
// earlier bytes must survive both, and an empty line must come out as a bare CR LF.
TEST_F(FilePrinter, JobsAppendWithCrLfAndKeepWhatWasThere) {
  std::string path = folder / "hard.prn";
  WriteFile(path, "earlier\r\n");
  {
    LinePrinter first(path, defaultFile);
    PrintAll(first, {"     *****", "", "  Race Track:     Aqueduct"});
    first.Finish();
    EXPECT_EQ(first.Report(), Lines{"Hard copy appended to " + path});
  }
  LinePrinter second(path, defaultFile);
  second.PrintLine("last");
  second.Finish();
  EXPECT_EQ(FileBytes(path), "earlier\r\n     *****\r\n\r\n  Race Track:     Aqueduct\r\nlast\r\n");
  EXPECT_FALSE(Exists(defaultFile));
}

TEST_F(FilePrinter, NothingPrintedCreatesNothingAndReportsNothing) {
  // The three destinations are the default file, a chosen file and a command. Had tee been
  // started, it would have created "t" even without input.
  for (std::string destination : {std::string(), folder / "hard.prn", "|tee " + (folder / "t")}) {
    {
      LinePrinter printer(destination, defaultFile);
      printer.Finish();
      EXPECT_TRUE(printer.Report().empty()) << destination;
    }
    // Looked at after the printer is gone, so the destructor must not create a file either.
    EXPECT_TRUE(folder.Empty()) << destination;
  }
}

// Without a second argument the default is a relative name, so the test makes its own folder the
// current one to keep the file out of the real working folder.
TEST_F(FilePrinter, DefaultIsKorvantPrnInTheCurrentFolder) {
  std::string previous = std::filesystem::current_path();
  std::filesystem::current_path(folder.path());
  {
    LinePrinter printer("");
    printer.PrintLine("x");
    printer.Finish();
    EXPECT_EQ(printer.Report(), Lines{"Hard copy appended to korvant.prn"});
  }
  // The current folder belongs to the whole process; it is put back before the test's folder is
  // removed, or later tests would run in a folder that is gone.
  std::filesystem::current_path(previous);
  EXPECT_EQ(FileBytes(defaultFile), "x\r\n");
}

TEST_F(FilePrinter, DestructorFinishesAndFinishTwiceChangesNothing) {
  std::string path = folder / "hard.prn";
  Lines report;
  {
    LinePrinter printer(path, defaultFile);
    printer.PrintLine("a");
    printer.Finish();
    printer.Finish();
    // Copied before "b" is printed, so that the comparison below sees the report of the first job
    // alone.
    report = printer.Report();
    printer.PrintLine("b");  // a second job, ended by the destructor
  }
  EXPECT_EQ(report, Lines{"Hard copy appended to " + path});
  EXPECT_EQ(FileBytes(path), "a\r\nb\r\n");
}

struct UnusableFile {
  std::string name;  // in the test's folder; "" for the folder itself
  std::string fault;
};

// Whatever goes wrong with the chosen file, the default file gets the whole
// job and the user learns why.
TEST_F(FilePrinter, UnusableFileFallsBackOnTheDefaultFile) {
  // The first two cases fail on opening. /dev/full opens normally and fails only when bytes are
  // written, so it covers a fault that comes after the file was accepted.
  const UnusableFile cases[] = {
      {"", "could not be opened (Is a directory)"},
      {"missing/hard.prn", "could not be opened (No such file or directory)"},
      {"/dev/full", "could not be written (No space left on device)"},
  };
  for (const auto& c : cases) {
    // An empty name stands for the folder, a name with a leading '/' is used as it is, and others
    // are placed in the folder.
    std::string path = c.name.empty()          ? folder.path().string()
                       : c.name.front() == '/' ? c.name
                                               : folder / c.name;
    // The printer appends, so the job of the previous case would otherwise still be in the file.
    // Removing a file that does not exist is no error.
    std::filesystem::remove(defaultFile);
    LinePrinter printer(path, defaultFile);
    PrintAll(printer, {"one", "two", "three"});
    printer.Finish();
    EXPECT_EQ(FileBytes(defaultFile), "one\r\ntwo\r\nthree\r\n") << path;
    EXPECT_EQ(printer.Report(),
              (Lines{"Hard copy appended to " + defaultFile,
                     "Printer file '" + path + "' " + c.fault + "; the hard copy was appended to " +
                         defaultFile + " instead."}))
        << path;
    EXPECT_FALSE(printer.LostAJob()) << path;  // the default file holds it
  }
}

TEST_F(FilePrinter, FileWithoutWritePermissionFallsBack) {
  std::string path = folder / "locked.prn";
  WriteFile(path, "");
  chmod(path.c_str(), 0444);
  // A user such as root may write despite mode 0444; the open would then succeed and there would
  // be no fallback to test.
  if (access(path.c_str(), W_OK) == 0) GTEST_SKIP() << "permissions are not enforced for this user";
  LinePrinter printer(path, defaultFile);
  printer.PrintLine("one");
  printer.Finish();
  EXPECT_EQ(FileBytes(defaultFile), "one\r\n");
  // Entry 0 says where the job went, entry 1 why it went there.
  EXPECT_EQ(printer.Report()[1], "Printer file '" + path +
                                     "' could not be opened (Permission denied); the hard copy "
                                     "was appended to " +
                                     defaultFile + " instead.");
}

// The report has one line when the destination is the default file itself, whether left empty or
// named outright, and two when two different files failed. In the two-line form only the last line
// says that the copy was lost.
struct LostCase {
  std::string destination;
  std::string defaultPath;
  Lines report;
};

// When the default file fails as well, the report says plainly that the hard
// copy was lost.
TEST_F(FilePrinter, DefaultFileFailingToo_ReportsTheHardCopyLost) {
  // The folder "missing" is never created, so opening a file in it fails.
  std::string missing = folder / "missing/korvant.prn";
  const LostCase cases[] = {
      {"",
       missing,
       {"Printer file '" + missing +
        "' could not be opened (No such file or directory); the hard copy was lost."}},
      {"/dev/full",
       "/dev/full",
       {"Printer file '/dev/full' could not be written (No space left on device); the hard copy "
        "was lost."}},
      {missing,
       "/dev/full",
       {"Printer file '" + missing + "' could not be opened (No such file or directory).",
        "Printer file '/dev/full' could not be written (No space left on device); the hard copy "
        "was lost."}},
  };
  for (const auto& c : cases) {
    LinePrinter printer(c.destination, c.defaultPath);
    PrintAll(printer, {"one", "two"});
    printer.Finish();
    EXPECT_EQ(printer.Report(), c.report) << c.destination;
    EXPECT_TRUE(printer.LostAJob()) << c.destination;
  }
  // A failed open must not have created the missing folder on the way.
  EXPECT_TRUE(folder.Empty());
}

}  // namespace
}  // namespace korvant::console
