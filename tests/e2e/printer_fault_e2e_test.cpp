// Printers that fail, each through a whole run that prints both hard copies:
// the run ends normally, the user is told after the end what went wrong, and
// the lines are kept in korvant.prn in the program's folder.

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "e2e/korvant_session.h"

namespace korvant::e2e {
namespace {

// True once every process the program started has ended (or there is none):
// a printer command that stops early has then surely closed its input.
bool ChildrenEnded(int pid) {
  const std::string task = "/proc/" + std::to_string(pid) + "/task/" + std::to_string(pid);
  std::ifstream children(task + "/children");
  for (int child; children >> child;) {
    std::ifstream stat("/proc/" + std::to_string(child) + "/stat");
    std::string line;
    std::getline(stat, line);
    const auto close = line.rfind(')');
    if (close != std::string::npos && line.substr(close + 2, 1) != "Z") return false;
  }
  return true;
}

struct PrinterFault {
  const char* name;
  const char* destination;  // the --printer argument
  bool defaultFileBlocked;  // korvant.prn is a folder, so the fallback fails too
  std::vector<std::string> report;
};

const std::string kKeptInDefault = "; the hard copy was appended to korvant.prn instead.";

const PrinterFault kFaults[] = {
    {"FileInAMissingFolder",
     "no-such-folder/hardcopy.prn",
     false,
     {"Hard copy appended to korvant.prn",
      "Printer file 'no-such-folder/hardcopy.prn' could not be opened (No such file or "
      "directory)" +
          kKeptInDefault}},
    {"CommandThatDoesNotExist",
     "|no-such-command",
     false,
     {"Hard copy appended to korvant.prn",
      "Printer command 'no-such-command' could not be run (No such file or directory)" +
          kKeptInDefault}},
    {"CommandThatReadsNothing",
     "|true",
     false,
     {"Hard copy appended to korvant.prn",
      "Printer command 'true' stopped reading before the end of the hard copy" + kKeptInDefault}},
    {"CommandThatStopsAfterTenBytes",
     "|head -c 10",
     false,
     {"Hard copy appended to korvant.prn",
      "Printer command 'head -c 10' stopped reading before the end of the hard copy" +
          kKeptInDefault}},
    {"CommandThatFails",
     "|false",
     false,
     {"Hard copy appended to korvant.prn",
      "Printer command 'false' failed (exit status 1)" + kKeptInDefault}},
    {"DefaultFileBlockedToo",
     "no-such-folder/hardcopy.prn",
     true,
     {"Printer file 'no-such-folder/hardcopy.prn' could not be opened (No such file or "
      "directory).",
      "Printer file 'korvant.prn' could not be opened (Is a directory); the hard copy was "
      "lost."}},
};

// The lines that follow the last text of the results screen, blank ones left
// out: what the program said once it had ended. Lines the pane wrapped are
// read joined, as they were written.
std::vector<std::string> LinesAfterTheResults(TmuxSession& tmux) {
  const std::string text = tmux.Tmux({"capture-pane", "-p", "-J", "-S", "-", "-t", "korvant"});
  const std::string lastText = "every other score is scaled to it.";
  std::vector<std::string> lines;
  const auto at = text.rfind(lastText);
  if (at == std::string::npos) return lines;
  std::istringstream in(text.substr(at + lastText.size()));
  for (std::string line; std::getline(in, line);) {
    line.erase(line.find_last_not_of(' ') + 1);
    if (!line.empty()) lines.push_back(line);
  }
  return lines;
}

class FailingPrinter : public ::testing::TestWithParam<PrinterFault> {};

TEST_P(FailingPrinter, RunEndsNormallyWithAReportAndTheLinesKept) {
  const PrinterFault& fault = GetParam();
  ScratchFolder folder;
  if (fault.defaultFileBlocked) std::filesystem::create_directory(folder.path() / "korvant.prn");
  TmuxSession tmux(Korvant(folder.path(), "--printer " + ShellQuote(fault.destination)));
  ASSERT_NO_FATAL_FAILURE(TypeGoldenRace(tmux));
  tmux.SendText("y");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Want to print a hard copy of the input data (y/n)?"));
  const int pid = tmux.Pid();
  ASSERT_TRUE(tmux.WaitFor([&](const std::string&) { return ChildrenEnded(pid); },
                           "the printer command's end"));
  tmux.SendText("y");
  tmux.SendKeys({"Enter"});
  // A hard copy that could not be written anywhere is a failure.
  ASSERT_TRUE(tmux.WaitForExit(fault.defaultFileBlocked ? 1 : 0));

  std::vector<std::string> report = fault.report;
  report.emplace_back("Race saved as 1 (korvant open 1)");  // beside the printer's lines
  EXPECT_EQ(LinesAfterTheResults(tmux), report) << tmux.ScreenAndHistory();
  if (!fault.defaultFileBlocked) {
    EXPECT_EQ(FileBytes(folder.path() / "korvant.prn"),
              FileBytes(KORVANT_GOLDEN_DIR "/results_and_input_data.txt"));
  }
  EXPECT_FALSE(std::filesystem::exists(folder.path() / "no-such-folder"));
}

INSTANTIATE_TEST_SUITE_P(Destinations, FailingPrinter, ::testing::ValuesIn(kFaults),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvant::e2e
