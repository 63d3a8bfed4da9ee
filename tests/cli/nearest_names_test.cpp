#include "cli/nearest_names.h"

#include <gtest/gtest.h>

namespace korvant::cli {
namespace {

using Names = std::vector<std::string>;

TEST(EditDistance, CountsEachKindOfEditOnce) {
  const struct {
    const char* from;
    const char* to;
    int edits;
  } cases[] = {
      {"list", "list", 0},   {"LIST", "list", 0},  // case ignored
      {"lst", "list", 1},                          // a letter left out
      {"lisst", "list", 1},                        // one put in
      {"lost", "list", 1},                         // one changed
      {"lsit", "list", 1},                         // neighbours swapped
      {"ls", "list", 2},     {"", "rank", 4},     {"rank", "", 4},
      {"sutdy", "study", 1}, {"xyz", "open", 4},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(EditDistance(c.from, c.to), c.edits) << c.from << " -> " << c.to;
    EXPECT_EQ(EditDistance(c.to, c.from), c.edits) << c.to << " -> " << c.from;
  }
}

TEST(NearestNames, SuggestsOnlyWhatIsNear) {
  const Names commands = {"open",   "list",   "delete",  "rank",  "import",
                          "export", "finish", "scratch", "study", "help"};
  const struct {
    const char* word;
    Names nearest;
  } cases[] = {
      {"lst", {"list"}},
      {"lsit", {"list"}},
      {"Lis", {"list"}},  // the beginning of one command only
      {"sc", {"scratch"}},
      {"stdy", {"study"}},
      {"exprot", {"export"}},
      {"inport", {"import"}},
      {"ls", {"list"}},
      {"hepl", {"help"}},
      {"delet", {"delete"}},
      {"s", {}},  // begins two commands, near none
      {"frobnicate", {}},
      {"x", {}},
      {"xy", {}},
      {"", {}},
      {"race.txt", {}},
      {"port", {"import", "export"}},  // as near to both: both, in the table's order
  };
  for (const auto& c : cases) EXPECT_EQ(NearestNames(c.word, commands), c.nearest) << c.word;
}

}  // namespace
}  // namespace korvant::cli
