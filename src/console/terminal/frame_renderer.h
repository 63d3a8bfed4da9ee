#pragma once
// Turns the screen model into the bytes that bring a terminal up to date:
// only the cells that changed since the last frame, then the cursor's
// position, visibility and shape. It writes nothing itself.

#include <array>
#include <functional>
#include <optional>
#include <string>

#include "console/screen.h"
#include "console/terminal/term_sequences.h"
#include "console/terminal/text_colors.h"

namespace korvant::console {

// Insert mode's tall cursor against overwrite mode's underline, from the scan
// lines the program sets (3-7 or 7-12 against 6-7 or 11-12).
CursorStyle StyleForScanLines(int start, int stop);

// The bytes that show one character cell. Control characters would act on the
// terminal instead of showing, so they become visible stand-ins.
std::string Utf8Glyph(char32_t ch);

class FrameRenderer {
 public:
  using GlyphFn = std::function<std::string(char32_t)>;

  explicit FrameRenderer(TermSequences seq, GlyphFn glyph = Utf8Glyph);

  std::string Render(const Screen& screen);
  // The terminal's contents are unknown (start, resize, redraw request): the
  // next frame clears it and paints every cell.
  void Invalidate();
  bool Invalidated() const { return repaint_; }
  const TermSequences& Sequences() const { return seq_; }

 private:
  struct Position {
    int row;
    int col;
    friend bool operator==(const Position&, const Position&) = default;
  };

  void StartRepaint(std::string& out);
  void DrawRow(const Screen& screen, int row, std::string& out);
  void DrawCell(int row, int col, const Cell& cell, std::string& out);
  void Reach(int row, int col, std::string& out);
  std::optional<std::string> RewriteGap(int row, int col) const;
  std::optional<std::string> RowMove(int row, int col) const;
  void SetAttr(const TermAttr& want, std::string& out);
  void HideCursorIfNeeded(const Cursor& cursor, std::string& out);
  void ApplyCursor(const Cursor& cursor, std::string& out);
  TermAttr AttrOf(const Cell& cell) const;

  TermSequences seq_;
  GlyphFn glyph_;
  ColorDepth depth_;
  std::array<std::array<Cell, kCols>, kRows> shown_{};
  bool repaint_ = true;
  std::optional<TermAttr> attr_;  // the terminal's current attributes
  std::optional<Position> at_;    // where the terminal's cursor is
  std::optional<bool> cursorShown_;
  std::optional<CursorStyle> style_;
};

}  // namespace korvant::console
