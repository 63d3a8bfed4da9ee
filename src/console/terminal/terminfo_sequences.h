#pragma once
// The control sequences of the terminal named by TERM, from its terminal
// description. This file's .cpp is the only one that includes curses.

#include <optional>
#include <string>

#include "console/terminal/term_sequences.h"

namespace korvant::console {

// The sequences for terminal type `term` writing to `fd`. An unknown type gets
// the built-in ANSI set with eight colours (most terminals today understand
// it); a known type that cannot place the cursor gives nullopt and a reason.
std::optional<TermSequences> LoadTermSequences(const std::string& term, int fd, std::string& error);

}  // namespace korvant::console
