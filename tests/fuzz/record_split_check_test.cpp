// The card reader splits plain lines at their commas and leaves the rest to
// the CSV parser: on the texts where the two ways meet, or where a bound is
// reached, it must read exactly what the parser alone reads, whatever the
// blocks the bytes arrive in.
#include "record_split_check.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

namespace korvant::fuzz {
namespace {

// count fields of text, joined by commas.
std::string Fields(std::size_t count, const std::string& text = "x") {
  std::string joined;
  for (std::size_t k = 0; k < count; ++k) joined += (k == 0 ? "" : ",") + text;
  return joined;
}

struct SplitCase {
  const char* name;
  std::string text;
};

const SplitCase kCases[] = {
    {"LF lines", "a,b\nc\n"},
    {"CR LF lines", "a,b\r\nc,d\r\n"},
    {"a bare CR inside a line", "a\rb,c\nd\n"},
    {"a bare CR ending a line", "a,b\rc\n"},
    {"a CR ending the text", "a,b\nc,d\r"},
    {"CR CR LF", "a\r\r\nb\n"},
    {"a CR after CR LF", "a\r\n\rb\n"},
    {"blank lines", "\n\na\n\r\n\nb\n\n"},
    {"empty fields only", ",,,\n,\r\nx,,\n,\n"},
    {"blanks are kept", " a , b \n \n"},
    {"a byte-order mark",
     "\xEF\xBB\xBF"
     "a,b\nc\n"},
    {"a byte-order mark, then a blank line", "\xEF\xBB\xBF\r\na\n"},
    {"the last line without LF", "a,b\nc,d"},
    {"a quoted field late in a line", "a,b,c,\"d,e\"\nf,g\n"},
    {"a quote late in an unquoted field", "a,b,c\"d\ne\n"},
    {"text after a closing quote", "a,\"b\"c\nd\n"},
    {"an LF inside quotes, then plain lines", "\"a\nb\",c\nd,e\n\nf\n"},
    {"CR LF inside quotes", "\"a\r\nb\"\r\nc\r\n"},
    {"a bare CR inside quotes", "\"a\rb\",c\nd\n"},
    {"a quote left open", "a\n\"b\nc\n"},
    {"a NUL byte and bytes past ASCII", std::string("a\0b,c\n", 6) + "caf\xC3\xA9,x\n"},
    {"the empty text", ""},
    {"an LF alone", "\n"},
    {"CR LF alone", "\r\n"},
    {"1024 fields", Fields(1024) + "\nz\n"},
    {"1025 fields", Fields(1025) + "\nz\n"},
    {"1025 empty fields", std::string(1024, ',') + "\nz\n"},
    {"1025 fields, then a quoted field", Fields(1025) + ",\"y\"\n"},
    {"1025 fields, then a stray quote", Fields(1025) + ",y\"z\n"},
    {"a field of 64 KiB", std::string(64 * 1024, 'A') + "\nz\n"},
    {"a field just over 64 KiB", "a\n" + std::string(64 * 1024 + 1, 'A') + "\nz\n"},
    {"a row just over 1 MiB", Fields(17, std::string(64000, 'A')) + "\nz\n"},
};

class RecordSplitTest : public ::testing::TestWithParam<SplitCase> {};

// Pieces of 1 to 7 bytes put a block's end inside every line and line end;
// 65,536 gives whole blocks, as a file does.
TEST_P(RecordSplitTest, ReadsWhatTheParserAloneReads) {
  for (std::size_t piece : {1, 2, 3, 5, 7, 64, 4096, 65536})
    EXPECT_EQ(SplitDifference(GetParam().text, piece), "");
}

INSTANTIATE_TEST_SUITE_P(Card, RecordSplitTest, ::testing::ValuesIn(kCases), [](const auto& info) {
  std::string name = info.param.name;
  for (char& c : name) {
    if (!std::isalnum(static_cast<unsigned char>(c))) c = '_';
  }
  return name;
});

// The cards the program ships with, and the fuzzer's own seeds.
TEST(RecordSplit, ReadsTheShippedCardsAsTheParserAloneDoes) {
  std::size_t cards = 0;
  for (const char* folder : {KORVANT_EXAMPLES_DIR, KORVANT_CARD_SEEDS_DIR}) {
    for (const auto& entry : std::filesystem::directory_iterator(folder)) {
      if (entry.path().extension() != ".csv") continue;
      std::ifstream in(entry.path(), std::ios::binary);
      const std::string text{std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
      ++cards;
      for (std::size_t piece : {7, 65536})
        EXPECT_EQ(SplitDifference(text, piece), "") << entry.path();
    }
  }
  EXPECT_GE(cards, 2u);
}

}  // namespace
}  // namespace korvant::fuzz
