// Two faults the engine guards against: a horse count the race record cannot
// hold, and a display-only field that fails its check.
#include <gtest/gtest.h>

#include <cstring>

#include "forms/engine_fixture.h"

namespace korvant::forms::testing {
namespace {

constexpr const char* kHorses = " The number of horses must be from 1 to 13 ";
constexpr const char* kRequired = " Input of value to this field is required ";

class Mends : public ::testing::Test, public EngineFixture {
 protected:
  Mends() {
    S().ShownForm = 0;
    S().ClearOnShow = false;
  }
  std::string MessageAt(int col, const std::string& text) const {
    return MessageLine().substr(static_cast<size_t>(col - 1), text.size());
  }
};

TEST_F(Mends, HorseCountOutsideOneToThirteenIsRefusedOnLeaving) {
  struct Case {
    std::vector<std::string> keys;
    const char* message;  // nullptr: accepted
  };
  const Case cases[] = {
      {{"1", "4"}, kHorses},   {{"9", "9"}, kHorses},     {{"-", "5"}, kHorses},
      {{"1", "3"}, nullptr},   {{"1", "Enter"}, nullptr}, {{" ", " "}, kRequired},
      {{"0", "0"}, kRequired},
  };
  for (const Case& c : cases) {
    EngineFixture f;
    f.S().FormNo = 2;
    f.S().CurField = 4;
    for (const std::string& k : c.keys) f.Keys({k});
    f.engine.EditField(2, 4);
    f.engine.ValidateField();
    EXPECT_EQ(f.S().FieldValid, c.message == nullptr) << c.keys[0] << c.keys[1];
    if (c.message != nullptr) {
      const int col = c.message == kHorses ? 19 : 20;
      EXPECT_EQ(f.MessageLine().substr(static_cast<size_t>(col - 1), std::strlen(c.message)),
                c.message);
      EXPECT_EQ(f.hc.screen.GetCursor().row, 4);
      EXPECT_EQ(f.hc.screen.GetCursor().col, 77);
    }
  }
}

TEST_F(Mends, HorseCountIsCheckedAgainWhenTheFormIsClosed) {
  host.numbers[4] = 20;
  AtPauses({[&] {
              EXPECT_EQ(S().CurField, 4);
              EXPECT_EQ(MessageAt(19, kHorses), kHorses);
              Keys({"1", "2", "PgDn"});
            },
            [&] {
              // 12 passes; the check runs again from field 1 and lets the form go.
              ADD_FAILURE() << "the form should have been left";
            }});
  Keys({"PgDn"});
  engine.RunForm(2);
  EXPECT_TRUE(S().FormDone);
  EXPECT_EQ(host.numbers[4], 12.0f);
}

class DisplayOnlyGuard : public Mends {
 protected:
  // Form 9 from its field records, keyed from 9000.
  void Form9(std::initializer_list<const char*> records) {
    int key = 9000;
    for (const char* record : records) engine.Table().AddRecord(key++, record);
    engine.Table().SetFirstKey(9, 9000);
    host.extraShapes[9] = FormShape{static_cast<int>(records.size()), "MINI", 0, 0};
    host.extraValues[9] = std::vector<std::string>(records.size() + 1);
    host.loadLimit = 1000;  // a loop that reads no key fails the test instead of hanging
  }
  // An input field, the given middle field and another input field.
  void ThreeFields(const char* middleRecord) { Form9({kInput2, middleRecord, kInput3}); }

  static constexpr const char* kInput2 = R"(7,0,2,5,"S","XX",2,"",0,0,0,0,"0","0",,"")";
  static constexpr const char* kInput3 = R"(7,0,3,5,"S","XX",2,"",0,0,0,0,"0","0",,"")";
};

TEST_F(DisplayOnlyGuard, AFailingDisplayOnlyFieldSendsTheCursorOn) {
  ThreeFields(R"(7,0,2,20,"I","##",2,"",-1,0,-1,0,"0","0",,"")");  // required, reads 0
  AtPauses({[&] {
              EXPECT_EQ(S().CurField, 3);
              EXPECT_EQ(MessageAt(20, kRequired), kRequired);
              Keys({"PgDn"});
            },
            [&] {
              EXPECT_EQ(S().CurField, 3);  // the closing check failed on field 2
              EXPECT_EQ(MessageAt(20, kRequired), kRequired);
              Keys({"Esc"});
            },
            [&] {
              EXPECT_EQ(MessageAt(12, "Validation error"), "Validation error");
              Keys({"Esc"});
            }});
  Keys({"Enter"});
  engine.RunForm(9);
  EXPECT_TRUE(S().FormDone);
  EXPECT_EQ(engine.Geometry().FieldRow[2], kNoStop);
}

TEST_F(DisplayOnlyGuard, AtTheEndOfTheFormTheCursorGoesBack) {
  Form9({kInput2, kInput3, R"(7,0,4,5,"I","##",2,"",0,-1,-1,0,"0","0",,"")"});
  AtPauses({[&] {
              EXPECT_EQ(S().CurField, 2);
              Keys({"Esc"});
            },
            [&] { Keys({"Esc"}); }});
  Keys({"Enter", "Enter"});
  engine.RunForm(9);
  EXPECT_TRUE(S().FormDone);
}

TEST_F(DisplayOnlyGuard, EnterPassesOverADisplayOnlyField) {
  // Not required: it passes, and the same key moves on past it.
  ThreeFields(R"(7,0,2,20,"S","XX",2,"",-1,0,0,0,"0","0",,"")");
  host.extraValues[9][2] = "ro";
  AtPauses({[&] {
              EXPECT_EQ(S().CurField, 3);  // Enter from field 1 passes over field 2
              EXPECT_EQ(ScreenText(2, 20, 2), "ro");
              Keys({"Ctrl-Home"});
            },
            [&] {
              EXPECT_EQ(S().CurField, 1);
              Keys({"PgDn"});
            }});
  Keys({"Enter"});
  engine.RunForm(9);
  EXPECT_TRUE(S().FormDone);
}

TEST_F(DisplayOnlyGuard, CtrlHomeOntoADisplayOnlyFirstFieldGoesToTheNextField) {
  Form9({R"(7,0,2,5,"S","XX",2,"",-1,0,0,0,"0","0",,"")", kInput3,
         R"(7,0,4,5,"S","XX",2,"",0,0,0,0,"0","0",,"")"});
  AtPauses({[&] {
              EXPECT_EQ(S().CurField, 3);
              Keys({"Ctrl-Home"});
            },
            [&] {
              EXPECT_EQ(S().CurField, 2);
              Keys({"PgDn"});
            }});
  Keys({"Tab"});  // the form starts on field 1, which reads no key
  engine.RunForm(9);
  EXPECT_TRUE(S().FormDone);
}

TEST_F(DisplayOnlyGuard, CtrlEndOntoADisplayOnlyLastFieldGoesToThePreviousStop) {
  Form9({kInput2, kInput3, R"(7,0,4,5,"S","XX",2,"",-1,0,0,0,"0","0",,"")"});
  AtPauses({[&] {
    EXPECT_EQ(S().CurField, 2);
    Keys({"PgDn"});
  }});
  Keys({"Ctrl-End"});
  engine.RunForm(9);
  EXPECT_TRUE(S().FormDone);
}

}  // namespace
}  // namespace korvant::forms::testing
