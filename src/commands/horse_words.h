#pragma once
// The horses of a saved race as words for the shell's completion: one line a
// horse, "WORD<tab>NAME<tab>running|scratched", in form-row order. WORD is
// the horse's name when finish and scratch read that name back as this horse
// and nothing else, otherwise its form row (a name of digits, a name with a
// leading -, a name two horses share, a blank name).

#include <ostream>
#include <string>

#include "commands/command_outcome.h"
#include "race/race_card.h"

namespace korvant::commands {

// The word that names the horse of `row` on the command line.
std::string HorseWord(const race::RaceCard& card, int row);

struct HorseWordsRequest {
  std::string storePath;
  std::string race;  // a positive ID or "last"
};

// Reads the store read-only: never creates, upgrades or changes it.
Outcome ListHorseWords(const HorseWordsRequest& request, std::ostream& out, Problems problems);

}  // namespace korvant::commands
