/*
 * Checks how a printer destination given as text is read. ParseDestination makes it a file or,
 * after a leading '|', a command whose words are split on blanks; SplitCommandWords is also tested
 * by itself. Describe gives the form shown to the user.
 */
#include "console/printer/destination.h"

#include <gtest/gtest.h>

namespace korvant::console {
namespace {

using Words = std::vector<std::string>;

struct CommandCase {
  const char* text;
  Words words;
};

// The command is split on blanks and nothing else: quotes, variables, globs
// and shell operators reach the program as they were typed.
TEST(SplitCommandWords, SplitsOnBlanksOnly) {
  const CommandCase cases[] = {
      {"lp", {"lp"}},
      {"lp -d office", {"lp", "-d", "office"}},
      {"  lp \t -d   office  ", {"lp", "-d", "office"}},
      {"lp \"two words\"", {"lp", "\"two", "words\""}},
      {"lp $HOME *.prn", {"lp", "$HOME", "*.prn"}},
      {"lp;rm x", {"lp;rm", "x"}},
      {"", {}},
      {"   ", {}},
  };
  for (const auto& c : cases) EXPECT_EQ(SplitCommandWords(c.text), c.words) << c.text;
}

// A file case leaves the words empty and a command case leaves the path empty, so both fields are
// checked for either kind.
struct ParseCase {
  const char* text;
  Destination::Kind kind;
  const char* path;
  Words words;
  const char* described;
};

// The default path stands in only for an empty text. A lone '|' is still a command, one without
// words.
TEST(ParseDestination, TellsFilesFromCommands) {
  const ParseCase cases[] = {
      {"", Destination::Kind::kFile, "korvant.prn", {}, "korvant.prn"},
      {"out/job.prn", Destination::Kind::kFile, "out/job.prn", {}, "out/job.prn"},
      {" lp", Destination::Kind::kFile, " lp", {}, " lp"},  // only a leading '|' means a command
      {"|lp", Destination::Kind::kCommand, "", {"lp"}, "lp"},
      {"| lp  -d office", Destination::Kind::kCommand, "", {"lp", "-d", "office"}, "lp -d office"},
      {"|", Destination::Kind::kCommand, "", {}, ""},
  };
  for (const auto& c : cases) {
    Destination destination = ParseDestination(c.text, "korvant.prn");
    EXPECT_EQ(destination.kind, c.kind) << c.text;
    EXPECT_EQ(destination.path, c.path) << c.text;
    EXPECT_EQ(destination.words, c.words) << c.text;
    // Describe joins the words with single blanks, so "| lp  -d office" becomes "lp -d office".
    EXPECT_EQ(destination.Describe(), c.described) << c.text;
  }
}

}  // namespace
}  // namespace korvant::console
