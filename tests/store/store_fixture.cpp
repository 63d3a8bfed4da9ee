/*
 * Gives the store tests temporary folders, sample races and ways to reach a store's file around
 * RaceStore. A test makes a TempFolder, opens a store on a path inside it, then reads the file's
 * bytes or runs SQL on it as another program might. The sample values are fixed, so results repeat
 * from run to run.
 */
#include "store/store_fixture.h"

#include <stdlib.h>

#include <fstream>
#include <iterator>
#include <sstream>

#include "store/sqlite_db.h"

namespace korvant::store::testing {

TempFolder::TempFolder() {
  std::string pattern = (std::filesystem::temp_directory_path() / "korvant-store-XXXXXX").string();
  // mkdtemp writes the chosen name over the six X's in pattern itself, so path_ is taken only
  // after the call.
  if (mkdtemp(pattern.data()) == nullptr) throw std::runtime_error("mkdtemp failed");
  path_ = pattern;
}

TempFolder::~TempFolder() {
  // A destructor must not throw, so errors are dropped; owner rights come first because remove_all
  // cannot empty a folder its owner may not write to.
  std::error_code ignored;
  std::filesystem::permissions(path_, std::filesystem::perms::owner_all,
                               std::filesystem::perm_options::add, ignored);
  std::filesystem::remove_all(path_, ignored);
}

SavedRace FullRace() {
  SavedRace race;
  race::RaceCard& card = race.card;
  card.RaceDate = "06/14/91";
  card.TrackName = "Santa Anita Park";
  card.RaceNumber = "07";
  card.HorseCount = 13;
  const char* names[] = {
      "O'Brien's \"Best\"", "100% Pure",  "Drop' TABLE--",    "%s%n%d",
      "Thunder Road Lady",  "A",          "  Leading Blanks", "Misty River Queen",
      "Back\\slash",        "Semi;colon", "Under_score",      "Question?",
      "~!@#$^&*()"};
  for (int h = 1; h <= race::kFormHorses; ++h) {
    card.HorseNames[h] = names[h - 1];
    // The remainder is 0 to 108, so ratings stay within -9 to 99: row 1, factor 1 gives 30 - 9 =
    // 21.
    for (int f = 1; f <= race::kFactorCount; ++f)
      card.Ratings[h][f] = static_cast<float>((h * 17 + f * 13) % 109 - 9);
  }
  return race;
}

SavedRanking SampleRanking() {
  SavedRanking ranking;
  for (int row = 1; row <= race::kFormHorses; ++row) {
    ranking.scores.push_back(100.0f - 3.5f * static_cast<float>(row - 1));
    ranking.order.push_back(row);
  }
  ranking.weights = {0.9f, 1.2f, 1.0f, 0.7f, 0.5f, 1.1f, 0.8f, 0.3f};
  return ranking;
}

std::unique_ptr<RaceStore> OpenStore(const std::string& path, RaceStore::Mode mode,
                                     SaveClock clock) {
  return RaceStore::Open(path, mode, std::chrono::milliseconds(2000), std::move(clock));
}

std::string FileBytes(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

void WriteFile(const std::string& path, const std::string& bytes) {
  std::ofstream(path, std::ios::binary) << bytes;
}

}  // namespace korvant::store::testing

namespace korvant::store::testing {

void RunSql(const std::string& path, const std::string& sql) {
  // SQLite takes an empty file as an empty database, so sql can build a store from nothing.
  if (!std::filesystem::exists(path)) WriteFile(path, "");
  Database db(path, std::chrono::milliseconds(2000));
  db.KeepCheckpointOnClose();  // as another program's connection would
  db.Execute(sql);
}

}  // namespace korvant::store::testing
