/*
 * Holds the escape sequences that key decoding matches against and turns decoded keys into the
 * text the program reads. KeyText chooses by key id: a character becomes one byte, an Alt letter
 * becomes an extended key built from its scan code, and a redraw request has no text. The
 * remaining ids go to TextOfKey. The tables are constants, so no call depends on an earlier one.
 */
#include "console/terminal/key_tables.h"

#include <array>

#include "console/keys.h"

namespace korvant::console {
namespace {

// No sequence here is the start of another, so the decoder can accept a full match without waiting
// for a longer one. A new row must keep that true, or the shorter sequence would hide the longer.
constexpr auto kEscapeSequences = std::to_array<KeySequence>({
    {"\x1b[A", KeyId::kUp},           {"\x1b[B", KeyId::kDown},
    {"\x1b[C", KeyId::kRight},        {"\x1b[D", KeyId::kLeft},
    {"\x1bOA", KeyId::kUp},           {"\x1bOB", KeyId::kDown},
    {"\x1bOC", KeyId::kRight},        {"\x1bOD", KeyId::kLeft},
    {"\x1b[H", KeyId::kHome},         {"\x1bOH", KeyId::kHome},
    {"\x1b[1~", KeyId::kHome},        {"\x1b[7~", KeyId::kHome},
    {"\x1b[F", KeyId::kEnd},          {"\x1bOF", KeyId::kEnd},
    {"\x1b[4~", KeyId::kEnd},         {"\x1b[8~", KeyId::kEnd},
    {"\x1b[2~", KeyId::kIns},         {"\x1b[3~", KeyId::kDel},
    {"\x1b[5~", KeyId::kPgUp},        {"\x1b[6~", KeyId::kPgDn},
    {"\x1b[Z", KeyId::kShiftTab},     {"\x1b[1;5H", KeyId::kCtrlHome},
    {"\x1b[1;5F", KeyId::kCtrlEnd},   {"\x1b[1;5D", KeyId::kCtrlLeft},
    {"\x1b[1;5C", KeyId::kCtrlRight}, {"\x1b[5;5~", KeyId::kCtrlPgUp},
    {"\x1b[6;5~", KeyId::kCtrlPgDn},  {"\x1b[7^", KeyId::kCtrlHome},  // rxvt
    {"\x1b[8^", KeyId::kCtrlEnd},     {"\x1bOd", KeyId::kCtrlLeft},
    {"\x1bOc", KeyId::kCtrlRight},    {"\x1b[5^", KeyId::kCtrlPgUp},
    {"\x1b[6^", KeyId::kCtrlPgDn},    {"\x1bOP", KeyId::kF1},
    {"\x1bOQ", KeyId::kF2},           {"\x1bOR", KeyId::kF3},
    {"\x1bOS", KeyId::kF4},           {"\x1b[11~", KeyId::kF1},
    {"\x1b[12~", KeyId::kF2},         {"\x1b[13~", KeyId::kF3},
    {"\x1b[14~", KeyId::kF4},         {"\x1b[15~", KeyId::kF5},
    {"\x1b[17~", KeyId::kF6},         {"\x1b[18~", KeyId::kF7},
    {"\x1b[19~", KeyId::kF8},         {"\x1b[20~", KeyId::kF9},
    {"\x1b[21~", KeyId::kF10},        {"\x1b[23~", KeyId::kF11},
    {"\x1b[24~", KeyId::kF12},        {"\x1b[[A", KeyId::kF1},  // Linux console
    {"\x1b[[B", KeyId::kF2},          {"\x1b[[C", KeyId::kF3},
    {"\x1b[[D", KeyId::kF4},          {"\x1b[[E", KeyId::kF5},
});

// Alt scan codes follow the keyboard's letter rows.
constexpr std::string_view kTopRow = "qwertyuiop";  // 16-25
constexpr std::string_view kHomeRow = "asdfghjkl";  // 30-38
constexpr std::string_view kBottomRow = "zxcvbnm";  // 44-50

// Codes run on without gaps within a row, so the letter's index is added to the row's first code:
// 'd' is at index 2 of the home row, giving 30 + 2 = 32. The result 0 can mean "not in this row"
// because the rows start above it.
int ScanInRow(std::string_view row, int first, char letter) {
  const auto at = row.find(letter);
  return at == std::string_view::npos ? 0 : first + static_cast<int>(at);
}

std::optional<std::string> CharText(char32_t ch) {
  // The program's characters are single bytes; beyond Latin-1 it has none.
  // A lone byte 0 would read as the start of an extended key.
  if (ch == 0 || ch > 0xff) return std::nullopt;
  return std::string(1, static_cast<char>(ch));
}

}  // namespace

std::span<const KeySequence> EscapeSequences() {
  return kEscapeSequences;
}

int AltScanCode(char32_t letter) {
  if (letter >= 'A' && letter <= 'Z') letter += 'a' - 'A';
  // Must come before the narrowing cast: U+0171 cut to one byte would be 0x71, 'q', and pass for a
  // letter.
  if (letter < 'a' || letter > 'z') return 0;
  const char c = static_cast<char>(letter);
  if (int s = ScanInRow(kTopRow, 16, c)) return s;
  if (int s = ScanInRow(kHomeRow, 30, c)) return s;
  return ScanInRow(kBottomRow, 44, c);
}

std::optional<std::string> KeyText(const DecodedKey& key) {
  switch (key.id) {
    case KeyId::kChar:
      return CharText(key.ch);
    case KeyId::kAlt:
      // Scan code 0 counts as false, so Alt with a character other than a letter yields no text.
      if (int scan = AltScanCode(key.ch)) return ExtendedKey(scan);
      return std::nullopt;
    case KeyId::kRedraw:
      return std::nullopt;
    default:
      return TextOfKey(key.id);
  }
}

}  // namespace korvant::console
