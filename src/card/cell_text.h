#pragma once
// A cell's bytes as text: whether they are text at all, and how a message
// quotes them.

#include <string>
#include <string_view>

namespace korvant::card {

inline bool IsPrintableAscii(char c) {
  return c >= 32 && c <= 126;
}

// Bytes 1 to 127 only: text that needs no closer look.
bool IsPlainAscii(std::string_view bytes);

// Empty when the bytes are UTF-8 without NUL bytes; the problem otherwise.
std::string CheckText(std::string_view cell);

// A name (of a file, say) as messages and every output format show it: UTF-8
// characters as they are, except control characters and bytes that are not
// UTF-8, which are written as \xNN, so that no name can move a terminal's
// cursor, forge a line or make a JSON text that is not UTF-8.
std::string ShownName(std::string_view name);

// A cell as a message shows it: quoted, cut after 20 characters, bytes
// outside codes 32 to 126 written as \xNN.
std::string ShownCell(std::string_view cell);

}  // namespace korvant::card
