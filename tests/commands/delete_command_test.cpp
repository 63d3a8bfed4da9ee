// `korvant delete` over a real store in a temporary folder.
#include "commands/delete_command.h"

#include <gtest/gtest.h>

#include <sstream>

#include "cli/exit_status.h"
#include "support/store_fixture.h"

namespace korvant::commands {
namespace {

struct DeleteCase {
  std::vector<std::string> ids;
  const char* out;
  const char* err;
  int status;
  std::vector<store::RaceId> left;  // of races 1, 2 and 3
  // GoogleTest finds this by the type of the argument and prints a failing case as the command
  // line it stands for.
  friend void PrintTo(const DeleteCase& c, std::ostream* out) {
    *out << "delete";
    for (const std::string& id : c.ids) *out << ' ' << id;
  }
};

// A race that is not there does not stop the others: 2 and 99 delete race 2, name 99 on err and
// give status 1. A twenty-digit ID of nines is past the range of 64 bits and has to come out as an
// unknown race, not as some other number.
const DeleteCase kDeletes[] = {
    {{"1", "3"}, "Deleted race 1\nDeleted race 3\n", "", 0, {2}},
    {{"2", "99"}, "Deleted race 2\n", "korvant: no saved race 99\n", 1, {1, 3}},
    {{"2", "2"}, "Deleted race 2\n", "", 0, {1, 3}},
    {{"2", "002"}, "Deleted race 2\n", "", 0, {1, 3}},  // one race, however written
    {{"99999999999999999999"}, "", "korvant: no saved race 99999999999999999999\n", 1, {1, 2, 3}},
    {{"3", "2", "1"}, "Deleted race 3\nDeleted race 2\nDeleted race 1\n", "", 0, {}},
};

class DeleteCommandTest : public ::testing::TestWithParam<DeleteCase> {};

TEST_P(DeleteCommandTest, RemovesWhatItSays) {
  store::testing::TempFolder folder;
  const std::string path = folder.File("races.sqlite3");
  {
    // The inner scope closes the store before the command opens the same file.
    auto races = store::testing::OpenStore(path);
    for (int k = 0; k < 3; ++k) {
      store::SavedRace race = store::testing::FullRace();
      races->Insert(race);
    }
  }
  std::ostringstream out, err;
  EXPECT_EQ(cli::StatusOf(DeleteRaces({path, GetParam().ids}, out, err)), GetParam().status);
  EXPECT_EQ(out.str(), GetParam().out);
  EXPECT_EQ(err.str(), GetParam().err);
  std::vector<store::RaceId> left;
  // The store is opened anew, so the races listed are those in the file and not what the command
  // claims.
  store::testing::OpenStore(path)->ForEachRace(
      [&](const store::SavedRace& race) { left.push_back(race.id); });
  EXPECT_EQ(left, GetParam().left);
}

INSTANTIATE_TEST_SUITE_P(Ids, DeleteCommandTest, ::testing::ValuesIn(kDeletes));

TEST(DeleteCommand, MissingStoreKnowsNoRaceAndIsNotCreated) {
  store::testing::TempFolder folder;
  const std::string path = folder.File("races.sqlite3");
  std::ostringstream out, err;
  EXPECT_EQ(cli::StatusOf(DeleteRaces({path, {"4"}}, out, err)), 1);
  EXPECT_EQ(err.str(), "korvant: no saved race 4\n");
  // Looking for a race must not leave an empty store behind.
  EXPECT_FALSE(std::filesystem::exists(path));
}

}  // namespace
}  // namespace korvant::commands
