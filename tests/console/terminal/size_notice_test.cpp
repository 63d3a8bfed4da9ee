/*
 * Checks which windows are large enough, and that the notice for a smaller one keeps its wording
 * however it is broken into lines.
 */
#include "console/terminal/size_notice.h"

#include <gtest/gtest.h>

#include <sstream>

namespace korvant::console {
namespace {

TEST(SizeNotice, OnlyAWindowOfAtLeastEightyByTwentyFiveFits) {
  EXPECT_TRUE(FitsScreen(80, 25));
  EXPECT_TRUE(FitsScreen(200, 60));
  EXPECT_FALSE(FitsScreen(79, 25));
  EXPECT_FALSE(FitsScreen(80, 24));
}

TEST(SizeNotice, BreaksBetweenWordsWithinTheWindowWidth) {
  for (int cols : {20, 40, 60, 70, 79}) {
    const std::string notice = SizeNotice(cols, 20);
    std::istringstream lines(notice);
    std::string text;
    for (std::string line; std::getline(lines, line);) {
      // getline leaves the \r of a \r\n ending, which takes up no column.
      if (!line.empty() && line.back() == '\r') line.pop_back();
      EXPECT_LE(line.size(), static_cast<size_t>(cols)) << line;
      EXPECT_FALSE(line.empty() || line.front() == ' ' || line.back() == ' ') << '"' << line << '"';
      // Joining with single spaces undoes the line breaks, so one expected sentence serves every
      // width.
      text += (text.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(text.find("KORVANT needs a window of at least 80 columns and 25 lines."), 0u);
    EXPECT_NE(text.find(std::to_string(cols) + " columns and 20 lines"), std::string::npos) << text;
  }
}

}  // namespace
}  // namespace korvant::console
