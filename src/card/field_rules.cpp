// The only file of the card room that asks the form engine: the field
// definitions, the picture check of a character and the date check.
#include "card/field_rules.h"

#include <array>
#include <charconv>
#include <optional>

#include "card/cell_text.h"
#include "forms/date_check.h"
#include "forms/picture.h"
#include "program/race_fields.h"
#include "text/text_ops.h"

namespace korvant::card {
namespace {

using race::kDateField;
using race::kFirstNameField;
using race::kRaceNumberField;
using race::kTrackField;

struct TextRule {
  int fieldNo;
  const char* what;     // "a track", in messages
  const char* allowed;  // what the field takes beyond codes 32 to 126
};

constexpr TextRule kTrackRule{kTrackField, "a track", ""};
constexpr TextRule kRaceNumberRule{kRaceNumberField, "a race number",
                                   " of the digits, \"+\", \"-\" and blank"};
constexpr TextRule kNameRule{kFirstNameField, "a horse's name", ""};

const forms::FieldDef& RaceField(int fieldNo) {
  static const forms::FieldDef kFields[] = {
      race::RaceFieldDef(kDateField),
      race::RaceFieldDef(kTrackField),
      race::RaceFieldDef(kRaceNumberField),
      race::RaceFieldDef(kFirstNameField),
  };
  switch (fieldNo) {
    case kDateField:
      return kFields[0];
    case kTrackField:
      return kFields[1];
    case kRaceNumberField:
      return kFields[2];
    default:
      return kFields[3];
  }
}

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

std::string LengthProblem(std::size_t length, const TextRule& rule, int limit) {
  return std::to_string(length) + " characters, and " + rule.what + " has at most " +
         std::to_string(limit);
}

// What each position of a text field makes of each character code 32 to
// 126: the character the field's picture places (possibly upper-cased), or 0
// where it refuses it. Asked of the picture check once per field.
class PositionTable {
 public:
  explicit PositionTable(const forms::FieldDef& field) : length_(field.Length) {
    for (int pos = 1; pos <= length_ && pos <= kMaxLength; ++pos) {
      for (int code = 32; code <= 126; ++code) {
        const auto check = forms::CheckChar(forms::PictureCharAt(field.Picture, pos),
                                            static_cast<char>(code), false);
        const bool accepted = check.verdict == forms::CharCheck::Verdict::kAccepted;
        placed_[static_cast<std::size_t>(pos - 1)][static_cast<std::size_t>(code)] =
            accepted ? check.key : '\0';
      }
    }
  }
  int Length() const { return length_; }
  char Placed(std::size_t index, char c) const {
    return IsPrintableAscii(c) ? placed_[index][static_cast<unsigned char>(c)] : '\0';
  }

