// The field editor on the race form's fields and on small fields of its own,
// driven by scripted keys.
#include <gtest/gtest.h>

#include "forms/engine_fixture.h"

namespace korvant::forms::testing {
namespace {

using console::KeyByName;

// Field numbers on form 2, counted from 1. The tests also reach the neighbours of a name field as
// kName1 + 1 and kName1 + 2.
constexpr int kDate = 1, kTrack = 2, kRaceNo = 3, kName1 = 5, kRating11 = 18;

class FieldEditor : public ::testing::Test, public EngineFixture {
 protected:
  // A form 9 of the test's own, its fields described by the given records.
  void OwnForm(std::initializer_list<std::string> records, std::vector<std::string> values) {
    // Keys run on from 9000 in record order, so field n of form 9 is found at key 9000 + n - 1.
    int key = 9000;
    for (const std::string& r : records) engine.Table().AddRecord(key++, r);
    engine.Table().SetFirstKey(9, 9000);
    host.extraShapes[9] = FormShape{static_cast<int>(records.size()), "", 0, 0};
    // Field numbers start at 1, so slot 0 gets a filler and the value of field n lands at index n.
    values.insert(values.begin(), "");
    host.extraValues[9] = values;
  }
  std::string Stored(int field) const {
    // The search runs from the newest store backwards, so a field stored twice gives its latest
    // text.
    for (auto it = host.stores.rbegin(); it != host.stores.rend(); ++it) {
      if (it->first == field) return it->second;
    }
    // A marker of its own keeps a field that was never stored apart from one stored as empty text.
    return "<not stored>";
  }
};

// One run of the editor on a number: the value before, the keys, then the expected value, last key
// and way of ending.
struct NumberCase {
  float start;
  std::vector<std::string> keys;
  float stored;
  std::string lastKey;
  EditEnd end;
};

TEST_F(FieldEditor, TwoDigitNumberField) {
  using E = EditEnd;
  // Typing overwrites from the first digit: 12 with 3 and Down gives 32, while Enter after the 3
  // drops the 2 behind the cursor. With Ins on, 9 pushes the 1 right and the 2 out of the two
  // places, giving 91. Moving off an end leaves the value as it was.
  const NumberCase cases[] = {
      {0, {"7", "Enter"}, 7, "\r", E::kEndingKey},
      {0, {"7", "5"}, 75, "5", E::kPastEnd},  // the field fills up and is left after the 5
      {12, {"3", "Down"}, 32, *KeyByName("Down"), E::kEndingKey},
      {12, {"3", "Enter"}, 3, "\r", E::kEndingKey},  // Enter after a change cuts at the cursor
      {12, {"Enter"}, 12, "\r", E::kEndingKey},
      {0, {"7", "."}, 7, ".", E::kPastPoint},
      {12, {"."}, 0, ".", E::kPastPoint},
      {12, {"Del", "Esc"}, 2, "\x1b", E::kEndingKey},
      {12, {"Right", "Backspace", "Esc"}, 2, "\x1b", E::kEndingKey},
      {12, {"Ins", "9", "Esc"}, 91, "\x1b", E::kEndingKey},
      {12, {"Right", "Right"}, 12, *KeyByName("Right"), E::kPastEnd},
      {12, {"Left"}, 12, *KeyByName("Left"), E::kPastStart},
      {12, {"Backspace"}, 12, "\b", E::kPastStart},
  };
  for (const NumberCase& c : cases) {
    host.numbers[kRating11] = c.start;
    for (const std::string& k : c.keys) Keys({k});
    const EditEnd end = engine.EditField(2, kRating11);
    EXPECT_EQ(host.numbers[kRating11], c.stored) << c.keys[0] << " from " << c.start;
    EXPECT_EQ(S().LastKey, c.lastKey);
    EXPECT_EQ(end, c.end) << c.keys[0] << " from " << c.start;
    // A key left over here would be read by the next case and spoil its result.
    EXPECT_EQ(hc.keyboard.Pending(), 0u);
    // Insert mode outlives the edit, so the case that presses Ins would otherwise make the later
    // ones insert.
    S().InsertMode = false;
  }
}

// The two-place picture sets 5 against the right edge, so column 25 is blank and the digit stands
// in 26. The blank belongs to the field's text and is stored with it.
TEST_F(FieldEditor, FieldIsPaintedInItsColoursAtItsPlace) {
  host.numbers[kRating11] = 5;
  Keys({"Esc"});
  engine.EditField(2, kRating11);
  EXPECT_EQ(ScreenText(9, 25, 2), " 5");
  EXPECT_EQ(hc.screen.At(9, 26).fg, 15);
  EXPECT_EQ(hc.screen.At(9, 26).bg, 1);
  EXPECT_EQ(Stored(kRating11), " 5");
}

TEST_F(FieldEditor, DecimalPointAlignsTheNumberAndMovesToTheDecimals) {
  OwnForm({R"(15,1,3,10,"R","###.##",6,"",0,0,0,0,"0","0",,"")"}, {"0"});
  Keys({"1", "2", "."});
  // Each step runs when the scripted keys are used up, looks at the half-edited field and supplies
  // the keys for the next stretch.
  AtPauses({[&] {
              EXPECT_EQ(engine.EditBuffer(), " 12.00");
              // Position 5 is the first decimal of " 12.00". The field starts in column 10, so the
              // cursor belongs in column 10 + 5 - 1 = 14.
              EXPECT_EQ(S().CursorPos, 5);
              EXPECT_EQ(hc.screen.GetCursor().col, 14);
              EXPECT_EQ(ScreenText(3, 10, 6), " 12.00");
              Keys({"."});  // on the decimals: only the bell
            },
            [&] {
              EXPECT_EQ(engine.EditBuffer(), " 12.00");
              EXPECT_EQ(S().CursorPos, 5);
              Keys({"Esc"});
            }});
  engine.EditField(9, 1);
  EXPECT_EQ(hc.speaker.bells, 1);
  EXPECT_EQ(Stored(1), " 12.00");
}

TEST_F(FieldEditor, DateFieldEditing) {
  struct Case {
    std::vector<std::string> keys;
    const char* stored;
    int leavePos;
  };
  // Positions count the slashes, and two Rights go from 1 over 2 to 4, past the slash at 3.
  // Deleting and inserting stay between two slashes: Del on the 2 of 25 leaves "5 " and the year
  // does not move, and an inserted 3 makes 32 and pushes the 5 out. Backspace at 4 also passes the
  // slash and deletes the 2 of the month.
  const Case cases[] = {
      {{"Right", "Right", "Del", "Esc"}, "12/5 /88", 4},
      {{"Right", "Right", "Ins", "3", "Esc"}, "12/32/88", 5},
      {{"Right", "Right", "Backspace", "Esc"}, "1 /25/88", 2},
      {{"End", "Esc"}, "12/25/88", 8},
      {{"Home", "0", "Esc"}, "02/25/88", 2},
  };
  for (const Case& c : cases) {
    host.texts[kDate] = "12/25/88";
    for (const std::string& k : c.keys) Keys({k});
    engine.EditField(2, kDate);
    EXPECT_EQ(host.texts[kDate], c.stored);
    EXPECT_EQ(S().LeavePos, c.leavePos) << c.stored;
    S().InsertMode = false;
  }
}

// A half-typed date must keep its blanks so that day and year stay at their fixed places. A text
// is cut after its last character instead.
TEST_F(FieldEditor, DatesKeepTheirTrailingBlanksAndTextsLoseThem) {
  Keys({"1", "2", "Esc"});
  engine.EditField(2, kDate);
  EXPECT_EQ(host.texts[kDate], "12/  /  ");
  Keys({"ab", "Tab"});
  engine.EditField(2, kTrack);
  EXPECT_EQ(host.texts[kTrack], "Ab");  // "!" upper-cases the first letter only
}

TEST_F(FieldEditor, EndLandsAfterTheLastCharacter) {
  struct Case {
    const char* name;
    int pos;
  };
  // The cursor goes one past the text, AB giving 3, but not past the last of the 17 places. A
  // one-letter name is the special case: the expected position is 1, as for an empty one.
  for (const Case& c : {Case{"AB", 3}, Case{"A", 1}, Case{"", 1}, Case{"ABCDEFGHIJKLMNOPQ", 17}}) {
    host.texts[kName1] = c.name;
    Keys({"End", "Esc"});
    engine.EditField(2, kName1);
    EXPECT_EQ(S().LeavePos, c.pos) << c.name;
  }
}

TEST_F(FieldEditor, RunningOffAnEndLeavesTheField) {
  host.texts[kRaceNo] = "07";
  Keys({"Right", "Right"});
  engine.EditField(2, kRaceNo);
  EXPECT_EQ(S().LastKey, *KeyByName("Right"));
  EXPECT_EQ(S().LeavePos, 2);
  // The next edit starts at position 1 again, although the one before left at 2, so a single Left
  // is enough to run off the start.
  Keys({"Left"});
  engine.EditField(2, kRaceNo);
  EXPECT_EQ(S().LastKey, *KeyByName("Left"));
  EXPECT_EQ(S().LeavePos, 1);
  Keys({"Backspace"});
  engine.EditField(2, kRaceNo);
  EXPECT_EQ(S().LastKey, "\b");
  EXPECT_EQ(host.texts[kRaceNo], "07");  // nothing deleted
}

TEST_F(FieldEditor, LeavingByALiteralAtTheStartRecordsPositionOne) {
  // The digits stand at positions 3 to 5 behind two literals. Left has no input place to go to,
  // and the recorded position is 1, not 3. The raw string needs the delimiter rec because the
  // picture itself contains a closing parenthesis followed by a quote.
  OwnForm({R"rec(7,0,2,2,"M","($999)",6,"",0,0,0,0,"0","0",,"")rec"}, {""});
  Keys({"Left"});
  engine.EditField(9, 1);
  EXPECT_EQ(S().LeavePos, 1);
  EXPECT_EQ(Stored(1), "($   )");
}

TEST_F(FieldEditor, InsertModeAndItsCursorShapeCarryOver) {
  Keys({"Ins", "Esc"});
  engine.EditField(2, kName1);
  EXPECT_TRUE(S().InsertMode);
  EXPECT_EQ(hc.screen.GetCursor().shapeStart, 3);
  // Spoiling the shape between the two edits proves that entering a field sets it from InsertMode.
  // Without this the old shape would simply still be there.
  hc.screen.SetCursorShape(0, 0);
  Keys({"Esc"});
  engine.EditField(2, kName1 + 1);
  EXPECT_EQ(hc.screen.GetCursor().shapeStart, 3);
  EXPECT_EQ(hc.screen.GetCursor().shapeStop, 7);
  Keys({"Ins", "Esc"});
  engine.EditField(2, kName1 + 2);
  EXPECT_FALSE(S().InsertMode);
  EXPECT_EQ(hc.screen.GetCursor().shapeStart, 6);
}

TEST_F(FieldEditor, MonochromeCursorShapes) {
  // The video segment decides which pair of shapes is used: 11 to 12 for overwriting and 7 to 12
  // for inserting here, against starts of 6 and 3 in the test above.
  S().VideoSeg = kMonoVideoSeg;
  Keys({"Esc"});
  engine.EditField(2, kName1);
  EXPECT_EQ(hc.screen.GetCursor().shapeStart, 11);
  EXPECT_EQ(hc.screen.GetCursor().shapeStop, 12);
  Keys({"Ins", "Esc"});
  engine.EditField(2, kName1);
  EXPECT_EQ(hc.screen.GetCursor().shapeStart, 7);
  EXPECT_EQ(hc.screen.GetCursor().shapeStop, 12);
}

TEST_F(FieldEditor, ARefusedCharacterChangesNothingAndTheNextKeyClearsLine25) {
  host.texts[kDate] = "12/25/88";
  Keys({"x"});
  const auto cursorBackInField = [&] {
    EXPECT_TRUE(hc.screen.GetCursor().visible);
    EXPECT_EQ(hc.screen.GetCursor().row, 4);
    EXPECT_EQ(hc.screen.GetCursor().col, 8);
  };
  AtPauses({[&] {
              EXPECT_EQ(engine.EditBuffer(), "12/25/88");
              EXPECT_EQ(S().CursorPos, 1);
              EXPECT_TRUE(S().MessageShown);
              // The text is 43 characters wide and centred on the 80 columns, which puts 18 blanks
              // before it.
              EXPECT_EQ(MessageLine().substr(18, 43),
                        " Only digits are allowed. Please re-enter. ");
              EXPECT_EQ(hc.speaker.tones.size(), 1u);
              cursorBackInField();
              Keys({"Ins"});
            },
            [&] {
              EXPECT_FALSE(S().MessageShown);
              EXPECT_EQ(MessageLine(), std::string(80, ' '));
              cursorBackInField();
              Keys({"x"});
            },
            [&] {
              // The length is given because the text starts with a null byte, at which a plain C
              // string would already end.
              hc.keyboard.Add(std::string("\0\x1e", 2));  // ignored, but clears line 25
            },
            [&] {
              EXPECT_FALSE(S().MessageShown);
              cursorBackInField();
              Keys({"Esc"});
            }});
  engine.EditField(2, kDate);
  EXPECT_EQ(host.texts[kDate], "12/25/88");
}

TEST_F(FieldEditor, KeysTypedBeforeARefusalAreDropped) {
  // The refusal of x empties the type-ahead, taking 1 and 2 with it. Had they survived, the date
  // would be stored as "12/  /  ".
  Keys({"x", "1", "2", "Esc"});
  hc.keyboard.typeAhead = 3;  // x, 1 and 2 were typed ahead; Esc comes after the message
  engine.EditField(2, kDate);
  EXPECT_EQ(host.texts[kDate], "  /  /  ");
  EXPECT_EQ(S().LastKey, "\x1b");
}

TEST_F(FieldEditor, KeysThatEndEditingStoreWhatWasTyped) {
  for (const char* name :
       {"Esc", "Tab", "Shift-Tab", "Enter", "Up", "Down", "PgUp", "PgDn", "Ctrl-Home", "Ctrl-End",
        "Ctrl-Left", "Ctrl-Right", "Ctrl-PgUp", "Ctrl-PgDn", "F1", "F5", "F10"}) {
    // Emptying the name matters: with the Bo of the previous round still in place, a key that
    // failed to store would go unnoticed.
    host.texts[kName1] = "";
    Keys({"Bo", name});
    EXPECT_EQ(engine.EditField(2, kName1), EditEnd::kEndingKey) << name;
    EXPECT_EQ(host.texts[kName1], "Bo") << name;
    EXPECT_EQ(S().LastKey, *KeyByName(name));
    EXPECT_EQ(S().LeavePos, 3) << name;
  }
}

TEST_F(FieldEditor, ControlCharactersAndUnknownExtendedKeysAreIgnored) {
  host.texts[kName1] = "AB";
  hc.keyboard.Add(std::string("\0\x1e", 2));  // Alt-A
  hc.keyboard.Add("\x01");
  hc.keyboard.Add("\x7f");
  hc.keyboard.Add("\xe9");
  Keys({"Esc"});
  engine.EditField(2, kName1);
  EXPECT_EQ(host.texts[kName1], "AB");
  // Position 1 shows that none of the four ignored keys moved the cursor, just as the unchanged
  // text shows that none was entered.
  EXPECT_EQ(S().LeavePos, 1);
}

TEST_F(FieldEditor, InsertAndOverwriteWithinARun) {
  host.texts[kName1] = "ACE";
  // Right puts the cursor on the C, b turns the text into AbCE with the cursor still on the C, and
  // the second Ins switches back to overwriting before x.
  Keys({"Right", "Ins", "b", "Ins", "x", "Esc"});
  engine.EditField(2, kName1);
  EXPECT_EQ(host.texts[kName1], "AbxE");  // insert b before C, then x overwrites C
}

TEST_F(FieldEditor, DisplayOnlyFieldIsStoredWithoutReadingAKey) {
  OwnForm({R"(7,0,2,2,"I","##",2,"",0,-1,0,0,"0","0",,"")"}, {"5"});
  // LastKey must survive a field that reads no key, since the form driver moves on by it. The q
  // would be lost if the editor cleared it.
  S().LastKey = "q";
  EXPECT_EQ(engine.EditField(9, 1), EditEnd::kDisplayOnly);
  EXPECT_EQ(hc.keyboard.ReadCount(), 0u);
  EXPECT_EQ(S().LastKey, "q");
  EXPECT_EQ(engine.Field().DisplayOnly, -1);  // forced by its record
  EXPECT_EQ(Stored(1), " 5");
  EXPECT_EQ(ScreenText(2, 2, 2), " 5");
}

TEST_F(FieldEditor, HiddenFieldIsEditedButNeverPainted) {
  OwnForm({R"(7,0,2,2,"S","XXXX",4,"@E@H",0,0,0,0,"0","0",,"")"}, {"pw"});
  // Four places take four letters, so the field fills up at the r and is left without an ending
  // key.
  Keys({"secret"});
  engine.EditField(9, 1);
  EXPECT_EQ(engine.Field().Hidden, -1);
  EXPECT_EQ(Stored(1), "secr");
  EXPECT_EQ(ScreenText(2, 1, 8), std::string(8, ' '));
}

TEST_F(FieldEditor, LoadFieldBringsTheValueAndTheDefinition) {
  host.numbers[26] = 12;
  engine.LoadField(2, 26);
  // Loading alone gives the number with a leading blank, three characters for a two-place picture.
  // It is not yet fitted to the picture as it is during editing.
  EXPECT_EQ(engine.EditBuffer(), " 12");
  EXPECT_EQ(engine.Field().Row, 10);
  EXPECT_EQ(engine.Field().Col, 25);
  EXPECT_EQ(engine.Field().FieldType, "I");
  EXPECT_EQ(engine.Field().Picture, "##");
  EXPECT_EQ(engine.Field().Required, 0);
  engine.LoadField(2, 4);
  EXPECT_EQ(engine.Field().Required, -1);
}

TEST_F(FieldEditor, HiddenIsWorkedOutAnewForEveryField) {
  // Both records carry @E, but just the first has @H. Loading the second must reset Hidden to 0,
  // or a visible field would stay unpainted after a hidden one.
  OwnForm({R"(7,0,2,2,"S","X",1,"@E@H",0,0,0,0,"0","0",,"")",
           R"(7,0,3,2,"S","X",1,"@E",0,0,0,0,"0","0",,"")"},
          {"a", "b"});
  engine.LoadField(9, 1);
  EXPECT_EQ(engine.Field().Hidden, -1);
  engine.LoadField(9, 2);
  EXPECT_EQ(engine.Field().Hidden, 0);
  EXPECT_EQ(engine.Field().DisplayOnly, 0);
}

TEST_F(FieldEditor, UnknownPictureCharacterStopsTheProgram) {
  struct Case {
    const char* record;
    const char* keys;
    const char* text;
    int col;
  };
  // The first picture holds a character the editor does not know. The second is one shorter than
  // its field, so the b at position 2 meets no picture character and the message shows two blanks
  // where it would stand. The text appears at the failing position: column 10, or 10 + 1 = 11.
  const Case cases[] = {
      {R"(7,0,6,10,"S","-",1,"",0,0,0,0,"0","0",,"")", "a", "EDIT PICTURE TYPE - NOT FOUND", 10},
      {R"(7,0,6,10,"S","X",2,"",0,0,0,0,"0","0",,"")", "ab", "EDIT PICTURE TYPE  NOT FOUND", 11},
  };
  for (const Case& c : cases) {
    // A fresh engine for each case keeps the two records from meeting under key 9000 and the
    // stopped engine from being used again.
    EngineFixture f;
    f.engine.Table().AddRecord(9000, c.record);
    f.engine.Table().SetFirstKey(9, 9000);
    f.Keys({c.keys});
    EXPECT_THROW(f.engine.EditField(9, 1), FatalStop);
    EXPECT_EQ(f.ScreenText(6, c.col, static_cast<int>(std::string(c.text).size())), c.text);
    EXPECT_EQ(f.hc.screen.GetCursor().row, 7);  // the text ends with a line break
  }
}

}  // namespace
}  // namespace korvant::forms::testing
