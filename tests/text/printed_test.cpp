// Formatting into a string as long as the figure: the fixed buffers it
// replaces cut a figure such as 1e38 with one decimal short without a word.
#include "text/printed.h"

#include <gtest/gtest.h>

namespace korvant::text {
namespace {

TEST(Printed, WritesTheWholeFigureHoweverLong) {
  const struct {
    std::string text;
    std::string expected;
  } cases[] = {
      {Printed("%.1f", 96.25), "96.2"},
      {Printed("%.1f", 1e38), "99999999999999997748809823456034029568.0"},
      {Printed("%.3g", 0.000123456), "0.000123"},
      {Printed("%.*f", 2, -1e20), "-100000000000000000000.00"},
      {Printed("%.1f / %d", 2.5, 7), "2.5 / 7"},
      {Printed("%4s|%-3s|", "1", "ab"), "   1|ab |"},
      {Printed("%s", ""), ""},
  };
  for (const auto& c : cases) EXPECT_EQ(c.text, c.expected);
  EXPECT_EQ(Printed("%.3f", 1e300).size(), 305u);
  EXPECT_EQ(Printed("%s", std::string(500, 'x').c_str()).size(), 500u);
}

}  // namespace
}  // namespace korvant::text
