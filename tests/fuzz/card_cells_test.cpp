// The checks the card fuzz target holds a written card to: they must catch
// what they are there for, and pass what a card rightly holds.
#include "card_cells.h"

#include <gtest/gtest.h>

namespace korvant::fuzz {
namespace {

TEST(CardCells, TextFaultFindsWhatIsNoTextOfCrLfLines) {
  struct Case {
    std::string text;
    bool fault;
  };
  const Case cases[] = {
      {"", false},
      {"a,b\r\n'=1,-5\r\n", false},
      {"Caf\xc3\xa9,\xe2\x82\xac,\xf0\x9f\x90\x8e\r\n", false},
      {"a\nb\r\n", true},              // a bare LF
      {"a\rb\r\n", true},              // a bare CR
      {"a,b", true},                   // the last line unended
      {"a\tb\r\n", true},              // a tab
      {"a\x7f\r\n", true},             // DEL
      {"\xff\r\n", true},              // no UTF-8 lead byte
      {"\xc0\xaf\r\n", true},          // an overlong '/'
      {"\xed\xa0\x80\r\n", true},      // a surrogate
      {"\xf4\x90\x80\x80\r\n", true},  // past U+10FFFF
      {"\xe2\x82\r\n", true},          // a sequence cut short
  };
  for (const Case& c : cases) EXPECT_EQ(!TextFault(c.text).empty(), c.fault) << c.text;
}

TEST(CardCells, LiveFormulaIsAFormulaStartThatIsNoNumber) {
  struct Case {
    std::string_view cell;
    bool live;
  };
  const Case cases[] = {
      {"", false},      {"Blue Shoe", false},
      {"-5", false},    {"12.40", false},
      {"'=1+1", false}, {"'-", false},
      {"=1+1", true},   {"+1", true},
      {"-", true},      {"@SUM(A1)", true},
      {"-5x", true},    {"--5", true},
      {"-.5", true},    {"=HYPERLINK(\"x\")", true},
      {" =1", true},    {"\t@SUM(A1)", true},
      {" -5", false},   {"' =1", false},
  };
  for (const Case& c : cases) EXPECT_EQ(LiveFormula(c.cell), c.live) << c.cell;
}

}  // namespace
}  // namespace korvant::fuzz
