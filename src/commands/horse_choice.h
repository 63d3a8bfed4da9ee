#pragma once
// The horses of a saved race as the command line names them: by form row, or
// by a beginning of the name that no other horse of the race shares.

#include <string>
#include <vector>

#include "race/race_card.h"

namespace korvant::commands {

struct HorseChoice {
  std::vector<int> rows;    // horse rows, in the order named
  std::vector<int> places;  // with dead heats: the place of each row, 1 for the first word
  std::string problem;      // empty when every word names exactly one horse, once
};

// A dead heat on the command line: the rows of the horses that finished
// together joined by "=" ("2=5"), digits only, so that no name is taken for
// one (a name beginning is never all digits and "=").
inline constexpr char kDeadHeatJoin = '=';

// A word of digits is a form row from 1 to the race's horse count; any other
// word is the beginning of a name, case ignored. A name typed whole wins over
// longer names it begins. Refuses an unknown or ambiguous word (a name two
// horses share, naming their rows) and a horse named twice, naming the word.
// With deadHeats, a word of rows joined by "=" names horses that finished
// together, sharing one place; the next word's place counts them all.
HorseChoice ChooseHorses(const race::RaceCard& card, const std::vector<std::string>& words,
                         bool deadHeats = false);

// The horse's name without the blanks around it, or "horse N" for a row whose
// name is blank.
std::string HorseLabel(const race::RaceCard& card, int row);

}  // namespace korvant::commands
