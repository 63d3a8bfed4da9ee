/*
 * Pushes console output, cut into writes at awkward places, through a CommandStream and compares
 * the pieces that come back, in order, with a table. A command is `~x:`, a letter, `=`, an
 * argument of at most 64 characters and a slash; input that breaks this form comes back unchanged
 * as text. Describe flattens both kinds of piece to strings, so a row of the table can list them
 * side by side and a mismatch prints readably.
 */
#include "console/driver/command_stream.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korvant::console {
namespace {

// One piece as a short text: T<text> for screen text, C<verb>:<argument> for a command.
std::string Describe(const ConsolePiece& piece) {
  if (const auto* text = std::get_if<ConsoleText>(&piece)) return "T<" + text->text + ">";
  const auto& command = std::get<DriverCommand>(piece);
  return std::string("C") + command.verb + ":" + command.argument;
}

// One stream serves all the writes of a case, so a command can begin in one and end in another.
// Pending bytes are not collected: a row whose last write stops inside a command would lose them
// here.
std::vector<std::string> FeedAll(const std::vector<std::string>& writes) {
  CommandStream stream;
  std::vector<std::string> out;
  for (const auto& write : writes) {
    for (const auto& piece : stream.Feed(write)) out.push_back(Describe(piece));
  }
  return out;
}

struct StreamCase {
  const char* what;
  std::vector<std::string> writes;
  std::vector<std::string> pieces;
};

class CommandStreamCases : public testing::TestWithParam<StreamCase> {};

TEST_P(CommandStreamCases, SplitsCommandsFromText) {
  EXPECT_EQ(FeedAll(GetParam().writes), GetParam().pieces) << GetParam().what;
}

// One argument on each side of the limit: 64 characters still make a command, 65 turn the whole of
// it, lead and slash included, into text.
const std::string k64(64, 'A');
const std::string k65(65, 'A');

INSTANTIATE_TEST_SUITE_P(
    Table, CommandStreamCases,
    testing::Values(
        StreamCase{"plain text", {"hello"}, {"T<hello>"}},
        StreamCase{"load, no line end", {"~x:l=krvt1.pak/"}, {"Cl:krvt1.pak"}},
        StreamCase{"show, then its line end", {"~x:S=KRVT3/\r\n"}, {"CS:KRVT3", "T<\r\n>"}},
        StreamCase{"split over writes", {"~x", ":S=KR", "VT3", "/"}, {"CS:KRVT3"}},
        StreamCase{"one byte a write", {"~", "x", ":", "S", "=", "A", "/"}, {"CS:A"}},
        StreamCase{"text around", {"ab~x:l=krvt1.pak/cd"}, {"T<ab>", "Cl:krvt1.pak", "T<cd>"}},
        StreamCase{"two commands", {"~x:l=a/~x:S=B/"}, {"Cl:a", "CS:B"}},
        StreamCase{"empty argument", {"~x:S=/"}, {"CS:"}},
        StreamCase{"unknown verb is still a command", {"~x:q=z/"}, {"Cq:z"}},
        StreamCase{"a lone tilde", {"a~b"}, {"T<a~b>"}},
        StreamCase{"wrong lead", {"~y:S=A/"}, {"T<~y:S=A/>"}},
        StreamCase{"no equals sign", {"~x:S KRVT3/"}, {"T<~x:S KRVT3/>"}},
        StreamCase{"a digit for a verb", {"~x:1=A/"}, {"T<~x:1=A/>"}},
        StreamCase{"line end before the slash", {"~x:S=AB\r\nC"}, {"T<~x:S=AB\r\nC>"}},
        StreamCase{"second tilde starts over", {"~~x:S=A/"}, {"T<~>", "CS:A"}},
        StreamCase{"tilde inside an argument", {"~x:S=A~x:S=B/"}, {"T<~x:S=A>", "CS:B"}},
        StreamCase{"longest argument", {"~x:S=" + k64 + "/"}, {"CS:" + k64}},
        StreamCase{"argument too long", {"~x:S=" + k65 + "/"}, {"T<~x:S=" + k65 + "/>"}},
        StreamCase{"broken over a split", {"~x:", "Q", "?"}, {"T<~x:Q?>"}}));

TEST(CommandStream, HoldsAnUnfinishedCommandUntilItEnds) {
  CommandStream stream;
  EXPECT_TRUE(stream.Feed("ab~x:S=KR").size() == 1);  // only "ab" comes out
  EXPECT_EQ(stream.Pending(), "~x:S=KR");
  const auto pieces = stream.Feed("VT3/");
  ASSERT_EQ(pieces.size(), 1u);
  // The argument is joined from both writes, "KR" and "VT3", with nothing of the held lead left in
  // it.
  EXPECT_EQ(std::get<DriverCommand>(pieces[0]), (DriverCommand{'S', "KRVT3"}));
  EXPECT_EQ(stream.Pending(), "");
}

}  // namespace
}  // namespace korvant::console
