#include "commands/odds_command.h"

#include "commands/horse_choice.h"
#include "commands/race_change.h"
#include "line/public_odds.h"
#include "rules/odds.h"

namespace korvant::commands {
namespace {

constexpr char kPriceJoin = '=';

struct Prices {
  std::vector<std::string> horses;
  std::vector<race::RecordedOdds> odds;
  std::string problem;
};

// Each word split at its last "=": a name may hold one, odds never do.
Prices SplitPrices(const std::vector<std::string>& words) {
  Prices prices;
  for (const std::string& word : words) {
    const size_t join = word.rfind(kPriceJoin);
    if (join == std::string::npos || join == 0) {
      prices.problem = "'" + word + "' is not HORSE=ODDS (a form row or a name beginning, = and " +
                       "the odds, 5-2 say)";
      return prices;
    }
    const std::string text = word.substr(join + 1);
    const rules::OddsRead read = rules::ReadOdds(text);
    if (!read.Good()) {
      prices.problem = "'" + text + "' is not " + rules::OddsRuleText();
      return prices;
    }
    prices.horses.push_back(word.substr(0, join));
    prices.odds.push_back({text, read.value});
  }
  return prices;
}

// The horses of the race that run coupled with `row`, itself included; the
// row alone when it carries no entry mark.
std::vector<int> EntryOf(const store::SavedRace& race, int row) {
  const std::string& mark = race.run.Entry(row);
  if (mark.empty()) return {row};
  std::vector<int> rows;
  const int count = static_cast<int>(race.card.HorseCount);
  for (int other = 1; other <= count && other <= race::kFormHorses; ++other) {
    if (race.run.Entry(other) == mark && (other == row || !race.run.Scratched(other)))
      rows.push_back(other);
  }
  return rows;
}

// The tote sells an entry at one price: two horses of one entry named with
// different odds is a mistake.
std::string SplitEntryRefusal(const store::SavedRace& race, const std::vector<int>& rows,
                              const std::vector<race::RecordedOdds>& odds) {
  for (size_t a = 0; a < rows.size(); ++a) {
    for (size_t b = a + 1; b < rows.size(); ++b) {
      const std::string& mark = race.run.Entry(rows[a]);
      if (mark.empty() || mark != race.run.Entry(rows[b]) || odds[a].value == odds[b].value)
        continue;
      return HorseLabel(race.card, rows[a]) + " and " + HorseLabel(race.card, rows[b]) +
             " run coupled as entry " + mark + ", which the tote sells at one price";
    }
  }
  return {};
}

std::vector<int> RunningRows(const store::SavedRace& race) {
  std::vector<int> rows;
  const int count = static_cast<int>(race.card.HorseCount);
  for (int row = 1; row <= count && row <= race::kFormHorses; ++row) {
    if (!race.run.Scratched(row)) rows.push_back(row);
  }
  return rows;
}

// Once every interest is priced, prices whose takeout is implausible are
// likely mistyped: said, not refused (the tote may have shown them).
std::string TakeoutWarning(const line::PublicLine& line) {
  if (!line.Good() || line::TakeoutPlausible(line.takeout)) return {};
  return "; " + line::ImplausibleTakeoutText(line.takeout);
}

// "Race 3: Blue Shoe 5-2, Black Magic even; no odds yet for Blue": the
// running horses in row order, then the interests still to be priced.
std::string OddsLine(const store::SavedRace& race) {
  std::string priced, unpriced;
  const std::vector<int> running = RunningRows(race);
  for (const int row : running) {
    const std::optional<race::RecordedOdds>& odds = race.run.Odds(row);
    if (!odds) continue;
    priced += (priced.empty() ? "" : ", ") + HorseLabel(race.card, row) + " " + odds->text;
  }
  for (const line::BettingInterest& interest :
       line::BettingInterests(line::RunnersOf(race.run, running))) {
    if (interest.odds) continue;
    unpriced += (unpriced.empty() ? "" : ", ") + HorseLabel(race.card, interest.rows.front());
  }
  std::string text = "Race " + std::to_string(race.id) + ": " + priced;
  if (!unpriced.empty()) text += "; no odds yet for " + unpriced;
  return text + TakeoutWarning(line::PublicOdds(line::RunnersOf(race.run, running)));
}

}  // namespace

Outcome RecordOdds(const OddsRequest& request, std::ostream& out, Problems problems) {
  const auto record = [&](store::SavedRace& race) -> ChangeVerdict {
    const Prices prices = SplitPrices(request.prices);
    if (!prices.problem.empty()) return prices.problem;
    const HorseChoice choice = ChooseHorses(race.card, prices.horses);
    if (!choice.problem.empty()) return choice.problem;
    if (std::string refusal = ScratchedRefusal(race, choice.rows, " and has no odds");
        !refusal.empty())
      return refusal;
    if (std::string refusal = SplitEntryRefusal(race, choice.rows, prices.odds); !refusal.empty())
      return refusal;
    ChangeVerdict verdict;
    verdict.unchanged = true;
    for (size_t k = 0; k < choice.rows.size(); ++k) {
      // The horse's entry goes at the same price.
      for (const int row : EntryOf(race, choice.rows[k])) {
        verdict.unchanged = verdict.unchanged && race.run.Odds(row) == prices.odds[k];
        race.run.SetOdds(row, prices.odds[k]);
      }
    }
    return verdict;
  };
  const std::optional<store::SavedRace> saved =
      ChangeSavedRace(request.storePath, request.race, record, problems);
  if (!saved) return Outcome::kFailed;
  out << OddsLine(*saved) << '\n';
  return Outcome::kDone;
}

}  // namespace korvant::commands
