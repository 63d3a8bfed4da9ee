/*
 * Turns the words of a command line into form rows of one race. ChooseHorses splits a word into
 * dead-heat parts where these are allowed and sends each part to RowOfNumber or RowOfName, which
 * return a row from 1 up, or 0 once they have set the problem text. The first problem ends the
 * walk and empties rows and places, so a caller never sees part of a choice beside a problem.
 */
#include "commands/horse_choice.h"

#include <algorithm>
#include <charconv>

#include "race/handicap.h"
#include "text/text_ops.h"

namespace korvant::commands {
namespace {

// The name as it is matched: without the blanks around it, in lower case.
std::string Folded(std::string text) {
  text::TrimRight(text);
  // For a text of blanks alone the search gives npos, and erasing that many characters leaves it
  // empty.
  text.erase(0, text.find_first_not_of(' '));
  return text::LowerCase(text);
}

bool AllDigits(const std::string& word) {
  return !word.empty() &&
         std::all_of(word.begin(), word.end(), [](char c) { return c >= '0' && c <= '9'; });
}

std::string RowProblem(const std::string& word, int horses) {
  return "there is no horse row " + word + " (the race has " + text::Counted(horses, "horse") + ")";
}

// The row the word names, or 0 with the problem set.
int RowOfNumber(const std::string& word, int horses, std::string& problem) {
  int row = 0;
  const auto [end, error] = std::from_chars(word.data(), word.data() + word.size(), row);
  // A number too large for an int comes back as an error and gets the same message as a row out of
  // range. Leading zeros are accepted: "02" is row 2.
  if (error != std::errc() || end != word.data() + word.size() || row < 1 || row > horses) {
    problem = RowProblem(word, horses);
    return 0;
  }
  return row;
}

std::string NameList(const race::RaceCard& card, const std::vector<int>& rows) {
  std::string list;
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (k > 0) list += k + 1 == rows.size() ? " or " : ", ";
    list += HorseLabel(card, rows[k]);
  }
  return list;
}

// "rows 2 and 5", "rows 1, 4 and 9".
std::string RowList(const std::vector<int>& rows) {
  std::string list = "rows ";
  for (std::size_t k = 0; k < rows.size(); ++k) {
    if (k > 0) list += k + 1 == rows.size() ? " and " : ", ";
    list += std::to_string(rows[k]);
  }
  return list;
}

int RowOfName(const race::RaceCard& card, const std::string& word, int horses,
              std::string& problem) {
  const std::string wanted = Folded(word);
  // An empty text begins every name, so it would match all the horses below.
  if (wanted.empty()) {
    problem = "'" + word + "' names no horse";
    return 0;
  }
  std::vector<int> whole, begun;
  for (int row = 1; row <= horses; ++row) {
    const std::string name = Folded(card.HorseNames[static_cast<std::size_t>(row)]);
    if (name == wanted) whole.push_back(row);
    // A name equal to the word is also put here, which is why whole matches are decided first:
    // "Star" picks the horse Star even when Starlight runs too.
    if (name.compare(0, wanted.size(), wanted) == 0) begun.push_back(row);
  }
  if (whole.size() == 1) return whole[0];
  if (whole.size() > 1) {
    problem = "'" + word + "' is the name of " + RowList(whole) + ": name the horse by its row";
    return 0;
  }
  if (begun.size() == 1) return begun[0];
  problem = begun.empty() ? "no horse's name begins with '" + word + "'"
                          : "'" + word + "' could be " + NameList(card, begun);
  return 0;
}

// "2=5": rows joined by "=", each part digits.
std::vector<std::string> DeadHeatParts(const std::string& word) {
  std::vector<std::string> parts;
  std::size_t start = 0;
  for (std::size_t at = word.find(kDeadHeatJoin);; at = word.find(kDeadHeatJoin, start)) {
    // At the last part `at` is npos, and the count, though wrapped around, still reaches the end
    // of the word. "2=5" gives "2", then "5".
    parts.push_back(word.substr(start, at - start));
    // An empty part fails as well, so "2=" or "=5" is no dead heat and is looked up whole as a
    // name.
    if (!AllDigits(parts.back())) return {};
    if (at == std::string::npos) break;
    start = at + 1;
  }
  return parts.size() >= 2 ? parts : std::vector<std::string>{};
}

// The rows one word names: one, or those of a dead heat.
std::vector<std::string> RowWords(const std::string& word, bool deadHeats) {
  std::vector<std::string> parts = deadHeats ? DeadHeatParts(word) : std::vector<std::string>{};
  if (parts.empty()) parts.push_back(word);
  return parts;
}

}  // namespace

HorseChoice ChooseHorses(const race::RaceCard& card, const std::vector<std::string>& words,
                         bool deadHeats) {
  HorseChoice choice;
  const int horses = std::max(race::CountedHorses(card.HorseCount), 0);
  for (const std::string& word : words) {
    // Taken before the word's own rows are added, so the parts of a dead heat share it: "2=5" then
    // "7" gives the places 1, 1 and 3.
    const int place = static_cast<int>(choice.rows.size()) + 1;
    for (const std::string& part : RowWords(word, deadHeats)) {
      const int row = AllDigits(part) ? RowOfNumber(part, horses, choice.problem)
                                      : RowOfName(card, part, horses, choice.problem);
      // This leaves only the loop over the parts; the problem set with the 0 ends the outer loop.
      if (row == 0) break;
      // Rows of the same word are compared too, so "2=2" is refused.
      if (std::find(choice.rows.begin(), choice.rows.end(), row) != choice.rows.end()) {
        choice.problem = HorseLabel(card, row) + " is named twice";
        break;
      }
      choice.rows.push_back(row);
      choice.places.push_back(place);
    }
    if (!choice.problem.empty()) break;
  }
  if (!choice.problem.empty()) {
    choice.rows.clear();
    choice.places.clear();
  }
  return choice;
}

std::string HorseLabel(const race::RaceCard& card, int row) {
  std::string name = card.HorseNames[static_cast<std::size_t>(row)];
  text::TrimRight(name);
  name.erase(0, name.find_first_not_of(' '));
  return name.empty() ? "horse " + std::to_string(row) : name;
}

}  // namespace korvant::commands
