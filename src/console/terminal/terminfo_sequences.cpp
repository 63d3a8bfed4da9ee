#include "console/terminal/terminfo_sequences.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string_view>
#include <unordered_map>

// After the standard headers: curses defines macros with everyday names.
#include <curses.h>
#include <term.h>

namespace korvant::console {
namespace {

// A loaded terminal description. The sequences made from it keep it, since
// the padding routine reads its pad character and flow-control flag.
class Description {
 public:
  explicit Description(TERMINAL* term) : term_(term) {}
  ~Description() { del_curterm(term_); }
  Description(const Description&) = delete;
  Description& operator=(const Description&) = delete;

  // `text` as the terminal is to receive it: its delay markers ("$<5>")
  // become the pad characters they stand for at the line's speed, or
  // nothing where the terminal needs none.
  std::string Padded(const std::string& text) const;

 private:
  TERMINAL* term_;
};

using DescriptionPtr = std::shared_ptr<const Description>;

// Where the padding routine's characters go: it takes no argument for that.
std::string* paddedOutput = nullptr;

int AppendPadded(int c) {
  paddedOutput->push_back(static_cast<char>(c));
  return c;
}

std::string Description::Padded(const std::string& text) const {
  if (text.empty()) return text;
  TERMINAL* previous = set_curterm(term_);
  std::string out;
  paddedOutput = &out;
  tputs(text.c_str(), 1, AppendPadded);
  paddedOutput = nullptr;
  set_curterm(previous);
  return out;
}

// A string capability as the terminal is to receive it; empty when absent.
std::string Capability(const Description& description, const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return description.Padded(value);
}

// A capability with parameters, unpadded: padding comes after the parameters.
std::string Format(const char* name) {
  const char* value = tigetstr(name);
  if (value == nullptr || value == reinterpret_cast<const char*>(-1)) return {};
  return value;
}

// Each sequence is worked out once for its parameters: a frame asks for the
// same few colours and moves again and again.
std::function<std::string(int, int)> WithParams(const DescriptionPtr& description,
                                                const std::string& format) {
  auto made = std::make_shared<std::unordered_map<std::int64_t, std::string>>();
  return [description, format, made](int a, int b) {
    const std::int64_t key = (static_cast<std::int64_t>(a) << 32) ^ static_cast<std::uint32_t>(b);
    if (auto found = made->find(key); found != made->end()) return found->second;
    const char* out = tiparm(format.c_str(), a, b);
    std::string sequence = out != nullptr ? description->Padded(out) : std::string();
    made->emplace(key, sequence);
    return sequence;
  };
}

std::function<std::string(int)> WithParam(const DescriptionPtr& description,
                                          const std::string& format) {
  return [apply = WithParams(description, format)](int a) { return apply(a, 0); };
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
void AddCursorStyle(TermSequences& seq, const DescriptionPtr& description, std::string_view term) {
  if (std::string ss = Format("Ss"); !ss.empty()) {
    seq.cursorStyle = [style = WithParam(description, ss)](CursorStyle s) {
      return style(CursorStyleParam(s));
    };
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

void AddColors(TermSequences& seq, const DescriptionPtr& description) {
  const std::string setaf = Format("setaf");
  const std::string setab = Format("setab");
  const int colors = tigetnum("colors");
  if (setaf.empty() || setab.empty() || colors < 8) {
    seq.colors = 0;
    return;
  }
  seq.colors = colors;
  seq.foreground = WithParam(description, setaf);
  seq.background = WithParam(description, setab);
}

// The row moves the description has; a missing one stays empty.
void AddRowMoves(TermSequences& seq, const DescriptionPtr& description) {
  seq.cursorLeft1 = Capability(*description, "cub1");
  if (std::string cub = Format("cub"); !cub.empty()) seq.cursorLeft = WithParam(description, cub);
  if (std::string cuf = Format("cuf"); !cuf.empty()) seq.cursorRight = WithParam(description, cuf);
  if (std::string hpa = Format("hpa"); !hpa.empty()) seq.column = WithParam(description, hpa);
}

TermSequences FromDescription(const DescriptionPtr& description, const std::string& cup,
                              std::string_view term) {
  const Description& d = *description;
  TermSequences seq;
  seq.moveTo = WithParams(description, cup);
  seq.attrsOff = Capability(d, "sgr0");
  seq.bold = Capability(d, "bold");
  seq.reverse = Capability(d, "rev");
  seq.underline = Capability(d, "smul");
  seq.clear = Capability(d, "clear");
  seq.hideCursor = Capability(d, "civis");
  seq.showCursor = Capability(d, "cnorm");
  if (std::string bel = Capability(d, "bel"); !bel.empty()) seq.bellSequence = bel;
  seq.lastCellScrolls = tigetflag("am") == 1 && tigetflag("xenl") != 1;
  AddRowMoves(seq, description);
  AddColors(seq, description);
  AddCursorStyle(seq, description, term);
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
  auto description = std::make_shared<const Description>(cur_term);
  const std::string cup = Format("cup");
  std::optional<TermSequences> seq;
  if (cup.empty() || Format("clear").empty()) {
    error = "the terminal type '" + term + "' cannot place the cursor";
  } else {
    seq = FromDescription(description, cup, term);
  }
  return seq;
}

}  // namespace korvant::console
