/*
 * Loads the sequences of several terminal types by name and checks the cursor move, the clear
 * sequence and the absence of delay markers in whatever may be sent. The expected strings come
 * from the system's terminfo descriptions, so each type must be installed there.
 */
#include "console/terminal/terminfo_sequences.h"

#include <fcntl.h>
#include <gtest/gtest.h>
#include <unistd.h>

#include <string>
#include <vector>

namespace korvant::console {
namespace {

// Every sequence the renderer and the restore may send, with sample
// parameters.
std::vector<std::string> AllSequences(const TermSequences& seq) {
  // Rows and columns count from 0, so these two moves are the corners of a screen of 25 by 80.
  std::vector<std::string> all{seq.moveTo(0, 0), seq.moveTo(24, 79), seq.cursorLeft1,
                               seq.attrsOff,     seq.bold,           seq.reverse,
                               seq.underline,    seq.clear,          seq.hideCursor,
                               seq.showCursor,   seq.bellSequence,   seq.cursorStyleReset};
  // Terminals with fewer than eight colours are not asked for colour sequences.
  for (int c = 0; c < 8 && seq.colors >= 8; ++c) {
    all.push_back(seq.foreground(c));
    all.push_back(seq.background(c));
  }
  // These may be unset, so each is tested before it is called.
  if (seq.cursorLeft) all.push_back(seq.cursorLeft(3));
  if (seq.cursorRight) all.push_back(seq.cursorRight(3));
  if (seq.column) all.push_back(seq.column(5));
  if (seq.cursorStyle) all.push_back(seq.cursorStyle(CursorStyle::kBlock));
  return all;
}

struct TermCase {
  const char* term;
  const char* moveTo2x4;  // row 3, column 5 as the terminal wants it
  const char* clear;
};

class TerminalDescriptions : public ::testing::TestWithParam<TermCase> {};

// The descriptions of terminals that once needed time after some sequences
// carry delay markers ("$<5>"); written as text they garble the screen.
TEST_P(TerminalDescriptions, GiveSequencesWithoutDelayMarkers) {
  // The type is given by name, so the test needs no real terminal behind the descriptor.
  const int fd = open("/dev/null", O_WRONLY | O_CLOEXEC);
  ASSERT_GE(fd, 0);
  std::string error;
  const auto seq = LoadTermSequences(GetParam().term, fd, error);
  // Closed before the next assertion, which leaves the function when it fails.
  close(fd);
  ASSERT_TRUE(seq) << error;
  EXPECT_EQ(seq->moveTo(2, 4), GetParam().moveTo2x4);
  EXPECT_EQ(seq->clear, GetParam().clear);
  for (const std::string& s : AllSequences(*seq)) {
    // The message is built only on failure, when the string holds at least "$<", so substr(1)
    // stays in range. It keeps a leading ESC out of the test log.
    EXPECT_EQ(s.find("$<"), std::string::npos) << GetParam().term << ": " << s.substr(1);
  }
}

INSTANTIATE_TEST_SUITE_P(Types, TerminalDescriptions,
                         ::testing::Values(TermCase{"vt100", "\x1b[3;5H", "\x1b[H\x1b[J"},
                                           TermCase{"vt102", "\x1b[3;5H", "\x1b[H\x1b[J"},
                                           TermCase{"vt220", "\x1b[3;5H", "\x1b[H\x1b[J"},
                                           TermCase{"linux", "\x1b[3;5H", "\x1b[H\x1b[J"},
                                           TermCase{"xterm-256color", "\x1b[3;5H", "\x1b[H\x1b[2J"},
                                           TermCase{"screen", "\x1b[3;5H", "\x1b[H\x1b[J"}),
                         [](const auto& info) {
                           std::string name = info.param.term;
                           // Test names may hold only letters, digits and underscores:
                           // xterm-256color becomes xterm_256color.
                           for (char& c : name)
                             c = std::isalnum(static_cast<unsigned char>(c)) ? c : '_';
                           return name;
                         });

}  // namespace
}  // namespace korvant::console
