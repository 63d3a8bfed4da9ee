#include "cli/command_line.h"

#include <gtest/gtest.h>

namespace korvant::cli {
namespace {

using Action = Options::Action;

TEST(CommandLine, ParsesTheFewOptionsAndRefusesEverythingElse) {
  const struct {
    std::vector<std::string> args;
    Action action;
    std::string printer;
  } cases[] = {
      {{}, Action::kRun, ""},
      {{"--help"}, Action::kHelp, ""},
      {{"-h"}, Action::kHelp, ""},
      {{"--version"}, Action::kVersion, ""},
      {{"--printer", "|lp -d office"}, Action::kRun, "|lp -d office"},
      {{"--printer=out.prn"}, Action::kRun, "out.prn"},
      {{"--printer"}, Action::kError, ""},
      {{"--colour"}, Action::kError, ""},
      {{"race.txt"}, Action::kError, ""},
  };
  for (const auto& c : cases) {
    const Options options = ParseCommandLine(c.args);
    EXPECT_EQ(options.action, c.action) << (c.args.empty() ? "" : c.args[0]);
    EXPECT_EQ(options.printer, c.printer);
    EXPECT_EQ(options.action == Action::kError, !options.error.empty());
  }
}

TEST(CommandLine, TheOptionWinsOverTheEnvironment) {
  Options given = ParseCommandLine({"--printer", "a.prn"});
  EXPECT_EQ(PrinterDestination(given, "|lp"), "a.prn");
  Options none = ParseCommandLine({});
  EXPECT_EQ(PrinterDestination(none, "|lp"), "|lp");
  EXPECT_EQ(PrinterDestination(none, nullptr), "");
  // An explicitly empty option still wins and means the default file.
  Options empty = ParseCommandLine({"--printer="});
  EXPECT_EQ(PrinterDestination(empty, "|lp"), "");
}

}  // namespace
}  // namespace korvant::cli
