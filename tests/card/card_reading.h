#pragma once
// Reads a card from a text the way a file would be read, with the block
// boundaries set by piece, and keeps what the reader handed on.

#include <string>
#include <vector>

#include "card/byte_source.h"
#include "card/card_reader.h"

namespace korvant::card::testing {

struct CardOutcome {
  bool ok = false;
  std::vector<CardRace> races;
  std::vector<std::string> problems;
};

inline CardOutcome ReadText(const std::string& text, std::size_t piece = 4096) {
  CardOutcome outcome;
  TextSource source(text, piece);
  outcome.ok = ReadCard(source, "card.csv",
                        {[&](const CardRace& race) { outcome.races.push_back(race); },
                         [&](const std::string& problem) { outcome.problems.push_back(problem); }});
  return outcome;
}

inline const std::string kHeader =
    "date,track,race,horse,stretch_drive,last_3_races,class,money_won,last_raced,"
    "expert_selection,jockey,age\n";

// A row of the given race with horse name and first rating.
inline std::string Row(const std::string& race, const std::string& horse,
                       const std::string& drive = "12", const std::string& date = "06/14/91") {
  return date + ",Santa Anita Park," + race + "," + horse + "," + drive + ",4,6,3,-3,2,5,8\n";
}

}  // namespace korvant::card::testing
