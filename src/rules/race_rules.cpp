#include "rules/race_rules.h"

#include <array>
#include <cmath>

#include "text/text_ops.h"

namespace korvant::rules {
namespace {

constexpr std::string_view kDatePicture = "99/99/99";
constexpr int kFieldKinds = 6;
constexpr int kLongestField = kTrackLength > kNameLength ? kTrackLength : kNameLength;

// A name's picture: the first letter upper-cased, anything after it.
std::string NamePicture(int length) {
  return "!" + std::string(static_cast<size_t>(length - 1), 'X');
}

FieldRule MakeRule(std::string type, std::string picture, bool required = false) {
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
  PositionTable() = default;
  explicit PositionTable(const FieldRule& rule) {
    const bool numeric = IsNumericType(rule.type);
    for (int pos = 1; pos <= rule.length; ++pos) {
      for (int code = 32; code <= 126; ++code) {
        const CharCheck check =
            CheckChar(PictureCharAt(rule.picture, pos), static_cast<char>(code), numeric);
        Cell& cell = cells_[Index(pos)][static_cast<size_t>(code)];
        cell.placed = check.verdict == CharCheck::Verdict::kAccepted ? check.key : '\0';
        cell.refusal = check.rule;
      }
    }
  }
  char Placed(int pos, char c) const { return cells_[Index(pos)][Code(c)].placed; }
  CharRule Refusal(int pos, char c) const { return cells_[Index(pos)][Code(c)].refusal; }

 private:
  struct Cell {
    char placed = '\0';
    CharRule refusal = CharRule::kNone;
  };
  static size_t Index(int pos) { return static_cast<size_t>(pos - 1); }
  static size_t Code(char c) { return static_cast<size_t>(static_cast<unsigned char>(c)); }
  std::array<std::array<Cell, 128>, kLongestField> cells_{};
};

const PositionTable& TableOf(RaceField field) {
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
  const FieldRule& rule = RuleOf(field);
  if (typed.size() > static_cast<size_t>(rule.length)) return Broken(TextRule::kTooLong, 0);
  const PositionTable& table = TableOf(field);
  TextVerdict verdict;
  verdict.value.assign(typed);
  for (size_t k = 0; k < typed.size(); ++k) {
    const int pos = static_cast<int>(k + 1);
    if (!IsPrintable(typed[k])) return Broken(TextRule::kNotPrintable, pos);
    if (!IsInputPosition(rule.picture, pos)) {
      if (typed[k] != rule.picture[k]) return Broken(TextRule::kNotTheLiteral, pos);
      continue;
    }
    const char placed = table.Placed(pos, typed[k]);
    if (placed == '\0')
      return Broken(TextRule::kRefusedByPicture, pos, table.Refusal(pos, typed[k]));
    verdict.value[k] = placed;
  }
  if (rule.type != "D") text::TrimRight(verdict.value);
  return verdict;
}

TextVerdict CheckHeldText(RaceField field, std::string_view held) {
  const FieldRule& rule = RuleOf(field);
  if (held.size() > static_cast<size_t>(rule.length)) return Broken(TextRule::kTooLong, 0);
  if (rule.type == "D" && held.size() != static_cast<size_t>(rule.length))
    return Broken(TextRule::kNotFullLength, 0);
  const PositionTable& table = TableOf(field);
  for (size_t k = 0; k < held.size(); ++k) {
    const int pos = static_cast<int>(k + 1);
    const char c = held[k];
    if (!IsPrintable(c)) return Broken(TextRule::kNotPrintable, pos);
    if (!IsInputPosition(rule.picture, pos)) {
      if (c != rule.picture[k]) return Broken(TextRule::kNotTheLiteral, pos);
    } else if (c != ' ' && table.Placed(pos, c) == '\0') {
      return Broken(TextRule::kRefusedByPicture, pos, table.Refusal(pos, c));
    }
  }
  return TextVerdict{TextRule::kFits, 0, CharRule::kNone, std::string(held)};
}

NumberRule CheckNumber(float value) {
  if (!std::isfinite(value) || value != std::trunc(value)) return NumberRule::kNotWhole;
  if (value < kLowestRating || value > kHighestRating) return NumberRule::kOutOfRange;
  return NumberRule::kFits;
}

bool IsHorseCount(float count) {
  return count >= 1 && count <= kFormHorses;
}

}  // namespace korvant::rules
