/*
 * Looks through a race for the first value the form could not hold and words it as a sentence for
 * the user. An empty text means no fault all the way through: small helpers give the fault's
 * wording, Damage puts the value's name before it, and each later step runs only while nothing has
 * been found. RaceDamage goes from the card to the save times, version, ranking, result and
 * betting, so a race with several faults reports the earliest in that order.
 */
#include "store/race_check.h"

#include <bitset>
#include <cmath>
#include <vector>

#include "rules/entry_mark.h"
#include "rules/odds.h"
#include "rules/race_rules.h"

namespace korvant::store {
namespace {

using rules::RaceField;

// Rows are numbered from 1, so kRows is one more than the highest row that can have a score.
constexpr size_t kMaxRankedRows = race::kRows - 1;
constexpr size_t kMaxVersionLength = 40;

bool IsPrintable(char c) {
  // Bytes from 128 up fail on either kind of char: they are negative where char is signed and
  // above 126 where it is not.
  return c >= 32 && c <= 126;
}

std::string HorseName(int horse) {
  return "horse " + std::to_string(horse) + "'s name";
}

std::string RatingName(int horse, int factor) {
  return "horse " + std::to_string(horse) + "'s rating " + std::to_string(factor);
}

// What is wrong with a text the race record holds, in the store's words
// after the value's name; empty when the form can hold it.
std::string_view TextFault(RaceField field, const std::string& text) {
  switch (rules::CheckHeldText(field, text).rule) {
    case rules::TextRule::kFits:
      return {};
    case rules::TextRule::kTooLong:
    case rules::TextRule::kNotFullLength:
      // One wording serves both length rules, so a short date and an overlong name read alike.
      return " does not have the field's length";
    case rules::TextRule::kNotPrintable:
      return " holds a character outside codes 32 to 126";
    case rules::TextRule::kRefusedByPicture:
    case rules::TextRule::kNotTheLiteral:
      break;
  }
  return " holds a character its field does not take";
}

std::string_view NumberFault(float value) {
  switch (rules::CheckNumber(value)) {
    case rules::NumberRule::kFits:
      return {};
    case rules::NumberRule::kNotWhole:
      return " is not a whole number";
    case rules::NumberRule::kOutOfRange:
      break;
  }
  return " does not fit its field";
}

// The value's name and its fault, or empty when there is none; the name is
// made only for a fault.
template <typename Name>
std::string Damage(std::string_view fault, Name name) {
  // name is a callable, not a string, so a sound race of over a hundred values builds no names on
  // its way through.
  return fault.empty() ? std::string() : name() + std::string(fault);
}

bool AllFinite(const std::vector<float>& values) {
  for (float v : values) {
    if (!std::isfinite(v)) return false;
  }
  return true;
}

std::string CardDamage(const race::RaceCard& card) {
  // Wraps a fixed name as the callable Damage expects; the loops below pass their own lambdas
  // because those names need the row and factor.
  const auto named = [](const char* name) { return [name] { return std::string(name); }; };
  std::string damage = Damage(TextFault(RaceField::kDate, card.RaceDate), named("the date"));
  if (damage.empty())
    damage = Damage(TextFault(RaceField::kTrack, card.TrackName), named("the track"));
  if (damage.empty()) {
    damage = Damage(TextFault(RaceField::kRaceNumber, card.RaceNumber), named("the race number"));
  }
  if (damage.empty()) damage = Damage(NumberFault(card.HorseCount), named("the number of horses"));
  // The loop's condition also stops at the first fault; without it the next sound name would
  // overwrite the message with an empty one.
  for (int h = 1; h <= race::kFormHorses && damage.empty(); ++h) {
    damage =
        Damage(TextFault(RaceField::kHorseName, card.HorseNames[h]), [h] { return HorseName(h); });
  }
  for (int h = 1; h <= race::kFormHorses && damage.empty(); ++h) {
    for (int f = 1; f <= race::kFactorCount && damage.empty(); ++f)
      damage = Damage(NumberFault(card.Ratings[h][f]), [h, f] { return RatingName(h, f); });
  }
  return damage;
}

std::string VersionDamage(const std::string& version) {
  // Forty characters pass and 41 do not; an empty version passes too.
  if (version.size() > kMaxVersionLength) return "the program version is too long";
  for (char c : version) {
    if (!IsPrintable(c)) return "the program version holds a character outside codes 32 to 126";
  }
  return {};
}

// Places from 1 to the form's 13 horses, horses that finish together taking
// the places after theirs (1, 1, 3); a payoff positive and only beside a
// winner.
std::string ResultDamage(const race::RaceRun& run) {
  for (int row = 1; row <= race::kFormHorses; ++row) {
    if (run.Place(row) > race::kFormHorses) return "a place is beyond the form's horses";
  }
  if (race::MisplacedPlace(run) != 0)
    return "a place is held that horses finishing together took before it";
  // Payoffs kept before the payoff rule (rules/payoff.h) came in may break
  // it; the race stays readable, and whatever writes a payoff checks it.
  for (int row = 1; row <= race::kFormHorses; ++row) {
    const std::optional<double> payoff = run.Payoff(row);
    if (!payoff) continue;
    // The finite test is needed beside the sign test because NaN compares false with 0 and would
    // slip past it.
    if (!std::isfinite(*payoff) || *payoff <= 0) return "the win payoff is not a positive amount";
    if (run.Place(row) != 1) return "a win payoff is recorded without a winner";
  }
  return {};
}

// Each recorded odds read by the odds rule to the value kept beside them, each
// entry mark one the entry rule gives.
std::string BettingDamage(const race::RaceRun& run) {
  for (int row = 1; row <= race::kFormHorses; ++row) {
    const std::optional<race::RecordedOdds>& odds = run.Odds(row);
    if (odds) {
      const rules::OddsRead read = rules::ReadOdds(odds->text, rules::OddsSource::kCard);
      // The text is read again and compared with the number beside it, so a race whose two forms
      // of the same odds disagree is refused even when each looks right alone.
      if (!read.Good() || read.value != odds->value)
        return "horse " + std::to_string(row) + "'s odds are not odds to 1";
    }
    const rules::EntryMarkRead entry = rules::ReadEntryMark(run.Entry(row));
    // A mark that the rule accepts but would write differently is also refused, so only the rule's
    // own form of a mark is kept.
    if (!entry.Good() || entry.mark != run.Entry(row))
      return "horse " + std::to_string(row) + "'s entry mark is not " + rules::EntryMarkRuleText();
  }
  return {};
}

}  // namespace

bool IsSaveTime(const std::string& text) {
  // Each d stands for one digit and any other character for itself, so the text must have 19
  // characters, with a hyphen at index 4 and a blank at index 10.
  constexpr std::string_view kShape = "dddd-dd-dd dd:dd:dd";
  if (text.size() != kShape.size()) return false;
  for (size_t k = 0; k < text.size(); ++k) {
    const bool digit = text[k] >= '0' && text[k] <= '9';
    if (kShape[k] == 'd' ? !digit : text[k] != kShape[k]) return false;
  }
  return true;
}

std::string RankingDamage(const SavedRanking& ranking) {
  // Scores must be there for a ranking to count at all: one created from its order or weights
  // alone stops here.
  if (ranking.scores.empty() || ranking.scores.size() > kMaxRankedRows)
    return "the scores are not one a horse";
  if (!AllFinite(ranking.scores) || !AllFinite(ranking.weights))
    return "a score or weight is not a number";
  if (ranking.weights.size() != static_cast<size_t>(race::kFactorCount))
    return "the weights are not one a factor";
  // The order may be shorter than the scores, so a horse can have a score without being ranked.
  if (ranking.order.size() > ranking.scores.size()) return "the ranking is longer than the field";
  for (int row : ranking.order) {
    // Row r has the r-th score, so with five scores the order may name rows 1 to 5, while 0 and 6
    // are refused.
    if (row < 1 || static_cast<size_t>(row) > ranking.scores.size())
      return "the ranking names a horse row that has no score";
  }
  return {};
}

std::string RaceDamage(const SavedRace& race) {
  std::string damage = CardDamage(race.card);
  if (damage.empty() && !IsSaveTime(race.firstSaved)) damage = "the first save time is malformed";
  if (damage.empty() && !IsSaveTime(race.lastSaved)) damage = "the last save time is malformed";
  if (damage.empty()) damage = VersionDamage(race.programVersion);
  // A race without a ranking is sound; only one that is present is checked.
  if (damage.empty() && race.ranking) damage = RankingDamage(*race.ranking);
  if (damage.empty()) damage = ResultDamage(race.run);
  if (damage.empty()) damage = BettingDamage(race.run);
  return damage;
}

}  // namespace korvant::store
