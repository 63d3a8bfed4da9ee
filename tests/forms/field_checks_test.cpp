// The whole-field checks, apart from the screen.
#include "forms/field_checks.h"

#include <gtest/gtest.h>

namespace korvant::forms {
namespace {

constexpr const char* kRequired = " Input of value to this field is required ";
constexpr const char* kBadMonth = "Invalid MONTH in date entered. Please re-enter.";
constexpr const char* kBadDay = "Invalid DAY in date entered.  Please re-enter.";

FieldDef Field(const char* type, const char* picture, bool required, const char* options = "") {
  FieldDef d;
  d.FieldType = type;
  d.Picture = picture;
  d.Length = static_cast<int>(d.Picture.size());
  d.Options = options;
  d.Required = required ? -1 : 0;
  return d;
}

struct CheckCase {
  FieldDef field;
  const char* buffer;
  bool empty;
  const char* message;  // "" when the field passes
};

class FieldChecks : public ::testing::TestWithParam<CheckCase> {};

TEST_P(FieldChecks, EmptinessAndTheFirstMessage) {
  const CheckCase& c = GetParam();
  EXPECT_EQ(IsEmptyValue(c.field, c.buffer), c.empty);
  EXPECT_EQ(FieldCheckMessage(c.field, c.buffer), c.message);
}

INSTANTIATE_TEST_SUITE_P(
    Cases, FieldChecks,
    ::testing::Values(
        // Numbers: empty when they read as 0, whatever the blanks and sign.
        CheckCase{Field("I", "##", true), " 0", true, kRequired},
        CheckCase{Field("I", "##", true), "  ", true, kRequired},
        CheckCase{Field("I", "##", true), "-0", true, kRequired},
        CheckCase{Field("R", "###.##", true), "  0.00", true, kRequired},
        CheckCase{Field("I", "##", true), " 3", false, ""},
        CheckCase{Field("G", "##", true), "-1", false, ""},
        CheckCase{Field("B", "##", true), "ab", true, kRequired},  // no number reads as 0
        CheckCase{Field("I", "##", false), " 0", true, ""},        // not required: no message
        // Texts: only the empty text is empty; blanks are trimmed before a check.
        CheckCase{Field("S", "XXX", true), "", true, kRequired},
        CheckCase{Field("M", "XXX", true), "", true, kRequired},
        CheckCase{Field("S", "XXX", true), " ", false, ""},
        CheckCase{Field("S", "XXX", true), "a", false, ""},
        // Dates: the mask is the empty date; a wrong date speaks first.
        CheckCase{Field("D", "99/99/99", true), "  /  /  ", true, kRequired},
        CheckCase{Field("D", "99/99/99", false), "  /  /  ", true, ""},
        CheckCase{Field("D", "99/99/99", true), "13/01/88", false, kBadMonth},
        CheckCase{Field("D", "99/99/99", true), "02/29/89", false, kBadDay},
        CheckCase{Field("D", "99/99/99", true), "02/29/88", false, ""},
        CheckCase{Field("D", "99/99/99", true, "@E"), "29/02/88", false, ""},
        CheckCase{Field("D", "99/99/99", true, "@E"), "02/29/88", false, kBadMonth},
        // Another type letter is never empty and has no check of its own.
        CheckCase{Field("Z", "XX", true), "", false, ""}));

// The words the message line shows for each verdict of the rules.
TEST(FormMessages, EachRefusalHasItsWords) {
  using rules::CharRule;
  const struct {
    CharRule rule;
    std::string_view message;
  } cases[] = {
      {CharRule::kDigitsSignsBlanks, " Only digits, signs and blanks allowed. Please re-enter. "},
      {CharRule::kLettersOnly,
       " Only the letters  A through Z  can be entered here. Please re-enter. "},
      {CharRule::kLettersDigits,
       " Only letters and the digits 0-9 can be entered. Please re-enter. "},
      {CharRule::kDigitsSigns, " Only digits and signs allowed. Please re-enter. "},
      {CharRule::kDigitsOnly, " Only digits are allowed. Please re-enter. "},
      {CharRule::kYesNoTrueFalse, " Only Y,N,T or F can be entered here. Please re-enter. "},
      {CharRule::kYesNo, " Only Y or N can be entered here. Please re-enter. "},
      {CharRule::kNone, ""},
  };
  for (const auto& c : cases) EXPECT_EQ(CharMessage(c.rule), c.message);
  EXPECT_EQ(UnknownPictureText("/"), "EDIT PICTURE TYPE / NOT FOUND");
  EXPECT_EQ(UnknownPictureText(""), "EDIT PICTURE TYPE  NOT FOUND");
  EXPECT_EQ(DateMessage("D", "13/01/99", ""), kBadMonth);
  EXPECT_EQ(DateMessage("D", "02/29/00", ""), kBadDay);
  EXPECT_EQ(DateMessage("D", "02/29/04", ""), "");
  EXPECT_EQ(DateMessage("S", "13/01/99", ""), "");
}

TEST(RequiredMessage, OnlyForAnEmptyRequiredField) {
  EXPECT_EQ(RequiredMessage(Field("I", "##", true), " 0"), kRequired);
  EXPECT_EQ(RequiredMessage(Field("I", "##", false), " 0"), "");
  EXPECT_EQ(RequiredMessage(Field("I", "##", true), " 7"), "");
  // A wrong date is no business of the required check.
  EXPECT_EQ(RequiredMessage(Field("D", "99/99/99", true), "13/45/88"), "");
}

}  // namespace
}  // namespace korvant::forms
