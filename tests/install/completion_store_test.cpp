// The completion's race IDs from the real program and a real store: races
// saved in a SQLite file in the test's folder, offered after open, export and
// delete, taken from the store that --store or KORVANT_STORE names, gone once
// `korvant delete` removed them; a store that does not exist offers only
// "last" and is not created by the completion.

#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <string>
#include <vector>

#include "install/run_command.h"
#include "store/race_store.h"
#include "support/temp_folder.h"

namespace korvant::install_testing {
namespace {

using test_support::TempFolder;

class CompletionFromTheStore : public ::testing::Test {
 protected:
  void SetUp() override {
    auto races =
        store::RaceStore::Open(Store(), store::RaceStore::Mode::kCreate, std::chrono::seconds(2));
    for (const char* track : {"Santa Anita Park", "Aqueduct", "Del Mar"}) {
      store::SavedRace race;
      race.card.RaceDate = "06/14/91";
      race.card.TrackName = track;
      race.card.RaceNumber = "07";
      race.card.HorseCount = 1;
      race.card.HorseNames[1] = "Thunder Road Lady";
      races->Insert(race);
      ids_.push_back(std::to_string(race.id));
    }
  }

  // What COMPREPLY offers, sorted and joined by blanks; `environment`
  // (VAR=value ...) is set for bash and the program it runs.
  std::string Complete(const std::vector<std::string>& words, const std::string& environment = "") {
    // Whatever the completion gets wrong, the program never reads the user's
    // own store: the environment names one in the test's folder.
    const std::string setup = "cd " + ShellQuote(folder_.path()) +
                              " && env KORVANT_STORE=" + ShellQuote(folder_ / "unused.sqlite3") +
                              " XDG_DATA_HOME=" + ShellQuote(folder_ / "data") + " " + environment;
    std::vector<std::string> line{KORVANT_PATH};
    line.insert(line.end(), words.begin(), words.end());
    const CommandResult result =
        RunCompletion(setup, KORVANT_SOURCE_DIR "/completion/korvant.bash", line);
    EXPECT_EQ(result.status, 0) << result.output;
    return result.output;
  }

  // "last" and the given IDs, in the order Complete sorts them.
  static std::string Offered(std::vector<std::string> words) { return SortedWords(words); }

  std::string Store() const { return folder_ / "races.sqlite3"; }

  TempFolder folder_;
  std::vector<std::string> ids_;
};

TEST_F(CompletionFromTheStore, OpenOffersLastAndEverySavedRace) {
  EXPECT_EQ(Complete({"--store", Store(), "open", ""}),
            Offered({"last", ids_[0], ids_[1], ids_[2]}));
}

TEST_F(CompletionFromTheStore, ExportTakesTheStoreFromTheEnvironment) {
  EXPECT_EQ(Complete({"export", ""}, "KORVANT_STORE=" + ShellQuote(Store())),
            Offered({"last", ids_[0], ids_[1], ids_[2]}));
}

TEST_F(CompletionFromTheStore, DeletedRacesAreNoLongerOffered) {
  const CommandResult deleted = RunCommand(ShellQuote(KORVANT_PATH) + " --store " +
                                           ShellQuote(Store()) + " delete " + ids_[1]);
  ASSERT_EQ(deleted.status, 0) << deleted.output;
  EXPECT_EQ(Complete({"--store", "=", Store(), "delete", ""}), Offered({ids_[0], ids_[2]}));
}

// The horses of the race named, as words the shell reads back as that horse:
// digits and a leading - by their row, the rest by name, quoted.
class HorsesFromTheStore : public CompletionFromTheStore {
 protected:
  void SetUp() override {
    CompletionFromTheStore::SetUp();
    auto races =
        store::RaceStore::Open(Store(), store::RaceStore::Mode::kExisting, std::chrono::seconds(2));
    store::SavedRace race;
    race.card.RaceDate = "06/15/91";
    race.card.TrackName = "Del Mar";
    race.card.RaceNumber = "03";
    const std::vector<std::string> names = {
        "Thunder Road Lady", "O'Brien's Pride", "1234", "-Dash", "Blue", "Blue Moon", "",
        "Gone Lame",         "blue moon"};
    race.card.HorseCount = static_cast<float>(names.size());
    for (std::size_t row = 1; row <= names.size(); ++row)
      race.card.HorseNames[row] = names[row - 1];
    race.run.SetScratched(8, true);
    races->Insert(race);
    race_ = std::to_string(race.id);
  }
  std::string race_;
};

TEST_F(HorsesFromTheStore, OfferTheWordsThatNameEachHorse) {
  const struct {
    std::vector<std::string> words;  // after the store; the last is being typed
    std::string offered;
  } cases[] = {
      // Row 7 has no name; 6 and 9 share one, so both go by their rows.
      {{"finish", race_, ""}, "3 4 6 7 9 Blue O\\'Brien\\'s\\ Pride Thunder\\ Road\\ Lady"},
      {{"finish", race_, "thu"}, "Thunder\\ Road\\ Lady"},
      {{"finish", race_, "Thunder\\ R"}, "Thunder\\ Road\\ Lady"},
      {{"finish", race_, "'o"}, "O'\\''Brien'\\''s Pride"},
      {{"finish", race_, "\"Th"}, "Thunder Road Lady"},
      {{"finish", race_, "--payoff", "4.20", "Thunder\\ Road\\ Lady", "O"},
       "O\\'Brien\\'s\\ Pride"},
      {{"scratch", race_, "B"}, "Blue"},
      {{"scratch", "--undo", race_, ""}, "Gone\\ Lame"},
      {{"scratch", race_, "--undo", "G"}, "Gone\\ Lame"},
      {{"finish", "last", "Gone"}, ""},                    // scratched: not among the finishers
      {{"finish", "999", ""}, ""},                         // no such race: nothing
      {{"odds", race_, "Thu"}, "Thunder\\ Road\\ Lady="},  // the odds follow the =
      {{"odds", race_, "'O"}, "O'\\''Brien'\\''s Pride="},
      {{"odds", race_, "Blue=5"}, ""},
      {{"odds", race_, "Blue", "=", ""}, ""},  // as bash splits the word at its =
      {{"odds", race_, "Blue", "=", "5"}, ""},
      {{"odds", race_, "Blue", "=", "5/2", "T"}, "Thunder\\ Road\\ Lady="},
  };
  for (const auto& c : cases) {
    std::vector<std::string> words = {"--store", Store()};
    words.insert(words.end(), c.words.begin(), c.words.end());
    EXPECT_EQ(Complete(words), c.offered) << testing::PrintToString(c.words);
  }
}

TEST_F(CompletionFromTheStore, AStoreThatDoesNotExistOffersOnlyLastAndStaysAbsent) {
  const std::string absent = folder_ / "none/races.sqlite3";
  EXPECT_EQ(Complete({"--store", absent, "open", ""}), "last");
  EXPECT_FALSE(std::filesystem::exists(folder_ / "none"));
}

}  // namespace
}  // namespace korvant::install_testing
