#include "console/terminal/terminfo_sequences.h"

#include <string_view>

// After the standard headers: curses defines macros with everyday names.
#include <curses.h>
#include <term.h>

namespace korvant::console {
namespace {

std::string Capability(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

std::string WithParams(const std::string& format, int a, int b = 0) {
  const char* out = tiparm(format.c_str(), a, b);
  return out != nullptr ? std::string(out) : std::string();
}

bool StartsWithAny(std::string_view term, std::initializer_list<std::string_view> prefixes) {
  for (auto prefix : prefixes) {
    if (term.starts_with(prefix)) return true;
  }
  return false;
}

int CursorStyleParam(CursorStyle style) {
  return style == CursorStyle::kBlock ? 1 : 3;
}

// The cursor-shape sequence: the description's own (Ss), DECSCUSR on the
// xterm-like terminals and tmux that lack Ss in their description, and the
// Linux console's own sequence.
void AddCursorStyle(TermSequences& seq, std::string_view term) {
  if (std::string ss = Capability("Ss"); !ss.empty()) {
    seq.cursorStyle = [ss](CursorStyle s) { return WithParams(ss, CursorStyleParam(s)); };
    seq.cursorStyleReset = "\x1b[0 q";
  } else if (StartsWithAny(term, {"xterm", "screen", "tmux", "rxvt"})) {
    seq.cursorStyle = DecCursorStyle;
    seq.cursorStyleReset = "\x1b[0 q";
  } else if (term.starts_with("linux")) {
    seq.cursorStyle = [](CursorStyle s) {
      return std::string(s == CursorStyle::kBlock ? "\x1b[?6c" : "\x1b[?2c");
    };
    seq.cursorStyleReset = "\x1b[?0c";
    seq.showCursorResetsStyle = true;  // its cnorm carries the default shape
  }
}

void AddColors(TermSequences& seq) {
  const std::string setaf = Capability("setaf");
  const std::string setab = Capability("setab");
  const int colors = tigetnum("colors");
  if (setaf.empty() || setab.empty() || colors < 8) {
    seq.colors = 0;
    return;
  }
  seq.colors = colors;
  seq.foreground = [setaf](int c) { return WithParams(setaf, c); };
  seq.background = [setab](int c) { return WithParams(setab, c); };
}

// The row moves the description has; a missing one stays empty.
void AddRowMoves(TermSequences& seq) {
  seq.cursorLeft1 = Capability("cub1");
  if (std::string cub = Capability("cub"); !cub.empty()) {
    seq.cursorLeft = [cub](int n) { return WithParams(cub, n); };
  }
  if (std::string cuf = Capability("cuf"); !cuf.empty()) {
    seq.cursorRight = [cuf](int n) { return WithParams(cuf, n); };
  }
  if (std::string hpa = Capability("hpa"); !hpa.empty()) {
    seq.column = [hpa](int col) { return WithParams(hpa, col); };
  }
}

TermSequences FromDescription(const std::string& cup, std::string_view term) {
  TermSequences seq;
  seq.moveTo = [cup](int row, int col) { return WithParams(cup, row, col); };
  seq.attrsOff = Capability("sgr0");
  seq.bold = Capability("bold");
  seq.reverse = Capability("rev");
  seq.underline = Capability("smul");
  seq.clear = Capability("clear");
  seq.hideCursor = Capability("civis");
  seq.showCursor = Capability("cnorm");
  if (std::string bel = Capability("bel"); !bel.empty()) seq.bellSequence = bel;
  seq.lastCellScrolls = tigetflag("am") == 1 && tigetflag("xenl") != 1;
  AddRowMoves(seq);
  AddColors(seq);
  AddCursorStyle(seq, term);
  return seq;
}

}  // namespace

std::optional<TermSequences> LoadTermSequences(const std::string& term, int fd,
                                               std::string& error) {
  int status = 0;
  if (term.empty() || setupterm(term.c_str(), fd, &status) != OK) {
    TermSequences ansi = AnsiSequences(8);
    ansi.lastCellScrolls = true;  // unknown margins: never write the last cell
    return ansi;
  }
  const std::string cup = Capability("cup");
  std::optional<TermSequences> seq;
  if (cup.empty() || Capability("clear").empty()) {
    error = "the terminal type '" + term + "' cannot place the cursor";
  } else {
    seq = FromDescription(cup, term);
  }
  del_curterm(cur_term);
  return seq;
}

}  // namespace korvant::console
