// The race form typed with real key sequences in a real terminal.

#include <string>

#include "e2e/korvant_session.h"

namespace korvant::e2e {
namespace {

constexpr const char* kBadMonth = "Invalid MONTH in date entered. Please re-enter.";
constexpr const char* kOnlyDigits = " Only digits, signs and blanks allowed. Please re-enter.";

// Row 25 holds the message from the given column on.
::testing::AssertionResult MessageAt(TmuxSession& tmux, const std::string& message, int column) {
  return tmux.WaitForCells(25, column, message);
}

void TypeRatings(TmuxSession& tmux, std::initializer_list<const char*> ratings) {
  for (const char* rating : ratings) {
    tmux.SendText(rating);
    if (std::string(rating).size() == 1) tmux.SendKeys({"Enter"});
  }
}

TEST(RaceFormE2e, TypesARaceWithTheEditingAndMovingKeys) {
  ScratchFolder folder;
  TmuxSession tmux(Korvant(folder.path()));
  ASSERT_TRUE(tmux.WaitFor(kPressAnyKey));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("Race entry"));

  // A month of 13 is refused when the filled date is left; the cursor goes back.
  tmux.SendText("133188");
  ASSERT_TRUE(MessageAt(tmux, kBadMonth, 17));
  EXPECT_TRUE(tmux.WaitForCursor({4, 8}));
  tmux.SendKeys({"Home"});
  ASSERT_TRUE(tmux.WaitForGone(kBadMonth));
  tmux.SendText("061491");
  ASSERT_TRUE(tmux.WaitForCells(4, 8, "06/14/91"));

  // The track: a doubled blank taken out with Del, a letter put in with Ins.
  tmux.SendText("santa  Anita Prk");
  tmux.SendKeys({"Home", "Right", "Right", "Right", "Right", "Right", "DC"});
  tmux.SendKeys({"End", "Left", "Left", "IC"});
  tmux.SendText("a");
  tmux.SendKeys({"IC", "Tab"});
  ASSERT_TRUE(tmux.WaitForCells(4, 30, "Santa Anita Park    "));
  EXPECT_TRUE(tmux.WaitForCursor({4, 60}));

  // The race number fills its two places and moves on; a letter in the
  // horse count is refused with its message.
  tmux.SendText("07x");
  ASSERT_TRUE(MessageAt(tmux, kOnlyDigits, 12));
  EXPECT_TRUE(tmux.WaitForCursor({4, 77}));
  tmux.SendText("3");
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForGone(kOnlyDigits));
  ASSERT_TRUE(tmux.WaitForCursor({9, 5}));  // the first horse name
  tmux.SendKeys({"BTab"});
  ASSERT_TRUE(tmux.WaitForCursor({4, 77}));  // back to the horse count
  tmux.SendKeys({"Tab"});

  // Names of 17 characters fill their fields and move on by themselves.
  tmux.SendText("Thunder Road Lady");
  tmux.SendText("Golden Harbor Kid");
  tmux.SendText("Misty River Queen");
  tmux.SendKeys({"Up", "Up", "Up", "Tab"});
  ASSERT_TRUE(tmux.WaitForCursor({9, 25}));  // the first rating
  TypeRatings(tmux, {"12", "4", "6", "3", "-3", "2", "5", "8"});
  TypeRatings(tmux, {"8", "9", "7", "6", "5", "9", "8", "4"});
  TypeRatings(tmux, {"6", "7", "8", "9", "6", "5", "7", "6"});
  ASSERT_TRUE(tmux.WaitForCursor({12, 25}));  // past the last rating
  EXPECT_TRUE(tmux.WaitForCells(9, 5, "Thunder Road Lady"));
  EXPECT_TRUE(tmux.WaitForCells(9, 25, "12"));
  EXPECT_TRUE(tmux.WaitForCells(9, 55, "-3"));
  EXPECT_TRUE(tmux.WaitForCells(11, 76, " 6"));
  EXPECT_TRUE(tmux.WaitForCells(4, 60, "07"));
  EXPECT_TRUE(tmux.WaitForCells(4, 77, " 3"));

