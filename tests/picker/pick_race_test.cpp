// The picker's run on the headless console: what the screen shows after
// each key, which race Enter opens, and the ways out.
#include "picker/pick_race.h"

#include <gtest/gtest.h>

#include <algorithm>

#include "console/headless.h"
#include "picker/picker_lines.h"
#include "picker/picker_screen.h"
#include "picker/saved_races.h"

namespace korvant::picker {
namespace {

using testing::ManyRaces;
using testing::Race;

// The picker on a headless console, with the screen as it stood before each
// key was read.
struct PickerRun {
  console::HeadlessConsole headless;
  console::ScreenDriver driver{headless.screen, true};
  std::vector<console::Screen> before;  // before[k]: what key k was read at
  std::vector<store::RaceId> asked;     // the races the opener was asked for
  std::string refusal;                  // what the opener answers

  explicit PickerRun(std::vector<std::string> keys) {
    for (const std::string& key : keys) {
      if (key.size() == 1) {
        headless.keyboard.Add(key);
      } else {
        headless.keyboard.AddNamed(key);
      }
    }
    headless.keyboard.onRead = [this](const std::string&) { before.push_back(headless.screen); };
  }

  std::optional<store::RaceId> Run(std::vector<store::RaceSummary> races) {
    return PickRace({headless.screen, headless.keyboard, headless.speaker, driver},
                    std::move(races), [this](store::RaceId id) {
                      asked.push_back(id);
                      return refusal;
                    });
  }
};

std::string Cells(const console::Screen& screen, int row, int col, int n) {
  std::string text;
  for (int k = 0; k < n; ++k) console::AppendUtf8(text, screen.At(row, col + k).ch);
  return text;
}

bool Lit(const console::Screen& screen, int row) {
  for (int col = 2; col <= 79; ++col) {
    const console::Cell& cell = screen.At(row, col);
    if (cell.fg != 15 || cell.bg != 1) return false;
  }
  return true;
}

std::vector<store::RaceSummary> Evening() {
  return {Race(9, "Santa Anita Park", {"Thunder Road Lady"}), Race(7, "Del Mar", {"Red Arrow"}),
          Race(3, "Aqueduct", {"Misty River Queen"})};
}

TEST(PickRace, ShowsTheRacesNewestFirstWithTheNewestLit) {
  PickerRun run({"Esc"});
  EXPECT_EQ(run.Run(Evening()), std::nullopt);
  ASSERT_EQ(run.before.size(), 1u);
  const console::Screen& shown = run.before[0];
  EXPECT_NE(shown.RowText(1).find("Saved races"), std::string::npos);
  EXPECT_EQ(Cells(shown, 2, 3, 5), "Find:");
  EXPECT_TRUE(shown.RowText(2).ends_with("3 races │"));
  EXPECT_EQ(Cells(shown, 4, 2, 78), " " + HeadingLine(2) + " ");
  const std::vector<store::RaceSummary> races = Evening();
  for (int k = 0; k < 3; ++k)
    EXPECT_EQ(Cells(shown, kFirstListRow + k, 3, kLineWidth), RaceLine(races[k], 2)) << k;
  EXPECT_TRUE(Lit(shown, kFirstListRow));
  EXPECT_FALSE(Lit(shown, kFirstListRow + 1));
  EXPECT_EQ(Cells(shown, kFirstListRow + 3, 2, 78), std::string(78, ' '));
  // The cursor waits where the filter's next character goes.
  EXPECT_EQ(shown.GetCursor().row, 2);
  EXPECT_EQ(shown.GetCursor().col, 9);
  EXPECT_TRUE(shown.GetCursor().visible);
}

TEST(PickRace, EnterOpensTheRaceUnderTheCursor) {
  PickerRun run({"Down", "Down", "Up", "Enter"});
  EXPECT_EQ(run.Run(Evening()), 7);
  EXPECT_EQ(run.asked, std::vector<store::RaceId>{7});
  EXPECT_TRUE(Lit(run.before[3], kFirstListRow + 1));
  EXPECT_FALSE(Lit(run.before[3], kFirstListRow));
}

// The rows whose cells differ between two screens.
std::vector<int> ChangedRows(const console::Screen& a, const console::Screen& b) {
  std::vector<int> rows;
  for (int row = 1; row <= console::kRows; ++row) {
    for (int col = 1; col <= console::kCols; ++col) {
      if (!(a.At(row, col) == b.At(row, col))) {
        rows.push_back(row);
        break;
      }
    }
  }
  return rows;
}

// The terminal is sent only the cells that change: a move changes the two
// rows the light leaves and reaches, and a character the filter and the list.
TEST(PickRace, AKeyChangesOnlyWhatItShows) {
  PickerRun run({"Down", "Down", "Up", "s", "Esc", "Esc"});
  run.Run(ManyRaces(30));
  EXPECT_EQ(ChangedRows(run.before[0], run.before[1]),
            (std::vector<int>{kFirstListRow, kFirstListRow + 1}));
  EXPECT_EQ(ChangedRows(run.before[2], run.before[3]),
            (std::vector<int>{kFirstListRow + 1, kFirstListRow + 2}));
  // "s" leaves no race: the field, the count and the list change, nothing else.
  const std::vector<int> typed = ChangedRows(run.before[3], run.before[4]);
  EXPECT_EQ(typed.front(), 2);
  EXPECT_TRUE(std::all_of(typed.begin() + 1, typed.end(), [](int row) {
    return row >= kFirstListRow && row < kFirstListRow + kListRows;
  }));
}

TEST(PickRace, TypingNarrowsTheListEscClearsItAndEscAgainLeaves) {
  PickerRun run({"m", "i", "s", "Esc", "Esc"});
  EXPECT_EQ(run.Run(Evening()), std::nullopt);
  const console::Screen& narrowed = run.before[3];
  EXPECT_EQ(Cells(narrowed, 2, 9, 4), "mis ");
  EXPECT_TRUE(narrowed.RowText(2).ends_with("1 of 3 races │"));
  EXPECT_EQ(Cells(narrowed, kFirstListRow, 3, kLineWidth), RaceLine(Evening()[2], 2));
  EXPECT_EQ(Cells(narrowed, kFirstListRow + 1, 2, 78), std::string(78, ' '));
  EXPECT_EQ(narrowed.GetCursor().col, 12);
  const console::Screen& cleared = run.before[4];
  EXPECT_EQ(Cells(cleared, 2, 9, 4), "    ");
  EXPECT_EQ(Cells(cleared, kFirstListRow + 2, 3, kLineWidth), RaceLine(Evening()[2], 2));
  EXPECT_TRUE(Lit(cleared, kFirstListRow + 2));  // still on the race it was on
  EXPECT_TRUE(run.asked.empty());
}

TEST(PickRace, ANameNoRaceHoldsSaysSoAndEnterRings) {
  PickerRun run({"z", "Enter", "Esc", "Esc"});
  EXPECT_EQ(run.Run(Evening()), std::nullopt);
  EXPECT_EQ(Cells(run.before[1], kFirstListRow, 3, kLineWidth), NoMatchLine("z"));
  EXPECT_TRUE(run.asked.empty());
  EXPECT_EQ(run.headless.speaker.bells, 1);
}

TEST(PickRace, ARaceThatDoesNotOpenIsToldOnTheMessageLineAndThePickerStays) {
  PickerRun run({"Enter", "Down", "Esc"});
  run.refusal = "the store is busy";
  EXPECT_EQ(run.Run(Evening()), std::nullopt);
  EXPECT_EQ(run.asked, std::vector<store::RaceId>{9});
  EXPECT_NE(run.before[1].RowText(25).find("the store is busy"), std::string::npos);
  EXPECT_EQ(run.headless.speaker.bells, 1);
  // The message goes with the next key.
  EXPECT_EQ(run.before[2].RowText(25), std::string(80, ' '));
}

TEST(PickRace, ADamagedRaceIsListedButNotOpened) {
  std::vector<store::RaceSummary> races = Evening();
  store::RaceSummary damaged;
  damaged.id = 12;
  damaged.damaged = true;
  races.insert(races.begin(), damaged);
  PickerRun run({"Enter", "Down", "Enter"});
  EXPECT_EQ(run.Run(races), 9);
  EXPECT_EQ(run.asked, std::vector<store::RaceId>{9});
  EXPECT_NE(run.before[0].RowText(kFirstListRow).find("damaged"), std::string::npos);
  EXPECT_NE(run.before[1].RowText(25).find(DamagedText(12)), std::string::npos);
}

TEST(PickRace, EndShowsTheLastPageWithTheOldestRaceLit) {
  PickerRun run({"End", "Enter"});
  EXPECT_EQ(run.Run(ManyRaces(40)), 1);
  const console::Screen& last = run.before[1];
  EXPECT_TRUE(last.RowText(kFirstListRow).starts_with("│ 16 "));
  EXPECT_TRUE(Lit(last, kFirstListRow + kListRows - 1));
  EXPECT_TRUE(last.RowText(kFirstListRow + kListRows - 1).starts_with("│  1 "));
}

}  // namespace
}  // namespace korvant::picker
