/*
 * Keeps the rules of the race fields and checks texts and numbers against them. RuleOf holds the
 * pictures, TableOf turns them into PositionTables on first use, and TypeText and CheckHeldText
 * walk a text through its table, stopping at the first fault. Typing asks what a key becomes;
 * holding asks only whether the form may contain the character, so a blank in a date's digit
 * position passes the second but not the first.
 */
#include "rules/race_rules.h"

#include <array>
#include <cmath>

#include "text/text_ops.h"

namespace korvant::rules {
namespace {

constexpr std::string_view kDatePicture = "99/99/99";
constexpr int kFieldKinds = 6;
// Sizes the rows of PositionTable, whose constructor does not check it: a field longer than both
// the track and the name needs this raised.
constexpr int kLongestField = kTrackLength > kNameLength ? kTrackLength : kNameLength;

// A name's picture: the first letter upper-cased, anything after it.
std::string NamePicture(int length) {
  return "!" + std::string(static_cast<size_t>(length - 1), 'X');
}

FieldRule MakeRule(std::string type, std::string picture, bool required = false) {
  // The length is taken from the picture, so the two cannot disagree.
  const int length = static_cast<int>(picture.size());
  return FieldRule{std::move(type), std::move(picture), length, required};
}

bool IsPrintable(char c) {
  return c >= 32 && c <= 126;
}

// What each position of a field makes of each character code 32 to 126,
// worked out once from the picture, so that checking many races costs a
// look-up a character.
class PositionTable {
 public:
  struct Cell {
    char placed = '\0';  // typed there: the character kept, or 0 when refused
    bool held = false;   // the form can hold it there (also a blank left untyped)
    TextRule fault = TextRule::kRefusedByPicture;  // when refused
    CharRule refusal = CharRule::kNone;
  };

  PositionTable() = default;
  explicit PositionTable(const FieldRule& rule)
      : length_(static_cast<size_t>(rule.length)),
        isDate_(rule.type == "D"),
        trimsBlanks_(rule.type != "D") {
    const bool numeric = IsNumericType(rule.type);
    for (int pos = 1; pos <= rule.length; ++pos) {
      for (int code = 32; code <= 126; ++code) {
        const char c = static_cast<char>(code);
        Cell& cell = cells_[static_cast<size_t>(pos - 1)][static_cast<size_t>(code)];
        if (!IsInputPosition(rule.picture, pos)) {
          const bool literal = c == rule.picture[static_cast<size_t>(pos - 1)];
          // A literal's position holds that one character and not even a blank: at position 3 of a
          // date "/" is kept, and " " is refused as kNotTheLiteral.
          cell = Cell{literal ? c : '\0', literal, TextRule::kNotTheLiteral, CharRule::kNone};
          continue;
        }
        const CharCheck check = CheckChar(PictureCharAt(rule.picture, pos), c, numeric);
        const bool accepted = check.verdict == CharCheck::Verdict::kAccepted;
        // At a date's "9" a blank gets placed 0 but held true; at a name's "!" an "a" gets placed
        // "A".
        cell = Cell{accepted ? check.key : '\0', accepted || c == ' ', TextRule::kRefusedByPicture,
                    check.rule};
      }
    }
  }
  // The cell of 0-based position k for a printable character c.
  const Cell& At(size_t k, char c) const { return cells_[k][static_cast<size_t>(c)]; }
  size_t Length() const { return length_; }
  bool IsDate() const { return isDate_; }
  bool TrimsBlanks() const { return trimsBlanks_; }

 private:
  size_t length_ = 0;
  bool isDate_ = false, trimsBlanks_ = false;
  std::array<std::array<Cell, 128>, kLongestField> cells_{};
};

const PositionTable& TableOf(RaceField field) {
  // A function-local static is built once, on the first call, and later calls share it.
  static const auto tables = [] {
    std::array<PositionTable, kFieldKinds> all{};
    for (int k = 0; k < kFieldKinds; ++k)
      all[static_cast<size_t>(k)] = PositionTable(RuleOf(static_cast<RaceField>(k)));
    return all;
  }();
  return tables[static_cast<size_t>(field)];
}

TextVerdict Broken(TextRule rule, int position, CharRule charRule = CharRule::kNone) {
  return TextVerdict{rule, position, charRule, {}};
}

}  // namespace

const FieldRule& RuleOf(RaceField field) {
  // The entries stand in the order of RaceField's values, which index this array; moving one would
  // give its rule to another field.
  static const std::array<FieldRule, kFieldKinds> kRules{
      MakeRule("D", std::string(kDatePicture)),
      MakeRule("S", NamePicture(kTrackLength)),
      MakeRule("S", std::string(static_cast<size_t>(kRaceNumberLength), '#')),
      MakeRule("I", std::string(static_cast<size_t>(kNumberLength), '#'), true),
      MakeRule("S", NamePicture(kNameLength)),
      MakeRule("I", std::string(static_cast<size_t>(kNumberLength), '#')),
  };
  return kRules[static_cast<size_t>(field)];
}

TextVerdict TypeText(RaceField field, std::string_view typed) {
  const PositionTable& table = TableOf(field);
  if (typed.size() > table.Length()) return Broken(TextRule::kTooLong, 0);
  TextVerdict verdict;
  verdict.value.assign(typed);
  for (size_t k = 0; k < typed.size(); ++k) {
    const int pos = static_cast<int>(k + 1);
    // Must come before At, which has cells for 128 codes: a negative char would turn into a huge
    // index there.
    if (!IsPrintable(typed[k])) return Broken(TextRule::kNotPrintable, pos);
    const PositionTable::Cell& cell = table.At(k, typed[k]);
    if (cell.placed == '\0') return Broken(cell.fault, pos, cell.refusal);
    verdict.value[k] = cell.placed;
  }
  // Trailing blanks are dropped except in a date, where they hold the places of digits.
  if (table.TrimsBlanks()) text::TrimRight(verdict.value);
  return verdict;
}

TextVerdict CheckHeldText(RaceField field, std::string_view held) {
  const PositionTable& table = TableOf(field);
  if (held.size() > table.Length()) return Broken(TextRule::kTooLong, 0);
  // TypeText lets a date stop early, but a held one needs all eight characters, with blanks for
  // digits left untyped.
  if (table.IsDate() && held.size() != table.Length()) return Broken(TextRule::kNotFullLength, 0);
  for (size_t k = 0; k < held.size(); ++k) {
    const int pos = static_cast<int>(k + 1);
    if (!IsPrintable(held[k])) return Broken(TextRule::kNotPrintable, pos);
    const PositionTable::Cell& cell = table.At(k, held[k]);
    if (!cell.held) return Broken(cell.fault, pos, cell.refusal);
  }
  return TextVerdict{};
}

NumberRule CheckNumber(float value) {
  // Infinity equals its own trunc, so isfinite is what makes it kNotWhole; 2.5 fails because its
  // trunc is 2.
  if (!std::isfinite(value) || value != std::trunc(value)) return NumberRule::kNotWhole;
  if (value < kLowestRating || value > kHighestRating) return NumberRule::kOutOfRange;
  return NumberRule::kFits;
}

bool IsHorseCount(float count) {
  // NaN is refused, since comparisons with it are false.
  return count >= 1 && count <= kFormHorses;
}

}  // namespace korvant::rules
