#include "race_script.h"

#include <algorithm>
#include <stdexcept>

#include "console/keys.h"
#include "program/race_fields.h"
#include "rules/picture.h"

namespace korvant::bench {
namespace {

constexpr int kHorses = race::kFormHorses;
constexpr int kFactors = race::kFactorCount;

// How many characters fill field k of the race form.
size_t LengthOf(int fieldNo) {
  return static_cast<size_t>(race::RaceFieldDef(fieldNo).Length);
}

ScriptKey Named(const char* name, const char* bytes, KeyKind kind = KeyKind::kOther) {
  auto text = console::KeyByName(name);
  if (!text) throw std::logic_error(std::string("unknown key name ") + name);
  return {bytes, *text, kind};
}

ScriptKey Char(char ch, KeyKind kind) {
  return {std::string(1, ch), std::string(1, ch), kind};
}

// A field's text, typed: the last character of a full field moves on by
// itself, a shorter text needs Enter.
void TypeField(std::vector<ScriptKey>& keys, const std::string& text, size_t length) {
  for (size_t i = 0; i < text.size(); ++i) {
    const bool fills = text.size() == length && i + 1 == text.size();
    keys.push_back(Char(text[i], fills ? KeyKind::kFills : KeyKind::kTyped));
  }
  if (text.size() < length) keys.push_back(Named("Enter", "\r", KeyKind::kEnter));
}

ExpectedRace MakeRace() {
  ExpectedRace race{"Santa Anita Park", {}, {}};
  race.names = {"Thunder Road Lady", "Golden Harbor Kid", "Misty River Queen", "Silver Dawn",
                "Blue Comet",        "Night Patrol",      "Quiet Storm",       "Desert Wind",
                "Lucky Number Nine", "Prairie Song",      "Iron Duke",         "Harbor Lights",
                "Midnight Express"};
  for (int h = 1; h <= kHorses; ++h) {
    std::vector<int> row;
    for (int f = 1; f <= kFactors; ++f) row.push_back((h * 7 + f * 3) % 15 - 2);  // -2 to 12
    race.ratings.push_back(row);
  }
  // Two digits in the last field: typing past it leaves the form, as PgDn would.
  race.ratings.back().back() = 11;
  return race;
}

void TypeDateWithRefusal(std::vector<ScriptKey>& keys) {
  keys.push_back(Char('0', KeyKind::kTyped));
  keys.push_back(Char('x', KeyKind::kRefused));
  keys.push_back(Char('6', KeyKind::kClearsMessage));
  // The rest of 06/14/91 fills the field: the cursor steps over the slashes.
  const std::string picture = race::RaceFieldDef(race::kDateField).Picture;
  const auto digits = static_cast<size_t>(std::ranges::count_if(picture, rules::IsInputChar));
  TypeField(keys, "1491", digits - 2);
}

void TypeHorses(std::vector<ScriptKey>& keys, const ExpectedRace& want) {
  for (int h = 1; h <= kHorses; ++h) {
    TypeField(keys, want.names[static_cast<size_t>(h - 1)], LengthOf(race::NameField(h)));
  }
  for (int h = 1; h <= kHorses; ++h) {
    for (int f = 1; f <= kFactors; ++f) {
      const int rating = want.ratings[static_cast<size_t>(h - 1)][static_cast<size_t>(f - 1)];
      TypeField(keys, std::to_string(rating), LengthOf(race::RatingField(h, f)));
    }
  }
}

}  // namespace

const ExpectedRace& WholeRace() {
  static const ExpectedRace race = MakeRace();
  return race;
}

std::vector<ScriptKey> WholeRaceRun() {
  const ExpectedRace& want = WholeRace();
  std::vector<ScriptKey> keys{Char(' ', KeyKind::kOther)};  // the logo's press-any-key
  TypeDateWithRefusal(keys);
  TypeField(keys, want.track, LengthOf(race::kTrackField));
  TypeField(keys, "07", LengthOf(race::kRaceNumberField));
  TypeField(keys, std::to_string(kHorses), LengthOf(race::kHorseCountField));
  TypeHorses(keys, want);
  keys.back().kind = KeyKind::kOther;          // it leaves the form: the results screen follows
  keys.push_back(Char(' ', KeyKind::kOther));  // the results screen's press-any-key
  keys.push_back(Char('n', KeyKind::kOther));  // no hard copy
  keys.push_back(Named("Enter", "\r"));
  return keys;
}

const char* KindName(KeyKind kind) {
  switch (kind) {
    case KeyKind::kTyped:
      return "typed character";
    case KeyKind::kFills:
      return "character filling its field";
    case KeyKind::kEnter:
      return "Enter to the next field";
    case KeyKind::kRefused:
      return "refused letter, message shown";
    case KeyKind::kClearsMessage:
      return "next key, message cleared";
    case KeyKind::kOther:
      break;
  }
  return "other";
}

}  // namespace korvant::bench
