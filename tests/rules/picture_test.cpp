/*
 * Checks how a field's picture shapes a buffer for display and which typed characters it lets in.
 * Two parameterized suites run rows of a table through FormatBuffer and CheckChar, and two plain
 * tests cover pictures that CheckChar does not know and the predicates for input positions and
 * numeric types. The cases share no state, so their order does not matter. A new rule is usually
 * covered by adding a row to the matching table.
 */
#include "rules/picture.h"

#include <gtest/gtest.h>

namespace korvant::rules {
namespace {

// One buffer and the text it must be shown as. The length is both an argument and the expected
// size, so blanks in the shown text count and have to be written out.
struct FormatCase {
  const char* type;
  const char* picture;
  int length;
  const char* buffer;
  const char* shown;
};

class FormatCases : public ::testing::TestWithParam<FormatCase> {};

TEST_P(FormatCases, BufferTakesItsDisplayedShape) {
  const FormatCase& c = GetParam();
  const std::string shown = FormatBuffer(c.buffer, c.type, c.picture, c.length);
  EXPECT_EQ(shown, c.shown) << "buffer [" << c.buffer << "] picture " << c.picture;
  // Checked apart from the text, so a row whose expected text does not fill its own length fails
  // even when the output matches it.
  EXPECT_EQ(static_cast<int>(shown.size()), c.length);
}

// Numbers are right-aligned and reading stops at the first character that cannot continue them: "7
// 3" shows as " 7", and "AB" or an empty buffer as " 0". Too many integer digits lose the leading
// ones, so "1234.5" in "###.#" becomes "234.5". A leading 0 is added only where the picture has
// room: ".5" gives "  0.5", while "-.5" in "#.#" stays "-.5".
INSTANTIATE_TEST_SUITE_P(
    Numbers, FormatCases,
    ::testing::Values(
        FormatCase{"I", "##", 2, " 5", " 5"}, FormatCase{"I", "##", 2, "12", "12"},
        FormatCase{"I", "##", 2, "-5", "-5"}, FormatCase{"I", "##", 2, "+5", "+5"},
        FormatCase{"I", "##", 2, "123", "23"}, FormatCase{"I", "##", 2, "", " 0"},
        FormatCase{"I", "##", 2, "0", " 0"}, FormatCase{"I", "##", 2, "7 3", " 7"},
        FormatCase{"I", "##", 2, "AB", " 0"}, FormatCase{"G", "##", 2, "  9 ", " 9"},
        FormatCase{"R", "###.#", 5, "12.345", " 12.3"}, FormatCase{"R", "###.#", 5, ".5", "  0.5"},
        FormatCase{"B", "###.#", 5, "0", "  0.0"}, FormatCase{"I", "###.#", 5, "5", "  5.0"},
        FormatCase{"I", "###.#", 5, "12.99", " 12.9"},  // cut, never rounded
        FormatCase{"I", "###.#", 5, "1234.5", "234.5"},
        FormatCase{"I", "###.##", 6, "12.00", " 12.00"}, FormatCase{"I", ".##", 3, "0.25", ".25"},
        // A sign without integer digits gets a 0 after it.
        FormatCase{"I", "###.#", 5, "-.5", " -0.5"}, FormatCase{"I", "###.#", 5, "+.5", " +0.5"},
        FormatCase{"I", "#.#", 3, "-.5", "-.5"},
        // A picture ending in its point keeps the point in view.
        FormatCase{"I", "##.", 3, "7", " 7."}, FormatCase{"I", "##.", 3, "", " 0."}));

// Texts go position by position, and a literal in the picture replaces whatever the buffer holds
// there. With "1225" in "99/99/99" the third character, 2, falls under the slash and is lost, and
// the 5 stays fourth, giving "12/5 /  ". Type S under "##" is not treated as a number, so "07"
// keeps its zero.
INSTANTIATE_TEST_SUITE_P(
    Texts, FormatCases,
    ::testing::Values(FormatCase{"S", "!XXXXXXXXXXXXXXXX", 17, "ABC", "ABC              "},
                      FormatCase{"S", "!XXXXXXXXXXXXXXXX", 17, "ABCDEFGHIJKLMNOPQRST",
                                 "ABCDEFGHIJKLMNOPQ"},
                      FormatCase{"D", "99/99/99", 8, "", "  /  /  "},
                      FormatCase{"D", "99/99/99", 8, "12-25-88", "12/25/88"},
                      FormatCase{"D", "99/99/99", 8, "1225", "12/5 /  "},
                      FormatCase{"S", "##", 2, "07", "07"},
                      FormatCase{"M", "(999)", 5, "", "(   )"},
                      // Positions beyond a short picture count as input positions.
                      FormatCase{"S", "X-", 4, "abcd", "a-cd"}));

// One key against one picture. The placed character is compared for refused keys too, so it must
// be given as CheckChar hands it back.
struct CharCase {
  const char* picture;
  char key;
  bool numeric;
  bool accepted;
  char placed;
  CharRule rule;  // the rule that refuses, kNone when accepted
};

class CharCases : public ::testing::TestWithParam<CharCase> {};

TEST_P(CharCases, KeyFitsOrIsRefusedByItsRule) {
  const CharCase& c = GetParam();
  const CharCheck check = CheckChar(c.picture, c.key, c.numeric);
  // Only two verdicts are possible here, so a row whose picture is unknown to CheckChar fails
  // whichever way it is marked.
  const auto expected = c.accepted ? CharCheck::Verdict::kAccepted : CharCheck::Verdict::kRefused;
  EXPECT_EQ(check.verdict, expected) << c.picture << " [" << c.key << "]";
  EXPECT_EQ(check.key, c.placed);
  EXPECT_EQ(check.rule, c.rule);
}

constexpr CharRule kOk = CharRule::kNone;
constexpr CharRule kHash = CharRule::kDigitsSignsBlanks;
constexpr CharRule kAlpha = CharRule::kLettersOnly;
constexpr CharRule kAlnum = CharRule::kLettersDigits;
// Picture 9 has two refusal rules, chosen by the numeric flag: signs are allowed in a numeric
// field and refused in others.
constexpr CharRule kNineNumeric = CharRule::kDigitsSigns;
constexpr CharRule kNine = CharRule::kDigitsOnly;
constexpr CharRule kLogical = CharRule::kYesNoTrueFalse;
constexpr CharRule kYesNo = CharRule::kYesNo;

// Upper-casing comes before the verdict: 't' under "Y" is refused, yet comes back as 'T'. Under
// "!" the key '{' must stay as it is; it follows 'z' in ASCII, so a letter range one too wide
// would alter it. A blank fits "#" but neither "A" nor "9".
INSTANTIATE_TEST_SUITE_P(
    Pictures, CharCases,
    ::testing::Values(
        CharCase{"#", '7', false, true, '7', kOk}, CharCase{"#", '+', false, true, '+', kOk},
        CharCase{"#", '-', true, true, '-', kOk}, CharCase{"#", ' ', false, true, ' ', kOk},
        CharCase{"#", '.', false, false, '.', kHash}, CharCase{"#", 'a', true, false, 'a', kHash},
        CharCase{"!", 'a', false, true, 'A', kOk}, CharCase{"!", 'z', false, true, 'Z', kOk},
        CharCase{"!", '5', false, true, '5', kOk}, CharCase{"!", '{', false, true, '{', kOk},
        CharCase{"A", 'q', false, true, 'q', kOk}, CharCase{"A", 'Q', false, true, 'Q', kOk},
        CharCase{"A", '1', false, false, '1', kAlpha},
        CharCase{"A", ' ', false, false, ' ', kAlpha}, CharCase{"N", 'q', false, true, 'q', kOk},
        CharCase{"N", '0', false, true, '0', kOk}, CharCase{"N", '-', false, false, '-', kAlnum},
        CharCase{"9", '3', false, true, '3', kOk}, CharCase{"9", '+', true, true, '+', kOk},
        CharCase{"9", '-', true, true, '-', kOk},
        CharCase{"9", ' ', true, false, ' ', kNineNumeric},
        CharCase{"9", '+', false, false, '+', kNine}, CharCase{"9", ' ', false, false, ' ', kNine},
        CharCase{"L", 't', false, true, 'T', kOk}, CharCase{"L", 'f', false, true, 'F', kOk},
        CharCase{"L", 'x', false, false, 'X', kLogical}, CharCase{"Y", 'y', false, true, 'Y', kOk},
        CharCase{"Y", 'N', false, true, 'N', kOk}, CharCase{"Y", 't', false, false, 'T', kYesNo},
        CharCase{"X", '~', false, true, '~', kOk}, CharCase{"X", 'a', false, true, 'a', kOk}));

// CheckChar reports these through its verdict. Picture characters are case-sensitive, so "x" is
// unknown although "X" takes a key, and an empty picture is unknown too.
TEST(CheckChar, UnknownPictureCharactersStopTheProgram) {
  EXPECT_EQ(CheckChar("/", '1', false).verdict, CharCheck::Verdict::kUnknownPicture);
  EXPECT_EQ(CheckChar("", '1', false).verdict, CharCheck::Verdict::kUnknownPicture);
  EXPECT_EQ(CheckChar("x", '1', false).verdict, CharCheck::Verdict::kUnknownPicture);
}

TEST(Picture, InputPositionsAndTypes) {
  for (char c : std::string("Y!LX#9NA")) EXPECT_TRUE(IsInputChar(c)) << c;
  for (char c : std::string("/.-x a")) EXPECT_FALSE(IsInputChar(c)) << c;
  // Positions count from 1: the third one in "99/99" is the slash. Counted from 0 it would be a 9,
  // and this check would fail.
  EXPECT_FALSE(IsInputPosition("99/99", 3));
  EXPECT_TRUE(IsInputPosition("99/99", 6));  // beyond the picture
  for (const char* t : {"I", "G", "R", "B"}) EXPECT_TRUE(IsNumericType(t));
  for (const char* t : {"S", "M", "D", ""}) EXPECT_FALSE(IsNumericType(t));
}

}  // namespace
}  // namespace korvant::rules
