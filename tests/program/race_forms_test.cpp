/*
 * Moves values between a RaceCard and the text of the race form's fields: clearing, storing,
 * loading and checking the horse count. The tests call the free functions directly, with no
 * console, and read the card's members afterwards. Form 2 alone binds fields here, so calls with
 * another form number must leave the card as it was.
 */
#include "program/race_forms.h"

#include <gtest/gtest.h>

namespace korvant::race {
namespace {

// Gives row 0 and factor 0, which no field is bound to, values as well, so that a clear that goes
// too far shows. A rating is its row times 100 plus its factor: row 6, factor 2 holds 602, so a
// wrong value tells which cell it came from.
RaceCard FilledCard() {
  RaceCard card;
  card.RaceDate = "12/25/88";
  card.TrackName = "Aqueduct";
  card.RaceNumber = "07";
  card.HorseCount = 3;
  for (int h = 0; h < kRecordRows; ++h) {
    card.HorseNames[h] = "Horse " + std::to_string(h);
    for (int f = 0; f < kFactors; ++f) card.Ratings[h][f] = static_cast<float>(h * 100 + f);
  }
  return card;
}

TEST(RaceForms, ClearEmptiesExactlyTheBoundMembersOfFormTwo) {
  RaceCard card = FilledCard();
  ClearRaceForm(2, card);
  EXPECT_EQ(card.RaceDate, "  /  /  ");
  EXPECT_EQ(card.TrackName, "");
  EXPECT_EQ(card.RaceNumber, "");
  EXPECT_EQ(card.HorseCount, 0);
  const RaceCard before = FilledCard();
  for (int h = 0; h < kRecordRows; ++h) {
    // Name fields 5 to 17 reach rows 1 to 13. The rows around them must keep what FilledCard put
    // there.
    const bool bound = h >= 1 && h <= 13;
    EXPECT_EQ(card.HorseNames[h], bound ? "" : before.HorseNames[h]) << h;
    for (int f = 0; f < kFactors; ++f) {
      const bool boundCell = bound && f >= 1 && f <= 8;
      EXPECT_EQ(card.Ratings[h][f], boundCell ? 0.0f : before.Ratings[h][f]) << h << ',' << f;
    }
  }
}

TEST(RaceForms, ClearOfOtherFormsLeavesTheRecordUntouched) {
  for (int formNo : {0, 1, 3, 4}) {
    RaceCard card = FilledCard();
    ClearRaceForm(formNo, card);
    EXPECT_EQ(card.RaceDate, "12/25/88");
    EXPECT_EQ(card.HorseNames[1], "Horse 1");
    EXPECT_EQ(card.Ratings[1][1], 101.0f);
  }
}

TEST(RaceForms, AClearedRecordLoadsAsTheEmptyTexts) {
  RaceCard card;
  ClearRaceForm(2, card);
  EXPECT_EQ(LoadRaceField(2, 1, card), "  /  /  ");
  EXPECT_EQ(LoadRaceField(2, 2, card), "");
  EXPECT_EQ(LoadRaceField(2, 3, card), "");
  // A number loads with a blank before its digits, so a cleared one is " 0" and not the empty text
  // a cleared name gives.
  EXPECT_EQ(LoadRaceField(2, 4, card), " 0");
  EXPECT_EQ(LoadRaceField(2, 5, card), "");
  EXPECT_EQ(LoadRaceField(2, 18, card), " 0");
  EXPECT_EQ(LoadRaceField(2, 121, card), " 0");
}

TEST(RaceForms, FieldsAreBoundHorseByHorse) {
  // Ratings start at field 18, eight to a horse. Field 59 is 41 further on, and 41 is 5 * 8 + 1:
  // five whole horses are passed, so it is horse 6, factor 2.
  const struct {
    int field;
    int horse;
    int factor;
  } cases[] = {{18, 1, 1}, {25, 1, 8}, {26, 2, 1}, {59, 6, 2}, {121, 13, 8}};
  for (const auto& c : cases) {
    RaceCard card;
    StoreRaceField(2, c.field, "42", card);
    EXPECT_EQ(card.Ratings[c.horse][c.factor], 42.0f) << c.field;
    EXPECT_EQ(LoadRaceField(2, c.field, card), " 42");
  }
  RaceCard card;
  StoreRaceField(2, 5, "FIRST", card);
  StoreRaceField(2, 17, "LAST", card);
  EXPECT_EQ(card.HorseNames[1], "FIRST");
  EXPECT_EQ(card.HorseNames[13], "LAST");
}

TEST(RaceForms, NoFieldReachesRowsOrFactorsOutsideTheForm) {
  RaceCard card;
  // Runs past both ends of fields 1 to 121. The text "9" is neither zero nor empty, so a write to
  // a wrong cell would differ from the blank card.
  for (int field = -1; field <= 130; ++field) StoreRaceField(2, field, "9", card);
  for (int f = 0; f < kFactors; ++f) {
    EXPECT_EQ(card.Ratings[0][f], 0.0f);
    EXPECT_EQ(card.Ratings[14][f], 0.0f);
  }
  for (int h = 0; h < kRecordRows; ++h) EXPECT_EQ(card.Ratings[h][9], 0.0f);
  EXPECT_EQ(card.HorseNames[0], "");
  EXPECT_EQ(card.HorseNames[14], "");
}

TEST(RaceForms, StoringReadsNumbersFromText) {
  // Blanks are dropped even between digits, and text without a number counts as 0. Storing takes
  // -5 as it is; refusing a count is left to CheckRaceField.
  const struct {
    const char* text;
    float value;
  } cases[] = {{"  ", 0}, {"7", 7}, {"-5", -5}, {" 1 2", 12}, {"ab", 0}};
  for (const auto& c : cases) {
    RaceCard card;
    StoreRaceField(2, 20, c.text, card);
    StoreRaceField(2, 4, c.text, card);
    EXPECT_EQ(card.Ratings[1][3], c.value) << c.text;
    EXPECT_EQ(card.HorseCount, c.value) << c.text;
  }
}

TEST(RaceForms, WholeNumbersSurviveALoadAndStoreUnchanged) {
  for (int n = 0; n <= 99; ++n) {
    RaceCard card;
    card.Ratings[4][5] = static_cast<float>(n);
    card.HorseCount = static_cast<float>(n);
    // Horse 4, factor 5: three horses of eight fields come first, then four ratings, which gives
    // field 46.
    const int ratingField = 18 + 3 * 8 + 4;
    StoreRaceField(2, ratingField, LoadRaceField(2, ratingField, card), card);
    StoreRaceField(2, 4, LoadRaceField(2, 4, card), card);
    EXPECT_EQ(card.Ratings[4][5], static_cast<float>(n));
    EXPECT_EQ(card.HorseCount, static_cast<float>(n));
  }
}

TEST(RaceForms, TextsAreKeptAsTyped) {
  RaceCard card;
  StoreRaceField(2, 3, "07", card);
  EXPECT_EQ(card.RaceNumber, "07");
  StoreRaceField(2, 1, "1 /2 /  ", card);
  EXPECT_EQ(card.RaceDate, "1 /2 /  ");
  EXPECT_EQ(LoadRaceField(2, 3, card), "07");
}

TEST(RaceForms, OtherFormsMoveNoValue) {
  RaceCard card = FilledCard();
  StoreRaceField(1, 2, "X", card);
  StoreRaceField(3, 18, "5", card);
  EXPECT_EQ(card.TrackName, "Aqueduct");
  EXPECT_EQ(card.Ratings[1][1], 101.0f);
  EXPECT_EQ(LoadRaceField(1, 2, card), "");
}

TEST(RaceForms, TheHorseCountMustFitTheRecord) {
  const struct {
    const char* text;
    bool refused;
  } cases[] = {{" 0", false}, {"  ", false}, {" 1", false}, {"13", false},
               {"14", true},  {"99", true},  {"-1", true},  {"-9", true}};
  // A blank count reads as 0 and passes; 13 is the last row a name field reaches. The two
  // expectations together allow only the count message or no message.
  for (const auto& c : cases) {
    EXPECT_EQ(CheckRaceField(2, 4, c.text) == kHorseCountMessage, c.refused) << c.text;
    EXPECT_EQ(CheckRaceField(2, 4, c.text).empty(), !c.refused) << c.text;
  }
  EXPECT_EQ(CheckRaceField(2, 18, "99"), "");
  EXPECT_EQ(CheckRaceField(1, 4, "99"), "");
}

}  // namespace
}  // namespace korvant::race
