#pragma once
// How the fuzzer's bytes become keys. Every byte sequence is a valid key
// script, so the fuzzer never wastes an input on a parse failure:
//
//   0x00 s     the extended key with scan code s (code 0, then s), known or not
//   0x01-0x7F  the one-character key with that code: printable characters,
//              control characters (Enter 0x0D, Esc 0x1B, Tab 0x09,
//              Backspace 0x08) and DEL
//   0x80-0xFE  the named key NamedKeys()[(b - 0x80) % 31]
//   0xFF c     the one-character key with code c (NUL and codes above 127)
//
// A 0x00 or 0xFF with nothing after it is dropped. Plain text such as
// "12/25/88" or "y\r" therefore types itself.

#include <cstddef>
#include <cstdint>
#include <span>
#include <string>
#include <string_view>
#include <vector>

namespace korvant::fuzz {

inline constexpr std::uint8_t kExtendedPrefix = 0x00;
inline constexpr std::uint8_t kFirstNamed = 0x80;
inline constexpr std::uint8_t kRawChar = 0xFF;

// The 31 key names of the program's key table, in the order the bytes
// 0x80 onwards select them.
std::span<const std::string_view> NamedKeys();

// The byte that selects a named key ("PgDn" gives 0x8A).
std::uint8_t NamedKeyByte(std::string_view name);

// Decodes a whole input into key texts.
std::vector<std::string> KeysFromBytes(std::span<const std::uint8_t> bytes);

}  // namespace korvant::fuzz
