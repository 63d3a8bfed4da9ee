/*
 * Drives RaceProgram on the headless console, from single steps such as choosing a form or showing
 * a screen up to whole runs. For a whole run the keys are queued before Run, which uses them in
 * order on the logo, the race form and the results screen. Afterwards the tests read the screen,
 * cursor, card and printer, while the keyboard's onRead hook looks at the program between keys.
 */
#include "program/race_program.h"

#include <gtest/gtest.h>

#include <vector>

#include "program/program_fixture.h"
#include "program/race_fields.h"

namespace korvant::race {
namespace {

using fixtures::HeadlessProgram;

TEST(RaceProgram, SelectFormKnowsThreeForms) {
  HeadlessProgram p;
  const auto logo = p.program.SelectForm(1);
  const auto race = p.program.SelectForm(2);
  const auto results = p.program.SelectForm(3);
  ASSERT_TRUE(logo && race && results);
  EXPECT_EQ(logo->screenName, "LOGO3");
  EXPECT_EQ(logo->fieldCount, 0);
  EXPECT_EQ(race->screenName, "KRVT3");
  EXPECT_EQ(race->fieldCount, 121);
  EXPECT_EQ(results->screenName, "RESULTS");
  EXPECT_EQ(results->fieldCount, 0);
  // The numbers just outside 1 to 3 give an empty result, not a form without fields.
  EXPECT_FALSE(p.program.SelectForm(0));
  EXPECT_FALSE(p.program.SelectForm(4));
}

TEST(RaceProgram, DetectVideoTellsMonochromeFromColour) {
  const struct {
    std::uint8_t mode;
    // Mode 7 is the monochrome text mode, whose buffer lies at segment B000. The other modes
    // tried, even 255, fall to the colour segment B800.
    int videoSeg;
  } cases[] = {{7, 0xB000}, {2, 0xB800}, {3, 0xB800}, {0, 0xB800}, {255, 0xB800}};
  for (const auto& c : cases) {
    HeadlessProgram p;
    p.hc.console.videoMode = c.mode;
    p.program.DetectVideo();
    EXPECT_EQ(p.program.Engine().State().VideoSeg, c.videoSeg) << int{c.mode};
  }
}

TEST(RaceProgram, TheLoadCommandHasNoLineEndAndAShowCommandHasOne) {
  HeadlessProgram p;
  // Moves the cursor off home first, so that finding it at 1,1 below is the work of InitProgram
  // and not just the starting state.
  p.hc.screen.Locate(5, 5);
  p.program.InitProgram();
  // The driver takes the command; without a line end the cursor stays home.
  EXPECT_EQ(p.hc.screen.GetCursor().row, 1);
  EXPECT_EQ(p.hc.screen.GetCursor().col, 1);
  // Equal to a fresh screen: the command went to the driver and none of its characters were
  // printed.
  EXPECT_EQ(p.hc.screen.Text(), console::Screen().Text());
  p.program.ShowScreen("KRVT3");
  EXPECT_NE(p.hc.screen.Text(), console::Screen().Text());
  EXPECT_EQ(p.hc.screen.GetCursor().row, 2);
  EXPECT_EQ(p.hc.screen.GetCursor().col, 1);
}

TEST(RaceProgram, ShowScreenWithoutANameOnlyClears) {
  HeadlessProgram p;
  p.program.InitProgram();
  // Paints a screen first, so that the call without a name has something to clear.
  p.program.ShowScreen("KRVT3");
  p.program.ShowScreen("");
  EXPECT_EQ(p.hc.screen.Text(), console::Screen().Text());
  EXPECT_EQ(p.hc.screen.At(12, 40), (console::Cell{U' ', 7, 0}));
  EXPECT_EQ(p.hc.screen.GetCursor().row, 1);
}

TEST(RaceProgram, TheWaitLineStandsOnRowTwentyInLightGreen) {
  HeadlessProgram p;
  p.program.ShowWaitLine();
  // Five blanks lead the text, so its first letter stands in column 31, where the colour is
  // checked.
  EXPECT_EQ(p.Text(20, 26, 33), "     Preparing display...        ");
  EXPECT_EQ(p.hc.screen.At(20, 31).fg, 10);
  EXPECT_EQ(p.hc.screen.At(20, 31).bg, 0);
  EXPECT_EQ(p.hc.screen.GetCursor().row, 21);
}

TEST(RaceProgram, AWholeRunRanksTheRaceAndPrintsBothCopies) {
  HeadlessProgram p;
  std::vector<int> formAtKey;
  // Notes the form number at each key read, which shows in what order the forms took their keys.
  p.keys().onRead = [&](const std::string&) {
    formAtKey.push_back(p.program.Engine().State().FormNo);
  };
  p.keys().AddNamed("Enter");  // the logo's press-any-key
  // The track and names are typed in lower case and the date without slashes. The fields raise the
  // first letter and add the slashes, so the card holds "Aqueduct" and "12/25/88". TypeRace stops
  // after the last rating; PgDn then closes the form.
  fixtures::TypeRace(p.keys(), "122588", "aqueduct", "7", fixtures::WorkedExample());
  p.keys().AddNamed("PgDn");
  p.keys().AddText(" ");  // the results screen's press-any-key
  p.keys().AddText("y\r");
  p.keys().AddText("Y\r");
  p.program.Run();

  EXPECT_EQ(formAtKey.front(), 1);
  EXPECT_EQ(formAtKey[1], 2);
  EXPECT_EQ(formAtKey.back(), 3);
  const RaceCard& card = p.program.Card();
  EXPECT_EQ(card.RaceDate, "12/25/88");
  EXPECT_EQ(card.TrackName, "Aqueduct");
  EXPECT_EQ(card.RaceNumber, "7");
  EXPECT_EQ(card.HorseNames[3], "Charlie");
  EXPECT_EQ(card.HorseCount, 3);  // the race stays as typed

  // The score takes five columns from 26 and eight blanks follow, so the name starts in column 39.
  EXPECT_EQ(p.Text(6, 1, 44), std::string(25, ' ') + "100.0        Alpha ");
  EXPECT_EQ(p.Text(7, 26, 18), " 95.5        Bravo");
  EXPECT_EQ(p.Text(8, 26, 20), " 69.4        Charlie");
  EXPECT_EQ(p.hc.screen.At(6, 26).fg, 10);
  EXPECT_EQ(p.hc.screen.GetCursor().row, 22);
  EXPECT_EQ(p.hc.screen.GetCursor().col, 1);

  const auto& lines = p.hc.printer.lines;
  ASSERT_EQ(lines.size(), 22u);
  EXPECT_EQ(lines[4], std::string(24, ' ') + "Race Track:     Aqueduct");
  EXPECT_EQ(lines[8], std::string(25, ' ') + "100.0        Alpha");
  // Each rating ends in its heading's column; the name starts at column 63.
  auto dataLine = [](const std::vector<int>& ratings, const std::string& name) {
    const int lastColumns[] = {9, 17, 25, 32, 39, 46, 53, 59};
    std::string line(62, ' ');
    // One character is written for each rating, so this works only for ratings 0 to 9. Alpha's
    // first rating, 8, goes to column 9, which is index 8.
    for (int f = 0; f < 8; ++f)
      line[static_cast<size_t>(lastColumns[f] - 1)] = static_cast<char>('0' + ratings[f]);
    return line + name;
  };
  EXPECT_EQ(lines[16], dataLine(fixtures::WorkedExample()[0].ratings, "Alpha"));
  EXPECT_EQ(lines[18], dataLine(fixtures::WorkedExample()[2].ratings, "Charlie"));
}

TEST(RaceProgram, AnAbortedFormStillRunsToTheEndWithoutPrinting) {
  HeadlessProgram p;
  p.keys().AddNamed("Enter");
  p.keys().AddNamed("Esc");  // the horse count is empty: the closing check fails
  p.keys().AddNamed("Esc");  // and Esc abandons it
  p.keys().AddNamed("Enter");
  p.keys().AddNamed("Enter");  // an empty answer is no
  p.program.Run();
  // All five keys are used up: leaving the form early still leads through the results screen to
  // the first question.
  EXPECT_EQ(p.keys().Pending(), 0u);
  EXPECT_TRUE(p.hc.printer.lines.empty());
  // Blank where the top score would stand, as no horse was entered.
  EXPECT_EQ(p.Text(6, 26, 5), "     ");
  EXPECT_EQ(p.hc.screen.GetCursor().row, 22);
}

// A store that keeps nothing is said on the race form's message line before
// its first key, and the line clears with that key as any message does.
TEST(RaceProgram, ANoticeStandsOnTheRaceFormUntilTheFirstKey) {
  HeadlessProgram p;
  const std::string notice = "The store is read-only: nothing typed here will be saved";
  // Must come before Run, since the notice has to be there at the form's first key.
  p.program.SayOnTheForm(notice);
  std::vector<bool> shownAtKey;
  p.keys().onRead = [&](const std::string&) {
    // Leaves out keys read on the logo and the results screen, so entry 0 is the race form's first
    // key.
    if (p.program.Engine().State().FormNo != kRaceForm) return;
    shownAtKey.push_back(p.hc.screen.RowText(25).find(notice) != std::string::npos);
  };
  p.keys().AddNamed("Enter");  // past the logo
  p.keys().AddNamed("Enter");
  p.keys().AddNamed("Esc");
  p.keys().AddNamed("Esc");
  p.keys().AddNamed("Enter");
  p.keys().AddNamed("Enter");
  p.program.Run();
  // Stops the test here if fewer than two keys were seen, as the next lines index both entries.
  ASSERT_GE(shownAtKey.size(), 2u);
  EXPECT_TRUE(shownAtKey[0]);
  EXPECT_FALSE(shownAtKey[1]);
}

}  // namespace
}  // namespace korvant::race
