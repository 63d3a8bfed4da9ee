#pragma once
// Reading what a program sent to its terminal: the text it shows, without the
// control sequences, and a readable dump of every byte.

#include <string>
#include <string_view>
#include <vector>

namespace korvant::bench {

// The bytes split into control sequences (each starting with ESC), control
// characters (one each) and runs of text.
std::vector<std::string> SplitSequences(std::string_view bytes);

// Only the runs of text, joined: what a reader could find on the screen.
std::string VisibleText(std::string_view bytes);

// The bytes with ESC as \e and other control characters escaped, one
// sequence after another, separated by blanks.
std::string DumpSequences(std::string_view bytes);

}  // namespace korvant::bench
