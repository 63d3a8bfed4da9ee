/*
 * Feeds raw terminal bytes to a KeyDecoder and checks which keys come out. The tests pass in the
 * ticks themselves, so delays are exact and no test sleeps. The tables of single keys go through
 * Decode, which reads with the escape delay already over; tests about split input and waiting
 * drive Feed, Next and Deadline by hand. The discard cases replay a script of steps on one
 * decoder, since what a discard drops depends on the bytes that come after it.
 */
#include "console/terminal/key_decoder.h"

#include <gtest/gtest.h>

#include <vector>

#include "console/keys.h"

namespace korvant::console {
namespace {

// A name that is not in the key table has no value, so value() throws instead of letting a
// misspelt row compare against some other key.
std::string Named(std::string_view name) {
  return KeyByName(name).value();
}

// Every key text that the bytes give, fed at once, with the escape delay over.
std::vector<std::string> Decode(std::string_view bytes, bool utf8 = true) {
  KeyDecoder decoder(utf8);
  decoder.Feed(bytes, 0);
  std::vector<std::string> keys;
  // Reading at kEscDelay lets a pending Esc settle, because everything was fed at tick 0.
  while (auto key = decoder.Next(KeyDecoder::kEscDelay)) {
    // A key without text is skipped and the loop goes on, so the result cannot tell such a key
    // from no key at all.
    if (auto text = KeyText(*key)) keys.push_back(*text);
  }
  return keys;
}

struct Row {
  // A view, so the bytes must outlive the test, as string literals do. A row holding a zero byte
  // needs an explicit length, because a literal is otherwise measured up to its first zero.
  std::string_view bytes;
  std::string key;
};

class OneKey : public ::testing::TestWithParam<Row> {};

TEST_P(OneKey, DecodesToItsKeyText) {
  // Comparing with a list of one also fails when a sequence is split into two keys or leaves a
  // stray character behind.
  EXPECT_EQ(Decode(GetParam().bytes), std::vector<std::string>{GetParam().key});
}

// Terminals differ in what they send for one key: ESC [ with a letter, ESC O with a letter, or a
// number closed by ~. Home alone has four spellings here.
INSTANTIATE_TEST_SUITE_P(
    CursorKeys, OneKey,
    ::testing::Values(
        Row{"\x1b[A", Named("Up")}, Row{"\x1b[B", Named("Down")}, Row{"\x1b[C", Named("Right")},
        Row{"\x1b[D", Named("Left")}, Row{"\x1bOA", Named("Up")}, Row{"\x1bOB", Named("Down")},
        Row{"\x1bOC", Named("Right")}, Row{"\x1bOD", Named("Left")}, Row{"\x1b[H", Named("Home")},
        Row{"\x1bOH", Named("Home")}, Row{"\x1b[1~", Named("Home")}, Row{"\x1b[7~", Named("Home")},
        Row{"\x1b[F", Named("End")}, Row{"\x1bOF", Named("End")}, Row{"\x1b[4~", Named("End")},
        Row{"\x1b[8~", Named("End")}, Row{"\x1b[2~", Named("Ins")}, Row{"\x1b[3~", Named("Del")},
        Row{"\x1b[5~", Named("PgUp")}, Row{"\x1b[6~", Named("PgDn")},
        Row{"\x1b[Z", Named("Shift-Tab")}));

// In the forms with a semicolon the second number is the modifier, 5 being Ctrl: ESC [5~ is PgUp
// and ESC [5;5~ is Ctrl-PgUp. Other terminals mark Ctrl by ending in ^ instead of ~, or by a small
// letter after ESC O.
INSTANTIATE_TEST_SUITE_P(
    ControlKeys, OneKey,
    ::testing::Values(Row{"\x1b[1;5H", Named("Ctrl-Home")}, Row{"\x1b[1;5F", Named("Ctrl-End")},
                      Row{"\x1b[1;5D", Named("Ctrl-Left")}, Row{"\x1b[1;5C", Named("Ctrl-Right")},
                      Row{"\x1b[5;5~", Named("Ctrl-PgUp")}, Row{"\x1b[6;5~", Named("Ctrl-PgDn")},
                      Row{"\x1b[7^", Named("Ctrl-Home")}, Row{"\x1b[8^", Named("Ctrl-End")},
                      Row{"\x1bOd", Named("Ctrl-Left")}, Row{"\x1bOc", Named("Ctrl-Right")},
                      Row{"\x1b[5^", Named("Ctrl-PgUp")}, Row{"\x1b[6^", Named("Ctrl-PgDn")}));

// The numbers have gaps: F5 is 15 but F6 is 17, and F10 is 21 but F11 is 23, so no single offset
// turns them into key numbers. In the ESC [[ forms the second bracket is not the end of the
// sequence; one more letter follows.
INSTANTIATE_TEST_SUITE_P(
    FunctionKeys, OneKey,
    ::testing::Values(
        Row{"\x1bOP", Named("F1")}, Row{"\x1bOQ", Named("F2")}, Row{"\x1bOR", Named("F3")},
        Row{"\x1bOS", Named("F4")}, Row{"\x1b[11~", Named("F1")}, Row{"\x1b[12~", Named("F2")},
        Row{"\x1b[13~", Named("F3")}, Row{"\x1b[14~", Named("F4")}, Row{"\x1b[15~", Named("F5")},
        Row{"\x1b[17~", Named("F6")}, Row{"\x1b[18~", Named("F7")}, Row{"\x1b[19~", Named("F8")},
        Row{"\x1b[20~", Named("F9")}, Row{"\x1b[21~", Named("F10")}, Row{"\x1b[[A", Named("F1")},
        Row{"\x1b[[B", Named("F2")}, Row{"\x1b[[C", Named("F3")}, Row{"\x1b[[D", Named("F4")},
        Row{"\x1b[[E", Named("F5")},
        // F11 and F12 are keys the program has no use for.
        Row{"\x1b[23~", ExtendedKey(133)}, Row{"\x1b[24~", ExtendedKey(134)}));

// Backspace and Enter each arrive as one of two bytes, depending on the terminal and its settings,
// and both must give the same key. Other control codes, such as 1, pass through as their own text.
INSTANTIATE_TEST_SUITE_P(
    SingleBytes, OneKey,
    ::testing::Values(Row{"\x7f", Named("Backspace")}, Row{"\b", Named("Backspace")},
                      Row{"\r", Named("Enter")}, Row{"\n", Named("Enter")}, Row{"\t", Named("Tab")},
                      Row{"a", "a"}, Row{"~", "~"}, Row{" ", " "}, Row{"\x01", "\x01"},
                      // A lone 0 would be the start of an extended key: Ctrl-@ as text mode has it.
                      Row{std::string_view("\0", 1), ExtendedKey(3)}));

// Alt arrives as ESC before the letter, and both cases of a letter give one code. The codes follow
// the keyboard rows, not the alphabet: q to p are 16 to 25, a to l 30 to 38, z to m 44 to 50. The
// literal before "a" is split because a is a hex digit and would become part of the \x escape.
INSTANTIATE_TEST_SUITE_P(
    AltLetters, OneKey,
    ::testing::Values(Row{"\x1bx", ExtendedKey(45)}, Row{"\x1bX", ExtendedKey(45)},
                      Row{"\x1bq", ExtendedKey(16)}, Row{"\x1bp", ExtendedKey(25)},
                      Row{"\x1b"
                          "a",
                          ExtendedKey(30)},
                      Row{"\x1bl", ExtendedKey(38)}, Row{"\x1bz", ExtendedKey(44)},
                      Row{"\x1bm", ExtendedKey(50)}));

// If one sequence were the start of another, the bytes read so far could be a whole key and an
// unfinished one at the same time.
TEST(KeyDecoder, NoSequenceHidesAnotherBehindIt) {
  for (const auto& a : EscapeSequences()) {
    for (const auto& b : EscapeSequences()) {
      // Entries are told apart by address, so two entries with equal bytes still fail the check
      // below.
      if (&a == &b) continue;
      // Leaves out the leading ESC, so that a failure message does not send a live sequence to the
      // terminal.
      EXPECT_FALSE(b.bytes.starts_with(a.bytes)) << a.bytes.substr(1);
    }
  }
}

TEST(KeyDecoder, EscAloneWaitsForTheDelayThenIsEsc) {
  KeyDecoder decoder(true);
  // Starting at 1000 rather than 0 shows that the delay runs from the tick of the feed.
  decoder.Feed("\x1b", 1000);
  EXPECT_EQ(decoder.Next(1000 + KeyDecoder::kEscDelay - 1), std::nullopt);
  EXPECT_EQ(decoder.Deadline(), 1000 + KeyDecoder::kEscDelay);
  EXPECT_EQ(decoder.Next(1000 + KeyDecoder::kEscDelay), (DecodedKey{KeyId::kEsc}));
  // Once the Esc has been handed out nothing is pending, so there is no deadline left to wait for.
  EXPECT_EQ(decoder.Deadline(), std::nullopt);
}

TEST(KeyDecoder, EscapeSequenceSplitAcrossReadsIsOneKey) {
  KeyDecoder decoder(true);
  decoder.Feed("\x1b[1;", 0);
  // An unfinished sequence gives no key yet, and asking for one must not use up the bytes already
  // held.
  EXPECT_EQ(decoder.Next(10), std::nullopt);
  decoder.Feed("5H", 20);
  EXPECT_EQ(decoder.Next(20), (DecodedKey{KeyId::kCtrlHome}));
}

// Alt is recognised before letters, not before these bytes. The second byte therefore settles the
// Esc as a key of its own and is then read as a key itself.
TEST(KeyDecoder, EscFollowedAtOnceByAnotherKeyIsTwoKeys) {
  EXPECT_EQ(Decode("\x1b\x1b"), (std::vector<std::string>{"\x1b", "\x1b"}));
  EXPECT_EQ(Decode("\x1b"
                   "1"),
            (std::vector<std::string>{"\x1b", "1"}));
  EXPECT_EQ(Decode("\x1b\r"), (std::vector<std::string>{"\x1b", "\r"}));
}

// ESC O may be the start of a longer sequence such as ESC O A, so it becomes Alt-O only when
// nothing more has come in time.
TEST(KeyDecoder, EscOAloneAfterTheDelayIsAltO) {
  EXPECT_EQ(Decode("\x1bO"), std::vector<std::string>{ExtendedKey(24)});
}

// The end of a sequence has to be found even when its meaning is unknown; otherwise its tail, such
// as "2A" or "99~", would show up as typed text.
TEST(KeyDecoder, UnknownSequencesAreDroppedWhole) {
  // Shift-Up, an unknown function key, an unknown SS3 key, then a letter.
  EXPECT_EQ(Decode("\x1b[1;2A\x1b[99~\x1bOx\x1b[[Zq"), std::vector<std::string>{"q"});
}

TEST(KeyDecoder, SequenceCutShortIsDroppedAfterTheDelay) {
  KeyDecoder decoder(true);
  decoder.Feed("\x1b[1;5", 0);
  EXPECT_EQ(decoder.Next(KeyDecoder::kEscDelay), std::nullopt);
  // Had the dropped bytes been kept, this H would complete ESC [1;5H and give Ctrl-Home.
  decoder.Feed("H", 200);
  EXPECT_EQ(decoder.Next(200), (DecodedKey{KeyId::kChar, U'H'}));
}

TEST(KeyDecoder, CtrlLAsksForARedrawAndIsNoKey) {
  // Uses the decoder directly because Decode leaves out keys that have no text.
  KeyDecoder decoder(true);
  decoder.Feed("\f", 0);
  const auto key = decoder.Next(0);
  ASSERT_TRUE(key);
  EXPECT_EQ(key->id, KeyId::kRedraw);
  EXPECT_EQ(KeyText(*key), std::nullopt);
}

TEST(KeyDecoder, MultibyteCharacterIsOneKeyNeverSeveral) {
  // Two bytes make one code: 3 * 64 + 41 = 233, which is 0xe9.
  EXPECT_EQ(Decode("\xc3\xa9"), std::vector<std::string>{"\xe9"});  // Latin-1 e acute
  KeyDecoder decoder(true);
  decoder.Feed("\xe2\x82", 0);
  // Two bytes of a three-byte character are held back until the third comes.
  EXPECT_EQ(decoder.Next(1), std::nullopt);
  decoder.Feed("\xac", 2);
  EXPECT_EQ(decoder.Next(2), (DecodedKey{KeyId::kChar, U'\u20ac'}));
  // The euro sign has no single-byte character: no key at all.
  EXPECT_EQ(Decode("\xe2\x82\xac"
                   "a"),
            std::vector<std::string>{"a"});
}

TEST(KeyDecoder, BrokenUtf8IsDroppedAndWhatFollowsSurvives) {
  // 0xff cannot start a character. 0xc3 and 0xe2 0x82 are cut off by a letter, which is not a
  // continuation byte, so the broken part goes and the letter stays.
  EXPECT_EQ(Decode("\xff"
                   "a"
                   "\xc3"
                   "b"
                   "\xe2\x82"
                   "c"),
            (std::vector<std::string>{"a", "b", "c"}));
  EXPECT_EQ(Decode("\xc0\xaf"
                   "d"),
            std::vector<std::string>{"d"});               // overlong '/'
  EXPECT_EQ(Decode("\xc3"), std::vector<std::string>{});  // cut short
}

TEST(KeyDecoder, WithoutUtf8EachByteIsACharacter) {
  // As UTF-8, 0xe9 would announce a character of three bytes and 0xc3 could not continue it.
  EXPECT_EQ(Decode("\xe9\xc3", false), (std::vector<std::string>{"\xe9", "\xc3"}));
}

TEST(KeyDecoder, KeysTypedAheadComeInOrder) {
  EXPECT_EQ(Decode("ab\x1b[A\x7f\r"),
            (std::vector<std::string>{"a", "b", Named("Up"), Named("Backspace"), Named("Enter")}));
}

// Discarding type-ahead, step by step: bytes fed at a tick, the discard at
// a tick, and every key read at a tick.
struct Step {
  enum Kind { kFeed, kDiscard, kRead } kind;
  std::string_view bytes;
  // Counted from the start of the case, not from the step before.
  KeyDecoder::Tick tick;
};

Step Feed(std::string_view bytes, KeyDecoder::Tick tick) {
  return {Step::kFeed, bytes, tick};
}
Step Discard(KeyDecoder::Tick tick) {
  return {Step::kDiscard, {}, tick};
}
Step Read(KeyDecoder::Tick tick) {
  return {Step::kRead, {}, tick};
}

struct DiscardCase {
  // Becomes part of the test's name, so it must be unique and made of letters, digits and
  // underscores.
  const char* name;
  std::vector<Step> steps;
  std::vector<std::string> keys;  // every key read, in order
};

// Found by GoogleTest through the namespace of its argument; without it a failing case would be
// printed as raw bytes.
void PrintTo(const DiscardCase& c, std::ostream* out) {
  *out << c.name;
}

class DiscardTypeAhead : public ::testing::TestWithParam<DiscardCase> {};

// A discard may fall in the middle of a key. The bytes that complete that key later must vanish
// with it, while a key that begins after the discard must come through.
TEST_P(DiscardTypeAhead, DropsTheWholeKeyStillArriving) {
  KeyDecoder decoder(true);
  std::vector<std::string> keys;
  for (const Step& step : GetParam().steps) {
    if (step.kind == Step::kFeed) decoder.Feed(step.bytes, step.tick);
    if (step.kind == Step::kDiscard) decoder.DiscardTypeAhead(step.tick);
    // Feeding and discarding read nothing, so input can pile up between reads. Unlike Decode, the
    // loops here throw on a key without text instead of skipping it.
    if (step.kind != Step::kRead) continue;
    while (auto key = decoder.Next(step.tick)) keys.push_back(KeyText(*key).value());
  }
  // Whatever is still pending settles and is read last.
  while (auto key = decoder.Next(1'000'000)) keys.push_back(KeyText(*key).value());
  EXPECT_EQ(keys, GetParam().keys);
}

const std::string kEsc = "\x1b";

// In ArrowSplitBySlowLink the Esc is pending when the discard comes at tick 1. The "[A" at tick 30
// completes the dropped arrow and must not appear as two typed characters, so "b" is the first key
// read. In EscEscInOneRead the second Esc has already settled the first, which is read at tick 0;
// the discard then drops the second one alone.
INSTANTIATE_TEST_SUITE_P(
    Cases, DiscardTypeAhead,
    ::testing::Values(
        DiscardCase{"LoneEscHeldForItsDelay", {Feed("\x1b", 0), Discard(1), Read(60)}, {}},
        DiscardCase{"EscEscInOneRead",
                    {Feed("\x1b\x1b", 0), Read(0), Discard(1), Read(60), Feed("x", 90), Read(90)},
                    {kEsc, "x"}},
        DiscardCase{"LetterAndEscInOneRead",
                    {Feed("x\x1b", 0), Read(0), Discard(1), Read(60), Feed("\x1b", 90)},
                    {"x", kEsc}},
        DiscardCase{"ArrowSplitBySlowLink",
                    {Feed("\x1b", 0), Discard(1), Feed("[A", 30), Read(30), Feed("b", 40)},
                    {"b"}},
        DiscardCase{"ArrowInThreePieces",
                    {Feed("\x1b", 0), Discard(1), Feed("[", 20), Feed("A", 45), Feed("c", 50)},
                    {"c"}},
        DiscardCase{"SequenceCutShortThenCompleted",
                    {Feed("\x1b[1;5", 0), Discard(1), Feed("H", 10), Feed("e", 11)},
                    {"e"}},
        DiscardCase{"MultibyteCharacterSplit",
                    {Feed("\xc3", 0), Discard(1), Feed("\xa9", 5), Feed("d", 6)},
                    {"d"}},
        DiscardCase{
            "CompleteKeysWaiting", {Feed("ab\x1b[A\r", 0), Discard(0), Feed("c", 10)}, {"c"}},
        // The Esc typed after the discard is a new key, although it comes
        // within the delay of the dropped one.
        DiscardCase{
            "NewEscWithinTheDelay", {Feed("\x1b", 0), Discard(1), Feed("\x1b", 10)}, {kEsc}},
        DiscardCase{"KeyAfterTheDropSettled",
                    {Feed("\x1b", 0), Discard(1), Read(60), Feed("\x1b[A", 100)},
                    {Named("Up")}},
        DiscardCase{"NothingWaiting", {Discard(0), Feed("\x1b", 10), Read(70)}, {kEsc}},
        DiscardCase{"TwoDiscardsInARow",
                    {Feed("\x1b", 0), Discard(1), Discard(2), Feed("[B", 20), Feed("f", 30)},
                    {"f"}}),
    [](const auto& info) { return std::string(info.param.name); });

}  // namespace
}  // namespace korvant::console
