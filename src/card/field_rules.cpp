// A card's cells against the race's field rules (rules/): each verdict put
// in the card's words, "what is wrong, and what is allowed".
#include "card/field_rules.h"

#include <optional>

#include "card/cell_text.h"
#include "rules/race_date.h"
#include "rules/race_id.h"
#include "rules/race_rules.h"

namespace korvant::card {
namespace {

using rules::RaceField;

struct TextField {
  RaceField field;
  const char* what;     // "a track", in messages
  const char* allowed;  // what the field takes beyond codes 32 to 126
};

constexpr TextField kTrack{RaceField::kTrack, "a track", ""};
constexpr TextField kRaceNumber{RaceField::kRaceNumber, "a race number",
                                " of the digits, \"+\", \"-\" and blank"};
constexpr TextField kName{RaceField::kHorseName, "a horse's name", ""};

// Why the typed text does not fit; out of line, off the path of the many
// good cells.
[[gnu::noinline]] std::string TextProblem(std::string_view cell, const TextField& text,
                                          rules::TextRule rule) {
  const int length = rules::RuleOf(text.field).length;
  if (rule == rules::TextRule::kTooLong) {
    return std::to_string(cell.size()) + " characters, and " + text.what + " has at most " +
           std::to_string(length);
  }
  return ShownCell(cell) + " has a character it cannot hold, and " + text.what + " has up to " +
         std::to_string(length) + " characters" +
         (*text.allowed != 0 ? text.allowed : " of codes 32 to 126");
}

// The text as the form keeps it when typed: every character through the
// field's picture (which may upper-case it), trailing blanks dropped.
std::string ReadText(std::string_view cell, const TextField& text, std::string& out) {
  rules::TextVerdict verdict = rules::TypeText(text.field, cell);
  if (!verdict.Fits()) return TextProblem(cell, text, verdict.rule);
  out = std::move(verdict.value);
  return {};
}

std::string DateProblem(std::string_view cell, rules::DateRule rule) {
  const std::string shown = ShownCell(cell);
  switch (rule) {
    case rules::DateRule::kGood:
      break;
    case rules::DateRule::kNotADate:
      return shown + " is not a date, and a date is MM/DD/YY, YYYY-MM-DD or empty";
    case rules::DateRule::kOutsideWindow:
      return shown + " is outside the years " + std::to_string(rules::kWindowFirstYear) + " to " +
             std::to_string(rules::kWindowLastYear) +
             ", and a YYYY-MM-DD date is kept as MM/DD/YY, whose YY is read as one of those years";
    case rules::DateRule::kBadMonth:
      return shown + " has no such month, and the month is 01 to 12";
    case rules::DateRule::kBadDay:
      return shown + " has no such day, and the day is one of its month's";
    case rules::DateRule::kLeapDayOf00:
      return shown + " has no such day, and the race form's date check counts the year 00 as " +
             "1900, which has no February 29";
  }
  return {};
}

bool Holds(RaceField field, const std::string& held) {
  return rules::CheckHeldText(field, held).Fits();
}

}  // namespace

std::string ReadDate(std::string_view cell, std::string& date) {
  rules::DateRead read = rules::ReadDate(cell);
  if (!read.Good()) return DateProblem(cell, read.rule);
  date = std::move(read.value);
  return {};
}

std::string ReadTrack(std::string_view cell, std::string& track) {
  return ReadText(cell, kTrack, track);
}

std::string ReadRaceNumber(std::string_view cell, std::string& raceNumber) {
  return ReadText(cell, kRaceNumber, raceNumber);
}

std::string ReadHorseName(std::string_view cell, std::string& name) {
  return ReadText(cell, kName, name);
}

namespace {

// Out of line: the message's work stays off the path of the many good cells.
[[gnu::noinline]] std::string RatingProblem(std::string_view cell) {
  return ShownCell(cell) + " is not a rating, and a rating is a whole number from " +
         std::to_string(rules::kLowestRating) + " to " + std::to_string(rules::kHighestRating) +
         ", or empty for 0";
}

}  // namespace

std::string ReadRating(std::string_view cell, float& rating) {
  return TakeRating(cell, rating) ? std::string() : RatingProblem(cell);
}

std::string ReadRaceId(std::string_view cell, std::int64_t& id) {
  const std::optional<rules::RaceId> value = rules::ReadRaceId(cell);
  if (!value) {
    return ShownCell(cell) + " is not a race ID, and an ID is a whole number from 1 to " +
           std::to_string(rules::kHighestRaceId);
  }
  id = *value;
  return {};
}

// What the form can hold is carried as held (a name the form left in lower
// case too); a date must also pass the date check, as a card's date is read.
bool CardCanCarry(const race::RaceCard& card) {
  if (rules::CheckNumber(card.HorseCount) != rules::NumberRule::kFits ||
      !rules::IsHorseCount(card.HorseCount)) {
    return false;
  }
  const int count = static_cast<int>(card.HorseCount);
  bool carried = rules::ReadDate(card.RaceDate).Good() &&
                 Holds(RaceField::kTrack, card.TrackName) &&
                 Holds(RaceField::kRaceNumber, card.RaceNumber);
  for (int row = 1; carried && row <= count; ++row) {
    carried = Holds(RaceField::kHorseName, card.HorseNames[row]);
    for (int factor = 1; carried && factor <= race::kFactorCount; ++factor)
      carried = rules::CheckNumber(card.Ratings[row][factor]) == rules::NumberRule::kFits;
  }
  return carried;
}

}  // namespace korvant::card
