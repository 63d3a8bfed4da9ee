// The store fuzz target's seeds run through its own steps in the normal
// build: every rule holds after every step, and the seeds between them take
// every kind of step and fault.
#include "store_steps.h"

#include <gtest/gtest.h>

#include <fstream>
#include <regex>
#include <span>
#include <string>
#include <vector>

namespace korvant::fuzz {
namespace {

// Each line of the seed file is the bytes of one input.
std::vector<std::string> Seeds() {
  std::ifstream in(KORVANT_STORE_SEEDS);
  std::vector<std::string> seeds;
  for (std::string line; std::getline(in, line);) {
    if (!line.empty() && line[0] != '#') seeds.push_back(line);
  }
  return seeds;
}

TEST(StoreSteps, EverySeedHoldsEveryRuleAndTheSeedsTakeEveryStep) {
  CliFolder folder;
  std::string steps;
  for (const std::string& seed : Seeds()) {
    const auto bytes = std::as_bytes(std::span(seed));
    try {
      steps += RunStoreSteps(folder,
                             {reinterpret_cast<const std::uint8_t*>(bytes.data()), bytes.size()});
    } catch (const StepBroken& broken) {
      ADD_FAILURE() << "seed " << seed << ": " << broken.what();
    }
  }
  for (const char* step : {"type a race", "(killed)", "open ", "finish ", "scratch ", "delete ",
                           "import ", "export ", "odds ", "[a full disk]", "[the store locked]"}) {
    EXPECT_NE(steps.find(step), std::string::npos) << step << " in\n" << steps;
  }
  // A result saved into a read-only store fails (root writes a file whatever
  // its mode: there the fault is a read-only mount of its own).
  if (steps.find("[no read-only store here]") == std::string::npos) {
    EXPECT_TRUE(
        std::regex_search(steps, std::regex(R"(\[a read-only store\] finish [^\n]* -> 1\n)")))
        << steps;
  }
}

}  // namespace
}  // namespace korvant::fuzz
