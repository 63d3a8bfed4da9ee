// The seed corpus and every kept finding run through the fuzz target's own
// harness in the normal build: each must end, with every rule held.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "invariants.h"
#include "program_run.h"

namespace korvant::fuzz {
namespace {

std::vector<std::uint8_t> ReadBytes(const std::filesystem::path& path) {
  std::ifstream in(path, std::ios::binary);
  return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

RunReport Replay(const std::string& name) {
  const auto bytes = ReadBytes(std::filesystem::path(KORVANT_CORPUS_DIR) / name);
  EXPECT_FALSE(bytes.empty()) << name;
  return RunProgram(bytes);
}

TEST(CorpusReplay, EverySeedEndsWithEveryRuleHeld) {
  size_t seeds = 0;
  for (const auto& entry : std::filesystem::directory_iterator(KORVANT_CORPUS_DIR)) {
    ++seeds;
    EXPECT_NO_THROW(RunProgram(ReadBytes(entry.path()))) << entry.path();
  }
  EXPECT_GE(seeds, 3u);
}

TEST(CorpusReplay, TheFullRacePrintsBothCopiesWithoutClosingKeys) {
  const RunReport r = Replay("full_race");
  EXPECT_EQ(r.closingKeys, 0u);
  EXPECT_EQ(r.keysRead, r.inputKeys);
  EXPECT_EQ(r.printedLines, 16u + 2 * 3);  // both copies of a three-horse race
}

TEST(CorpusReplay, TheFailingDateAndTheAbortEndOnClosingKeys) {
  for (const char* name : {"failing_date", "esc_abort"}) {
    const RunReport r = Replay(name);
    EXPECT_GT(r.closingKeys, 0u) << name;
    EXPECT_LE(r.closingKeys, 8u) << name;
    EXPECT_EQ(r.printedLines, 0u) << name;
  }
}

// The closing keys end the program from every wait: after each prefix of a
// run that visits them all. The prefixes are dealt into shards that CTest
// runs side by side; every length belongs to exactly one shard.
constexpr size_t kPrefixShards = 8;

class ClosingKeysFromEveryWait : public ::testing::TestWithParam<size_t> {};

TEST_P(ClosingKeysFromEveryWait, EndTheProgram) {
  const auto full = ReadBytes(std::filesystem::path(KORVANT_CORPUS_DIR) / "full_race");
  for (size_t n = GetParam(); n <= full.size(); n += kPrefixShards) {
    const std::vector<std::uint8_t> prefix(full.begin(), full.begin() + static_cast<long>(n));
    RunReport r;
    ASSERT_NO_THROW(r = RunProgram(prefix)) << "prefix of " << n << " bytes";
    EXPECT_LE(r.closingKeys, 8u) << "prefix of " << n << " bytes";
  }
}

INSTANTIATE_TEST_SUITE_P(CorpusReplay, ClosingKeysFromEveryWait,
                         ::testing::Range<size_t>(0, kPrefixShards));

}  // namespace
}  // namespace korvant::fuzz