  tmux.SendKeys({"NPage"});
  ASSERT_TRUE(tmux.WaitFor("Results"));
  ASSERT_TRUE(tmux.WaitFor(kPressAnyKey));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitFor("(y/n)?"));
  EXPECT_TRUE(tmux.WaitForCells(6, 26, "100.0        Golden Harbor Kid"));
  EXPECT_TRUE(tmux.WaitForCells(7, 26, " 99.0        Misty River Queen"));
  EXPECT_TRUE(tmux.WaitForCells(8, 26, " 47.6        Thunder Road Lady"));
  tmux.SendKeys({"Enter"});
  EXPECT_TRUE(tmux.WaitForExit(0));
}

// Keys that arrive in one read with the key that brings up a message: the
// message drops them, an Esc among them too, although the terminal holds a
// lone Esc back for a moment to see whether a longer key follows. The rest
// of a key split by a slow link goes with it.
struct TypeAheadCase {
  const char* name;
  const char* field;    // the tmux key that reaches the field, or "" for the date
  CursorPosition at;    // where that field is
  const char* bytes;    // written to the program in one piece
  const char* later;    // written right after, as a slow link splits a key
  const char* message;  // what the first key brings up
  const char* next;     // typed once the message stands
  CursorPosition then;  // where the cursor goes on that
  int row, col;         // and what the form then shows there
  const char* cells;
};

void PrintTo(const TypeAheadCase& c, std::ostream* out) {
  *out << c.name;
}

constexpr const char* kDigitsOnly = "Only digits are allowed. Please re-enter.";
constexpr const char* kEscToAbort = "Validation error: Esc to abort, any other key to continue.";

constexpr TypeAheadCase kTypeAhead[] = {
    // Esc leaves; with no horses the check stops at the question, and any
    // other key takes the user back to the horse count.
    {"EscEscWithNoHorses", "", {4, 8}, "\x1b\x1b", "", kEscToAbort, "\r", {4, 77}, 4, 77, " 0"},
    // The letter is refused; the Esc typed with it goes with the refusal.
    {"LetterAndEscOnTheDate",
     "",
     {4, 8},
     "x\x1b",
     "",
     kDigitsOnly,
     "0614",
     {4, 14},
     4,
     8,
     "06/14/  "},
    // The Up arrow's last bytes come apart from its Esc: no move, no "[A".
    {"LetterAndASplitArrowOnARating",
     "C-End",
     {21, 76},
     "x\x1b",
     "[A",
     kOnlyDigits,
     "9",
     {21, 77},
     21,
     76,
     "90"},
};

class TypedAhead : public ::testing::TestWithParam<TypeAheadCase> {};

TEST_P(TypedAhead, KeysInTheSameReadAsAMessageAreDropped) {
  const TypeAheadCase& c = GetParam();
  ScratchFolder folder;
  TmuxSession tmux(Korvant(folder.path()));
  ASSERT_TRUE(tmux.WaitFor(kPressAnyKey));
  tmux.SendKeys({"Enter"});
  ASSERT_TRUE(tmux.WaitForCursor({4, 8}));
  if (*c.field != '\0') tmux.SendKeys({c.field});
  ASSERT_TRUE(tmux.WaitForCursor(c.at));
  tmux.SendBytes(c.bytes);
  if (*c.later != '\0') tmux.SendBytes(c.later);
  ASSERT_TRUE(tmux.WaitFor(c.message));
  tmux.SendText(c.next);
  EXPECT_TRUE(tmux.WaitForCursor(c.then));
  EXPECT_TRUE(tmux.WaitForCells(c.row, c.col, c.cells));
  EXPECT_TRUE(tmux.WaitFor("Race entry"));
  ASSERT_NO_FATAL_FAILURE(FinishWithoutPrinting(tmux));
  EXPECT_TRUE(tmux.WaitForExit(0));
}

INSTANTIATE_TEST_SUITE_P(Messages, TypedAhead, ::testing::ValuesIn(kTypeAhead),
                         [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvant::e2e
