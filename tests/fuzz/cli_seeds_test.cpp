// The command line fuzz target's seeds run through its own runner in the
// normal build: every command ends with a status of 0, 1 or 2 and a failure
// says why. The seeds that only read or change the store of three races
// succeed.
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "cli_run.h"

namespace korvant::fuzz {
namespace {

using Arguments = std::vector<std::string>;

// Each line of the seed file: commands apart by " | ", arguments by blanks.
std::vector<std::vector<Arguments>> Seeds() {
  std::ifstream in(KORVANT_CLI_SEEDS);
  std::vector<std::vector<Arguments>> seeds;
  for (std::string line; std::getline(in, line);) {
    if (line.empty() || line[0] == '#') continue;
    std::vector<Arguments>& commands = seeds.emplace_back(1);
    std::istringstream words(line);
    for (std::string word; words >> word;) {
      if (word == "|") {
        commands.emplace_back();
      } else {
        commands.back().push_back(word);
      }
    }
  }
  return seeds;
}

TEST(CliSeeds, EveryCommandEndsWithAKnownStatusAndAFailureSaysWhy) {
  CliFolder folder;
  const auto seeds = Seeds();
  ASSERT_GE(seeds.size(), 10u);
  for (const auto& commands : seeds) {
    folder.Reset();
    for (const Arguments& args : commands) {
      const CommandRun outcome = folder.Run(args);
      const std::string line = testing::PrintToString(args);
      EXPECT_TRUE(outcome.status >= 0 && outcome.status <= 2) << line << ": " << outcome.status;
      if (outcome.status != 0) {
        EXPECT_FALSE(outcome.err.empty()) << line;
      }
    }
  }
}

TEST(CliSeeds, TheStoreOfThreeRacesTakesEveryCommand) {
  CliFolder folder;
  const std::vector<Arguments> commands{{"list", "--all"},
                                        {"finish", "2", "Blue Sky", "--payoff", "4.20"},
                                        {"scratch", "1", "3"},
                                        {"scratch", "--undo", "1", "3"},
                                        {"study"},
                                        {"export", "-o", "card.csv", "--all"},
                                        {"delete", "1", "2", "3"},
                                        {"import", "card.csv"},
                                        {"rank", "card.csv"},
                                        {"list", "--format", "tsv"}};
  for (const Arguments& args : commands) {
    const CommandRun outcome = folder.Run(args);
    EXPECT_EQ(outcome.status, 0) << testing::PrintToString(args) << ": " << outcome.err;
  }
}

}  // namespace
}  // namespace korvant::fuzz
