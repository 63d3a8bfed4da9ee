/*
 * Cuts a stream of terminal output into pieces and builds two views on them: the plain text, and
 * an escaped dump. SplitSequences does the cutting and loses nothing, so its pieces joined give
 * back the input. The two views differ only in what they do with a piece: VisibleText drops
 * control pieces, DumpSequences spells them out.
 */
#include "escape_text.h"

#include <cstdio>

namespace korvant::bench {
namespace {

constexpr char kEsc = '\x1b';

// Takes an unsigned char so that bytes from 0x80 up, as in UTF-8, count as text; as a negative
// char they would pass for controls.
bool IsControl(unsigned char ch) {
  return ch < 0x20 || ch == 0x7f;
}

// The length of the control sequence at `at` (bytes[at] is ESC).
size_t SequenceLength(std::string_view bytes, size_t at) {
  size_t end = at + 1;
  if (end >= bytes.size()) return 1;
  const char kind = bytes[end++];
  // The search starts behind '[', which itself lies in the range of final bytes. ESC [ 1 ; 5 H
  // ends at H and has length 6.
  if (kind == '[') {  // CSI: parameters, then one final byte
    while (end < bytes.size() && (bytes[end] < 0x40 || bytes[end] > 0x7e)) ++end;
    // In a sequence cut off by the end of the input, end is already the size, and the minimum
    // keeps the length inside the bytes.
    return std::min(end + 1, bytes.size()) - at;
  }
  if (kind == ']' || kind == 'P') {  // OSC or DCS: up to BEL or ESC backslash
    while (end < bytes.size() && bytes[end] != '\a' && bytes[end] != kEsc) ++end;
    // BEL is one byte but ESC backslash is two: stepping over the ESC lets the + 1 below take in
    // the backslash.
    if (end < bytes.size() && bytes[end] == kEsc) ++end;
    return std::min(end + 1, bytes.size()) - at;
  }
  if (kind == '(' || kind == ')' || kind == '#') ++end;  // charset and line-size choices
  return std::min(end, bytes.size()) - at;
}

std::string Escaped(std::string_view piece) {
  std::string out;
  for (unsigned char ch : piece) {
    if (ch == kEsc) {
      out += "\\e";
    } else if (ch == '\r') {
      out += "\\r";
    } else if (ch == '\n') {
      out += "\\n";
    } else if (ch == '\a') {
      out += "\\a";
    } else if (IsControl(ch)) {
      // The longest text is four characters, such as \x7f, plus the terminating zero.
      char code[8];
      std::snprintf(code, sizeof code, "\\x%02x", ch);
      out += code;
    } else {
      out += static_cast<char>(ch);
    }
  }
  return out;
}

}  // namespace

std::vector<std::string> SplitSequences(std::string_view bytes) {
  std::vector<std::string> pieces;
  size_t at = 0;
  while (at < bytes.size()) {
    // A piece has at least one byte, so the loop advances and no piece is empty; VisibleText
    // relies on that when it calls front().
    size_t length = 1;
    if (bytes[at] == kEsc) {
      length = SequenceLength(bytes, at);
    } else if (!IsControl(static_cast<unsigned char>(bytes[at]))) {
      while (at + length < bytes.size() && bytes[at + length] != kEsc &&
             !IsControl(static_cast<unsigned char>(bytes[at + length]))) {
        ++length;
      }
    }
    pieces.emplace_back(bytes.substr(at, length));
    at += length;
  }
  return pieces;
}

std::string VisibleText(std::string_view bytes) {
  std::string text;
  for (const std::string& piece : SplitSequences(bytes)) {
    // ESC is below 0x20 as well, so this one test drops both sequences and single control
    // characters.
    if (!IsControl(static_cast<unsigned char>(piece.front()))) text += piece;
  }
  return text;
}

std::string DumpSequences(std::string_view bytes) {
  std::string out;
  for (const std::string& piece : SplitSequences(bytes)) {
    if (!out.empty()) out += ' ';
    out += Escaped(piece);
  }
  return out;
}

}  // namespace korvant::bench
