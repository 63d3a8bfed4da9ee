/*
 * Turns a fuzzer input into key texts, one or two bytes to a key, and gives the reverse lookup
 * from a key name to its byte. kNames fixes which byte selects which name, and NamedTexts holds
 * the matching texts under the same indexes, so decoding a named key is a plain array access.
 */
#include "key_bytes.h"

#include <array>
#include <stdexcept>

#include "console/keys.h"

namespace korvant::fuzz {
namespace {

// Order matters as much as count: the index is the byte's offset from 0x80, so Esc is 0x80 and
// F10, at index 30, is 0x9E. Moving a name changes what existing inputs type.
constexpr auto kNames = std::to_array<std::string_view>(
    {"Esc",       "Tab",       "Backspace",  "Enter",     "Home",      "End", "Del",  "Ins",
     "Shift-Tab", "PgUp",      "PgDn",       "Left",      "Right",     "Up",  "Down", "Ctrl-Home",
     "Ctrl-End",  "Ctrl-Left", "Ctrl-Right", "Ctrl-PgUp", "Ctrl-PgDn", "F1",  "F2",   "F3",
     "F4",        "F5",        "F6",         "F7",        "F8",        "F9",  "F10"});
// The seeds and kept findings select keys by this count (key_bytes.h).
static_assert(kNames.size() == 31);

// The key texts of kNames, looked up once in the program's key table.
const std::array<std::string, kNames.size()>& NamedTexts() {
  static const auto texts = [] {
    std::array<std::string, kNames.size()> out;
    for (size_t i = 0; i < kNames.size(); ++i) {
      const auto key = console::KeyByName(kNames[i]);
      // A name the key table lacks stops the first decoding of a named key, instead of typing
      // something else unnoticed.
      if (!key) throw std::logic_error("no key named " + std::string(kNames[i]));
      out[i] = *key;
    }
    return out;
  }();
  return texts;
}

}  // namespace

std::span<const std::string_view> NamedKeys() {
  return kNames;
}

// Gives the lowest of the bytes that select the name; later ones reach it too through the wrap in
// KeysFromBytes.
std::uint8_t NamedKeyByte(std::string_view name) {
  for (size_t i = 0; i < kNames.size(); ++i) {
    if (kNames[i] == name) return static_cast<std::uint8_t>(kFirstNamed + i);
  }
  throw std::invalid_argument("no key named " + std::string(name));
}

std::vector<std::string> KeysFromBytes(std::span<const std::uint8_t> bytes) {
  std::vector<std::string> keys;
  for (size_t i = 0; i < bytes.size(); ++i) {
    const std::uint8_t b = bytes[i];
    const bool takesNext = b == kExtendedPrefix || b == kRawChar;
    if (takesNext && i + 1 == bytes.size()) break;  // a prefix with nothing after it
    // kRawChar is also above kFirstNamed, so both prefixes must be tested before the named range.
    if (b == kExtendedPrefix) {
      keys.push_back(console::ExtendedKey(bytes[++i]));
    } else if (b == kRawChar) {
      keys.emplace_back(1, static_cast<char>(bytes[++i]));
    } else if (b >= kFirstNamed) {
      // The remainder wraps past the last name: 0x9F is offset 31, which gives index 0, Esc again.
      keys.push_back(NamedTexts()[(b - kFirstNamed) % kNames.size()]);
    } else {
      keys.emplace_back(1, static_cast<char>(b));
    }
  }
  return keys;
}

}  // namespace korvant::fuzz
