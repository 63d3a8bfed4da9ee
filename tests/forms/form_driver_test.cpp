// RunForm, HandleKey and the closing check on the race form and on forms
// without fields, with scripted keys.
#include <gtest/gtest.h>

#include "forms/engine_fixture.h"
#include "program/race_fields.h"

namespace korvant::forms::testing {
namespace {

using console::KeyByName;

// The outer blanks are part of the message and count when it is centred: 42 characters start in
// column 20, the 58 of the question below in column 12.
constexpr const char* kRequired = " Input of value to this field is required ";
constexpr const char* kAbort = "Validation error: Esc to abort, any other key to continue.";

class FormDriver : public ::testing::Test, public EngineFixture {
 protected:
  FormDriver() {
    // With no form taken as shown, the first RunForm has to paint its screen, even for form 2.
    S().ShownForm = 0;
    S().ClearOnShow = false;
  }
  std::string MessageAt(int col, const std::string& text) const {
    // Screen columns count from 1 and string offsets from 0.
    return MessageLine().substr(static_cast<size_t>(col - 1), text.size());
  }
  void ExpectCursor(int row, int col) const {
    EXPECT_EQ(hc.screen.GetCursor().row, row);
    EXPECT_EQ(hc.screen.GetCursor().col, col);
  }
};

TEST_F(FormDriver, FormsWithoutFieldsWaitForOneKey) {
  for (int form : {1, 3}) {
    // A new fixture for each form starts the key, load and store counts at zero, so the exact
    // numbers below hold for both.
    EngineFixture f;
    f.S().ClearOnShow = false;
    f.AtPauses({[&] {
      EXPECT_EQ(f.MessageLine().substr(24, 31), " Press any key for next screen ");
      EXPECT_FALSE(f.hc.screen.GetCursor().visible);
      EXPECT_EQ(f.S().Mode, FormMode::kPressAnyKey);
      f.Keys({"x"});
    }});
    f.engine.RunForm(form);
    EXPECT_EQ(f.S().Mode, FormMode::kIdle);
    EXPECT_EQ(f.hc.keyboard.ReadCount(), 1u);
    EXPECT_EQ(f.MessageLine(), std::string(80, ' '));
    EXPECT_EQ(f.S().LastKey, "x");
    EXPECT_EQ(f.host.shownScreens, std::vector<std::string>{form == 1 ? "LOGO3" : "RESULTS"});
    EXPECT_TRUE(f.host.stores.empty());
    EXPECT_EQ(f.host.loads, 0);
  }
}

// No keys are scripted, so the read throws at once. The mode must go back to idle on that way out
// too, both from the wait for one key and from editing a field.
TEST_F(FormDriver, TheModeIsIdleOnceAReadEndsEvenByAThrow) {
  EXPECT_THROW(engine.RunForm(1), console::KeysExhausted);
  EXPECT_EQ(S().Mode, FormMode::kIdle);
  EXPECT_THROW(engine.RunForm(2), console::KeysExhausted);
  EXPECT_EQ(S().Mode, FormMode::kIdle);
}

TEST_F(FormDriver, TheScreenIsPaintedOnlyWhenTheFormChanges) {
  S().ClearOnShow = true;
  // One key for each of the three runs. The second run of form 1 still waits for its key but adds
  // neither a screen nor a clearing.
  Keys({"a", "b", "c"});
  engine.RunForm(1);
  engine.RunForm(1);
  engine.RunForm(3);
  EXPECT_EQ(host.shownScreens, (std::vector<std::string>{"LOGO3", "RESULTS"}));
  EXPECT_EQ(host.clearedForms, (std::vector<int>{2, 1, 3}));  // 2 by the fixture
  EXPECT_EQ(S().ShownForm, 3);
}

TEST_F(FormDriver, AnUnknownFormKeepsTheStateAsItWas) {
  Keys({"a", "b"});
  engine.RunForm(3);
  // A copy is taken, because the next run changes the state that S() gives access to.
  const FormState before = S();
  // Form 7 has no shape of its own, so the name and field count of form 3 stay in force. That
  // count is 0, and the run therefore waits for one key, the b.
  engine.RunForm(7);
  EXPECT_EQ(S().ScreenName, before.ScreenName);
  EXPECT_EQ(S().FieldCount, before.FieldCount);
  EXPECT_EQ(S().FormNo, 7);
}

TEST_F(FormDriver, FirstPassPaintsEveryFieldAndRecordsItsGeometry) {
  // The horse count is required. With it set, PgDn at the end passes the closing check and the run
  // can finish.
  host.numbers[4] = 3;
  host.texts[5] = "Dancer";
  // By the first pause all 121 fields have been painted, the last one in row 21 included, and the
  // cursor is back on field 1.
  AtPauses({[&] {
    EXPECT_EQ(ScreenText(4, 8, 8), "  /  /  ");
    EXPECT_EQ(ScreenText(4, 77, 2), " 3");
    EXPECT_EQ(ScreenText(9, 5, 17), "Dancer           ");
    EXPECT_EQ(ScreenText(21, 76, 2), " 0");
    EXPECT_EQ(hc.screen.At(21, 77).bg, 1);
    ExpectCursor(4, 8);
    Keys({"PgDn"});
  }});
  engine.RunForm(2);
  // Up and Down find their target by these places, so they must be filled for the whole form
  // before the first key is handled.
  for (int k = 1; k <= 121; ++k) {
    const FieldDef d = race::RaceFieldDef(k);
    EXPECT_EQ(engine.Geometry().FieldRow[k], d.Row) << k;
    EXPECT_EQ(engine.Geometry().FieldCol[k], d.Col) << k;
    EXPECT_EQ(engine.Geometry().FieldLen[k], d.Length) << k;
  }
  EXPECT_TRUE(S().FormDone);
}

TEST_F(FormDriver, ClosingCheckStopsAtTheEmptyHorseCount) {
  AtPauses({[&] {
              EXPECT_EQ(S().CurField, 4);
              EXPECT_EQ(MessageAt(20, kRequired), kRequired);
              EXPECT_EQ(S().Mode, FormMode::kEditing);
              ExpectCursor(4, 77);
              // The closing check has moved the cursor from field 1 to 4. Typing 3 mends the
              // value, and Enter goes on to 5 instead of closing the form, so another leaving key
              // is needed.
              Keys({"3", "Enter"});
            },
            [&] {
              EXPECT_EQ(S().CurField, 5);
              Keys({"PgUp"});  // leaves like PgDn
            }});
  Keys({"PgDn"});
  engine.RunForm(2);
  EXPECT_EQ(host.numbers[4], 3.0f);
  EXPECT_TRUE(S().FormDone);
  EXPECT_EQ(S().CurField, 5);
}

TEST_F(FormDriver, EscOnAFailingFormAsksAndEscAgainLeaves) {
  AtPauses({[&] {
    EXPECT_EQ(MessageAt(12, kAbort), kAbort);
    EXPECT_EQ(hc.speaker.tones.size(), 2u);  // the field's message, then the question
    EXPECT_EQ(S().Mode, FormMode::kAbortQuestion);
    Keys({"Esc"});
  }});
  Keys({"Esc"});
  engine.RunForm(2);
  EXPECT_TRUE(S().FormDone);
  EXPECT_EQ(MessageLine(), std::string(80, ' '));
  // The second Esc leaves the form although the count is still 0: aborting gives up the check
  // without changing the value.
  EXPECT_EQ(host.numbers[4], 0.0f);
}

TEST_F(FormDriver, EscThenAnyOtherKeyGoesBackToTheFailingField) {
  // The first pause is the question itself. Any key but Esc runs the failing field's check again,
  // which gives the third tone after the first message and the question.
  AtPauses({[&] { Keys({"x"}); },
            [&] {
              EXPECT_EQ(MessageAt(20, kRequired), kRequired);
              EXPECT_EQ(hc.speaker.tones.size(), 3u);
              EXPECT_EQ(S().CurField, 4);
              ExpectCursor(4, 77);
              EXPECT_FALSE(S().FormDone);
              Keys({"9", "Enter", "PgDn"});
            }});
  Keys({"Esc"});
  engine.RunForm(2);
  EXPECT_TRUE(S().FormDone);
  EXPECT_EQ(host.numbers[4], 9.0f);
}

TEST_F(FormDriver, MovingAroundTheRaceForm) {
  host.numbers[4] = 8;
  AtPauses({[&] {
              EXPECT_EQ(S().CurField, 121);  // Ctrl-End
              ExpectCursor(21, 76);
              // The rating has two places: the first Right moves to the second one and the next
              // runs off the end.
              Keys({"Right", "Right"});
            },
            [&] {
              EXPECT_EQ(S().CurField, 121);  // no field after the last
              Keys({"Ctrl-Home"});
            },
            [&] {
              EXPECT_EQ(S().CurField, 1);
              Keys({"Down"});
            },
            [&] {
              EXPECT_EQ(S().CurField, 5);
              Keys({"Up"});
            },
            [&] {
              EXPECT_EQ(S().CurField, 1);
              // Both keys are used before the next pause, so Up starts from field 121 and lands
              // one row higher.
              Keys({"Ctrl-End", "Up"});
            },
            [&] {
              EXPECT_EQ(S().CurField, 113);  // the rating at 76 of row 20
              Keys({"Enter"});
            },
            [&] {
              EXPECT_EQ(S().CurField, 114);
              Keys({"Ctrl-End", "Enter"});  // Enter on the last field leaves the form
            }});
  Keys({"Ctrl-End"});
  engine.RunForm(2);
  EXPECT_TRUE(S().FormDone);
  EXPECT_EQ(S().CurField, 121);
}

// Three Tabs lead from field 1 to the empty horse count. F1 gets out of the editor without a check
// and comes back to the same field, while F2 has the value checked and so brings the message.
TEST_F(FormDriver, F1LeavesAFailingFieldUncheckedAndF2ChecksIt) {
  AtPauses({[&] {
              EXPECT_EQ(S().CurField, 4);
              Keys({"F1"});
            },
            [&] {
              EXPECT_FALSE(S().MessageShown);
              EXPECT_EQ(S().CurField, 4);
              Keys({"F2"});
            },
            [&] {
              EXPECT_EQ(MessageAt(20, kRequired), kRequired);
              EXPECT_EQ(S().CurField, 4);
              Keys({"5", "Enter", "PgDn"});
            }});
  Keys({"Tab", "Tab", "Tab"});
  engine.RunForm(2);
  EXPECT_EQ(host.numbers[4], 5.0f);
  EXPECT_TRUE(S().FormDone);
}

TEST_F(FormDriver, AFailedFieldKeepsTheCursorWhateverTheKey) {
  // Month 13 fails on Tab. Typing 0 over the 1 turns it into 03, and then Ctrl-End is free to
  // move.
  host.texts[1] = "13/01/99";
  AtPauses({[&] {
              EXPECT_EQ(S().CurField, 1);
              EXPECT_EQ(MessageAt(17, "Invalid MONTH in date entered. Please re-enter."),
                        "Invalid MONTH in date entered. Please re-enter.");
              ExpectCursor(4, 8);
              Keys({"0", "Ctrl-End"});
            },
            [&] {
              EXPECT_EQ(S().CurField, 121);
              Keys({"PgDn"});
            },
            [&] {
              EXPECT_EQ(S().CurField, 4);
              Keys({"7", "Enter", "PgDn"});
            }});
  Keys({"Tab"});
  engine.RunForm(2);
  EXPECT_EQ(host.texts[1], "03/01/99");
  EXPECT_EQ(host.numbers[4], 7.0f);
}

// One call of HandleKey: the key and place a field was left with, then the field, done flag and
// last key expected afterwards.
struct DispatchCase {
  const char* key;  // a key name, or the text itself
  int from;
  int leavePos;
  int to;
  bool done;
  const char* lastKeyAfter;  // a key name, "" for the empty text, or nullptr: unchanged
};

class HandleKeyCases : public FormDriver, public ::testing::WithParamInterface<DispatchCase> {};

TEST_P(HandleKeyCases, NextCurrentField) {
  const DispatchCase& c = GetParam();
  // HandleKey is called here without RunForm, whose first pass would otherwise record the places
  // of the fields.
  for (int k = 1; k <= 121; ++k) {
    const FieldDef d = race::RaceFieldDef(k);
    engine.Geometry().FieldRow[k] = d.Row;
    engine.Geometry().FieldCol[k] = d.Col;
    engine.Geometry().FieldLen[k] = d.Length;
  }
  // Text that is no key name, such as 7 or a point, stands for itself.
  const std::string key = KeyByName(c.key).value_or(c.key);
  S().FieldCount = 121;
  S().CurField = c.from;
  S().LeavePos = c.leavePos;
  S().LastKey = key;
  S().FormDone = false;
  engine.HandleKey();
  EXPECT_EQ(S().CurField, c.to);
  EXPECT_EQ(S().FormDone, c.done);
  const std::string after =
      c.lastKeyAfter == nullptr ? key : KeyByName(c.lastKeyAfter).value_or(c.lastKeyAfter);
  EXPECT_EQ(S().LastKey, after);
}

// Ctrl-Home and Ctrl-PgUp leave an empty last key, which counts as a step forward (9 to 10 below).
// Ctrl-End and Ctrl-PgDn leave Left, a step back. So if the first or last field is display-only
// and reads no key, the driver moves on into the form instead of sticking there. A key without a
// rule of its own also steps forward, and from field 121 that ends the form.
INSTANTIATE_TEST_SUITE_P(
    Keys, HandleKeyCases,
    ::testing::Values(
        DispatchCase{"Up", 26, 1, 18, false, nullptr},
        DispatchCase{"Down", 1, 1, 5, false, nullptr},
        DispatchCase{"Left", 5, 1, 4, false, nullptr},
        DispatchCase{"Ctrl-Left", 5, 1, 4, false, nullptr},
        DispatchCase{"Backspace", 5, 1, 4, false, nullptr},
        DispatchCase{"Shift-Tab", 5, 1, 4, false, nullptr},
        DispatchCase{"Right", 4, 2, 5, false, nullptr},
        DispatchCase{"Ctrl-Right", 4, 1, 5, false, nullptr},
        DispatchCase{"Tab", 4, 1, 5, false, nullptr},
        DispatchCase{"Enter", 7, 1, 8, false, nullptr},
        DispatchCase{"Enter", 121, 1, 121, true, nullptr},
        DispatchCase{"Ctrl-PgUp", 50, 1, 1, false, ""},
        DispatchCase{"Ctrl-Home", 50, 1, 1, false, ""},
        DispatchCase{"Ctrl-PgDn", 3, 1, 121, false, "Left"},
        DispatchCase{"Ctrl-End", 3, 1, 121, false, "Left"},
        DispatchCase{"Esc", 9, 1, 9, true, nullptr}, DispatchCase{"PgUp", 9, 1, 9, true, nullptr},
        DispatchCase{"PgDn", 9, 1, 9, true, nullptr}, DispatchCase{"F1", 9, 1, 9, false, nullptr},
        DispatchCase{"F10", 9, 1, 9, false, nullptr},
        DispatchCase{"Home", 9, 1, 10, false, nullptr}, DispatchCase{"7", 9, 2, 10, false, nullptr},
        DispatchCase{"", 9, 1, 10, false, nullptr}, DispatchCase{".", 121, 3, 121, true, nullptr},
        DispatchCase{"F3", 0, 1, 121, false, nullptr},  // below 1: the last field
        DispatchCase{"Up", 1, 1, 1, false, nullptr},
        DispatchCase{"Left", 1, 1, 1, false, nullptr}));

}  // namespace
}  // namespace korvant::forms::testing
