// The checks must see real faults and stay quiet on sound states: each case
// changes one thing in a running program just before a key is read.
#include "invariants.h"

#include <gtest/gtest.h>

#include <functional>

#include "console/keys.h"

namespace korvant::fuzz {
namespace {

using race::fixtures::HeadlessProgram;
using Change = std::function<void(HeadlessProgram&)>;

std::string K(std::string_view name) {
  return *console::KeyByName(name);
}

struct Seen {
  Wait wait = Wait::kPressAnyKey;
  std::string broken;  // empty: every rule held
};

// Runs the program on keys; just before key number `at` is read, applies the
// change and checks. The run stops there.
Seen CheckAt(const std::vector<std::string>& keys, size_t at, const Change& change = {}) {
  struct Stop {};
  HeadlessProgram p;
  InvariantChecker checker(p);
  Seen seen;
  for (const std::string& key : keys) p.keys().Add(key);
  p.keys().onRead = [&](const std::string&) {
    if (p.keys().ReadCount() != at) return;
    if (change) change(p);
    seen.wait = WaitOf(p.program.Engine().State());
    try {
      checker.Check();
    } catch (const InvariantBroken& e) {
      seen.broken = e.what();
    }
    throw Stop{};
  };
  EXPECT_THROW(p.program.Run(), Stop) << "key " << at << " is never read";
  return seen;
}

// The logo's key, then the cursor in the date field.
const std::vector<std::string> kInDate{"\r", "1"};
constexpr size_t kDateKey = 2;

TEST(Invariants, ASoundStateBreaksNoRule) {
  const Seen seen = CheckAt(kInDate, kDateKey);
  EXPECT_EQ(seen.wait, Wait::kEditing);
  EXPECT_EQ(seen.broken, "");
}

TEST(Invariants, EachFaultIsSeen) {
  const struct {
    const char* what;
    Change change;
    const char* message;  // a part of the broken rule's text
  } cases[] = {
      {"a rating repainted", [](HeadlessProgram& p) { p.hc.screen.PutCell(9, 26, U'9', 15, 1); },
       "field 18 shows [ 9] but the record holds [ 0]"},
      {"a rating stored but not shown",
       [](HeadlessProgram& p) { p.program.Card().Ratings[1][1] = 5; },
       "field 18 shows [ 0] but the record holds [ 5]"},
      {"a name in the wrong colours",
       [](HeadlessProgram& p) { p.hc.screen.PutCell(9, 10, U' ', 7, 0); },
       "field 5 is not painted in its colours"},
      {"line 25 written without a message",
       [](HeadlessProgram& p) { p.hc.screen.PutCell(25, 80, U'x', 7, 0); }, "line 25 is not blank"},
      {"the cursor away from the field", [](HeadlessProgram& p) { p.hc.screen.Locate(12, 40); },
       "but the screen cursor is at 12,40"},
      {"the cursor hidden", [](HeadlessProgram& p) { p.hc.screen.ShowCursor(false); }, "hidden"},
      {"the buffer longer than the field",
       [](HeadlessProgram& p) { p.program.Engine().EditBuffer() += "1"; },
       "EditBuffer of field 1 is [  /  /  1], not 8 characters"},
      {"the buffer not what the field shows",
       [](HeadlessProgram& p) { p.program.Engine().EditBuffer()[0] = '7'; },
       "field 1 shows [  /  /  ] while its buffer is [7 /  /  ]"},
      {"CurField below 1", [](HeadlessProgram& p) { p.program.Engine().State().CurField = 0; },
       "CurField 0 is outside 1 to 121"},
      {"CurField past the form",
       [](HeadlessProgram& p) { p.program.Engine().State().CurField = 122; },
       "CurField 122 is outside 1 to 121"},
      {"the cursor on a literal",
       [](HeadlessProgram& p) {
         p.program.Engine().State().CursorPos = 3;
         p.program.Engine().State().CursorCol = 10;
       },
       "CursorPos 3, CursorCol 10 is not an input position"},
      {"CursorCol not where CursorPos is",
       [](HeadlessProgram& p) { p.program.Engine().State().CursorCol = 9; }, "do not agree"},
      {"another field's definition current",
       [](HeadlessProgram& p) { p.program.Engine().State().CurField = 2; },
       "the editor works on another field than field 2"},
      {"a key read outside the engine during the form",
       [](HeadlessProgram& p) { p.program.Engine().State().Mode = forms::FormMode::kIdle; },
       "a key is read outside the forms while form 2 runs"},
  };
  for (const auto& c : cases) {
    EXPECT_NE(CheckAt(kInDate, kDateKey, c.change).broken.find(c.message), std::string::npos)
        << c.what << ": " << CheckAt(kInDate, kDateKey, c.change).broken;
  }
}

TEST(Invariants, APromptThatIsNotOnLineTwentyFiveIsSeen) {
  const Change blankLine = [](HeadlessProgram& p) {
    p.hc.screen.Locate(25, 1);
    p.hc.screen.Print(std::string(79, ' '));
  };
  const Seen logo = CheckAt({"\r"}, 1, blankLine);
  EXPECT_EQ(logo.wait, Wait::kPressAnyKey);
  EXPECT_NE(logo.broken.find("waiting for press any key"), std::string::npos) << logo.broken;
  // Esc with no horses: the closing check asks whether to abort.
  const Seen asked = CheckAt({"\r", K("Esc"), "x"}, 3, blankLine);
  EXPECT_EQ(asked.wait, Wait::kAbortQuestion);
  EXPECT_NE(asked.broken.find("waiting for abort question"), std::string::npos) << asked.broken;
}

// A sign typed in a numeric field stays as typed ("+5"), while the record
// holds 5: the field reads as the value it holds, which is sound.
TEST(Invariants, ASignAsTypedIsNoFault) {
  const std::vector<std::string> keys{"\r", "\r", "\r", "\r", "+", "5", "x"};
  const Seen seen = CheckAt(keys, 7);
  EXPECT_EQ(seen.broken, "");
  const Seen changed =
      CheckAt(keys, 7, [](HeadlessProgram& p) { p.program.Card().HorseCount = 6; });
  EXPECT_NE(changed.broken.find("field 4 shows [+5] but the record holds [ 6]"), std::string::npos)
      << changed.broken;
}

// The waits real runs go through, one per key read, as the engine's mode
// tells them: through a refused character, a field that failed, the abort
// question answered both ways, Ctrl-Home and the typed answers.
TEST(Invariants, TheWaitsOfARunFollowTheProgram) {
  using W = Wait;
  const struct {
    std::vector<std::string> keys;
    std::vector<Wait> waits;
  } runs[] = {
      {{"\r", K("Esc"), "x", K("Esc"), K("Esc"), "\r", "n", "\r"},
       {W::kPressAnyKey, W::kEditing, W::kAbortQuestion, W::kEditing, W::kAbortQuestion,
        W::kPressAnyKey, W::kAnswer, W::kAnswer}},
      // "x" is refused in the date; "3" and Enter mend the horse count that failed.
      {{"\r", "x", K("Esc"), "x", "3", K("Enter"), K("Ctrl-Home"), K("Esc"), "\r", "n", "\r"},
       {W::kPressAnyKey, W::kEditing, W::kEditing, W::kAbortQuestion, W::kEditing, W::kEditing,
        W::kEditing, W::kEditing, W::kPressAnyKey, W::kAnswer, W::kAnswer}},
  };
  for (const auto& run : runs) {
    ASSERT_EQ(run.keys.size(), run.waits.size());
    for (size_t k = 1; k <= run.keys.size(); ++k) {
      const Seen seen = CheckAt(run.keys, k);
      EXPECT_EQ(WaitName(seen.wait), WaitName(run.waits[k - 1])) << "key " << k;
      EXPECT_EQ(seen.broken, "") << "key " << k;
    }
  }
}

}  // namespace
}  // namespace korvant::fuzz
