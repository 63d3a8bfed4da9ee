#include "key_bytes.h"

#include <gtest/gtest.h>

#include <set>

#include "console/keys.h"

namespace korvant::fuzz {
namespace {

std::vector<std::string> Keys(std::initializer_list<std::uint8_t> bytes) {
  const std::vector<std::uint8_t> v(bytes);
  return KeysFromBytes(v);
}

std::string Named(std::string_view name) {
  return *console::KeyByName(name);
}

TEST(KeyBytes, EachByteClassGivesItsKey) {
  const struct {
    std::initializer_list<std::uint8_t> bytes;
    std::vector<std::string> keys;
  } cases[] = {
      {{'y', '\r'}, {"y", "\r"}},  // printable and Enter type themselves
      {{0x1B, 0x08, 0x09, 0x7F}, {"\x1b", "\b", "\t", "\x7f"}},  // control characters
      {{0x00, 81}, {Named("PgDn")}},                             // a known extended key
      {{0x00, 30}, {console::ExtendedKey(30)}},                  // an unknown one (Alt-A)
      {{0x00, 0x00}, {console::ExtendedKey(0)}},
      {{0x80}, {Named("Esc")}},                  // the first named key
      {{0x9E}, {Named("F10")}},                  // the 31st
      {{0x9F}, {Named("Esc")}},                  // and round again
      {{0xFE}, {Named("Backspace")}},            // 126 % 31 = 2
      {{0xFF, 0x00}, {std::string(1, '\0')}},    // the lone code-0 character
      {{0xFF, 0xE9}, {std::string(1, '\xE9')}},  // a character above 127
      {{'a', 0x00}, {"a"}},                      // a prefix at the end is dropped
      {{'a', 0xFF}, {"a"}},
      {{}, {}},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Keys(c.bytes), c.keys) << "first byte " << (c.bytes.size() ? *c.bytes.begin() : -1);
  }
}

TEST(KeyBytes, TheNamedKeysAreTheWholeKeyTable) {
  std::set<std::string> texts;
  for (std::string_view name : NamedKeys()) {
    ASSERT_TRUE(console::KeyByName(name)) << name;
    texts.insert(*console::KeyByName(name));
    EXPECT_EQ(Keys({NamedKeyByte(name)}), std::vector<std::string>{Named(name)}) << name;
  }
  EXPECT_EQ(texts.size(), 31u);
  EXPECT_EQ(NamedKeyByte("PgDn"), 0x8A);
  EXPECT_THROW(NamedKeyByte("Alt-X"), std::invalid_argument);
}

}  // namespace
}  // namespace korvant::fuzz