 private:
  static constexpr int kMaxLength = 20;
  int length_;
  std::array<std::array<char, 128>, kMaxLength> placed_{};
};

const PositionTable& TableOf(int fieldNo) {
  static const PositionTable kTrack(RaceField(kTrackField));
  static const PositionTable kRaceNumber(RaceField(kRaceNumberField));
  static const PositionTable kName(RaceField(kFirstNameField));
  return fieldNo == kTrackField ? kTrack : fieldNo == kRaceNumberField ? kRaceNumber : kName;
}

// The text as the form keeps it: every character through the field's picture
// (which may upper-case it), trailing blanks dropped as the editor drops them.
std::string ReadText(std::string_view cell, const TextRule& rule, std::string& out) {
  const PositionTable& table = TableOf(rule.fieldNo);
  if (cell.size() > static_cast<std::size_t>(table.Length())) {
    return LengthProblem(cell.size(), rule, table.Length());
  }
  for (std::size_t k = 0; k < cell.size(); ++k) {
    if (table.Placed(k, cell[k]) != '\0') continue;
    return ShownCell(cell) + " has a character it cannot hold, and " + rule.what + " has up to " +
           std::to_string(table.Length()) + " characters" +
           (*rule.allowed != 0 ? rule.allowed : " of codes 32 to 126");
  }
  out.assign(cell);
  for (std::size_t k = 0; k < out.size(); ++k) out[k] = table.Placed(k, out[k]);
  text::TrimRight(out);
  return {};
}

// "YYYY-MM-DD" as the form's "MM/DD/YY"; anything else unchanged.
std::string FromIsoDate(std::string_view cell) {
  if (cell.size() != 10 || cell[4] != '-' || cell[7] != '-') return std::string(cell);
  for (std::size_t k : {0, 1, 2, 3, 5, 6, 8, 9}) {
    if (!IsDigit(cell[k])) return std::string(cell);
  }
  return std::string(cell.substr(5, 2)) + "/" + std::string(cell.substr(8, 2)) + "/" +
         std::string(cell.substr(2, 2));
}

// The shape the date picture gives: digits (or the blanks of positions left
// untyped) around the picture's literals.
bool HasDateShape(std::string_view date, const forms::FieldDef& field) {
  if (date.size() != static_cast<std::size_t>(field.Length)) return false;
  for (std::size_t k = 0; k < date.size(); ++k) {
    const int pos = static_cast<int>(k + 1);
    if (!forms::IsInputPosition(field.Picture, pos)) {
      if (date[k] != field.Picture[k]) return false;
      continue;
    }
    const auto check = forms::CheckChar(forms::PictureCharAt(field.Picture, pos), date[k], false);
    if (date[k] != ' ' && check.verdict != forms::CharCheck::Verdict::kAccepted) return false;
  }
  return true;
}

// An optional sign and one or two digits; the empty text is 0.
std::optional<int> RatingValue(std::string_view cell) {
  const bool negative = !cell.empty() && cell[0] == '-';
  if (!cell.empty() && (negative || cell[0] == '+')) {
    cell.remove_prefix(1);
    if (cell.empty()) return std::nullopt;
  }
  if (cell.size() > 2) return std::nullopt;
  int value = 0;
  for (char c : cell) {
    if (!IsDigit(c)) return std::nullopt;
    value = value * 10 + (c - '0');
  }
  return negative ? -value : value;
}

}  // namespace

std::string ReadDate(std::string_view cell, std::string& date) {
  const forms::FieldDef& field = RaceField(kDateField);
  if (cell.empty()) {
    date = std::string(forms::kEmptyDate);
    return {};
  }
  const std::string candidate = FromIsoDate(cell);
  if (!HasDateShape(candidate, field)) {
    return ShownCell(cell) + " is not a date, and a date is MM/DD/YY, YYYY-MM-DD or empty";
  }
  const std::string message = forms::DateMessage(field.FieldType, candidate, field.Options);
  if (message == forms::kBadMonthMessage) {
    return ShownCell(cell) + " has no such month, and the month is 01 to 12";
  }
  if (!message.empty()) {
    return ShownCell(cell) +
           " has no such day, and the day is one of its month's (the year YY is 19YY)";
  }
  date = candidate;
  return {};
}

std::string ReadTrack(std::string_view cell, std::string& track) {
  return ReadText(cell, kTrackRule, track);
}

std::string ReadRaceNumber(std::string_view cell, std::string& raceNumber) {
  return ReadText(cell, kRaceNumberRule, raceNumber);
}

std::string ReadHorseName(std::string_view cell, std::string& name) {
  return ReadText(cell, kNameRule, name);
}

std::string ReadRating(std::string_view cell, float& rating) {
  constexpr int kLowest = -9;
  constexpr int kHighest = 99;
  const std::optional<int> value = RatingValue(cell);
  if (!value || *value < kLowest || *value > kHighest) {
    return ShownCell(cell) + " is not a rating, and a rating is a whole number from -9 to 99, " +
           "or empty for 0";
  }
  rating = static_cast<float>(*value);
  return {};
}

std::string ReadRaceId(std::string_view cell, std::int64_t& id) {
  std::int64_t value = 0;
  const auto [end, error] = std::from_chars(cell.data(), cell.data() + cell.size(), value);
  if (cell.empty() || error != std::errc() || end != cell.data() + cell.size() || value < 1 ||
      !IsDigit(cell[0])) {
    return ShownCell(cell) + " is not a race ID, and an ID is a whole number from 1 up";
  }
  id = value;
  return {};
}

bool CardCanCarry(const race::RaceCard& card) {
  const int count = static_cast<int>(card.HorseCount);
  if (card.HorseCount != static_cast<float>(count) || count < 1 || count > race::kFormHorses) {
    return false;
  }
  std::string value;
  const auto keeps = [&value](auto read, const std::string& held) {
    return read(held, value).empty() && value == held;
  };
  bool carried = keeps(ReadDate, card.RaceDate) && keeps(ReadTrack, card.TrackName) &&
                 keeps(ReadRaceNumber, card.RaceNumber);
  for (int row = 1; carried && row <= count; ++row) {
    carried = keeps(ReadHorseName, card.HorseNames[row]);
    for (int factor = 1; carried && factor <= race::kFactorCount; ++factor) {
      const float rating = card.Ratings[row][factor];
      carried =
          rating >= -9 && rating <= 99 && rating == static_cast<float>(static_cast<int>(rating));
    }
  }
  return carried;
}

}  // namespace korvant::card
