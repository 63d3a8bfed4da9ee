#include "console/terminal/frame_renderer.h"

#include <utility>

namespace korvant::console {
namespace {

// Rewriting a few unchanged cells is often shorter than a cursor move.
constexpr int kLongestGapToRewrite = 8;
// Backspacing over more cells than this is never shorter than one sequence.
constexpr int kLongestBackspaceRun = 4;

// n one-cell steps to the left, or nothing when that would be too long.
std::string Backspaces(const std::string& step, int n) {
  if (step.empty() || n > kLongestBackspaceRun) return {};
  std::string out;
  for (int k = 0; k < n; ++k) out += step;
  return out;
}

}  // namespace

CursorStyle StyleForScanLines(int start, int stop) {
  return stop - start >= 2 ? CursorStyle::kBlock : CursorStyle::kUnderline;
}

std::string Utf8Glyph(char32_t ch) {
  if (ch == 0) return " ";
  if (ch < 0x20 || (ch >= 0x7f && ch < 0xa0) || ch > 0x10ffff) return "?";
  std::string out;
  AppendUtf8(out, ch);
  return out;
}

FrameRenderer::FrameRenderer(TermSequences seq, GlyphFn glyph)
    : seq_(std::move(seq)), glyph_(std::move(glyph)), depth_(DepthForColors(seq_.colors)) {}

void FrameRenderer::Invalidate() {
  repaint_ = true;
}

std::string FrameRenderer::Render(const Screen& screen) {
  std::string out;
  if (repaint_) StartRepaint(out);
  HideCursorIfNeeded(screen.GetCursor(), out);
  for (int row = 0; row < kRows; ++row) DrawRow(screen, row, out);
  repaint_ = false;
  ApplyCursor(screen.GetCursor(), out);
  return out;
}

void FrameRenderer::StartRepaint(std::string& out) {
  // Clearing with colours set would fill the screen with them on some terminals.
  out += seq_.attrsOff;
  out += seq_.clear;
  attr_ = TermAttr{};
  at_ = Position{0, 0};
  cursorShown_.reset();
  style_.reset();
}

void FrameRenderer::DrawRow(const Screen& screen, int row, std::string& out) {
  for (int col = 0; col < kCols; ++col) {
    const Cell& cell = screen.At(row + 1, col + 1);
    if (repaint_ || cell != shown_[row][col]) DrawCell(row, col, cell, out);
  }
}

void FrameRenderer::DrawCell(int row, int col, const Cell& cell, std::string& out) {
  shown_[row][col] = cell;
  if (seq_.lastCellScrolls && row == kRows - 1 && col == kCols - 1) return;
  Reach(row, col, out);
  SetAttr(AttrOf(cell), out);
  out += glyph_(cell.ch);
  // After the last column the terminal's cursor position depends on its margins.
  at_ = col + 1 < kCols ? std::optional<Position>(Position{row, col + 1}) : std::nullopt;
}

void FrameRenderer::Reach(int row, int col, std::string& out) {
  if (at_ == Position{row, col}) return;
  std::string move = seq_.moveTo(row, col);
  for (auto shorter : {RewriteGap(row, col), RowMove(row, col)}) {
    if (shorter && shorter->size() < move.size()) move = std::move(*shorter);
  }
  out += move;
  at_ = Position{row, col};
}

// The unchanged cells between the terminal's cursor and (row, col), written
// again, when they need no change of attributes.
std::optional<std::string> FrameRenderer::RewriteGap(int row, int col) const {
  if (!at_ || !attr_ || at_->row != row || at_->col > col) return std::nullopt;
  if (col - at_->col > kLongestGapToRewrite) return std::nullopt;
  std::string text;
  for (int c = at_->col; c < col; ++c) {
    const Cell& cell = shown_[row][c];
    if (AttrOf(cell) != *attr_) return std::nullopt;
    text += glyph_(cell.ch);
  }
  return text;
}

// The shortest move along the row the terminal's cursor is on, if any.
std::optional<std::string> FrameRenderer::RowMove(int row, int col) const {
  if (!at_ || at_->row != row || at_->col == col) return std::nullopt;
  const int distance = col - at_->col;
  std::optional<std::string> best;
  auto consider = [&best](std::string move) {
    if (!move.empty() && (!best || move.size() < best->size())) best = std::move(move);
  };
  if (distance < 0) consider(Backspaces(seq_.cursorLeft1, -distance));
  if (distance < 0 && seq_.cursorLeft) consider(seq_.cursorLeft(-distance));
  if (distance > 0 && seq_.cursorRight) consider(seq_.cursorRight(distance));
  if (seq_.column) consider(seq_.column(col));
  return best;
}

void FrameRenderer::SetAttr(const TermAttr& want, std::string& out) {
  if (attr_ == want) return;
  TermAttr have = attr_.value_or(TermAttr{});
  const bool dropsSomething = !attr_ || (have.bold && !want.bold) ||
                              (have.reverse && !want.reverse) ||
                              (have.underline && !want.underline) ||
                              (have.fg >= 0 && want.fg < 0) || (have.bg >= 0 && want.bg < 0);
  if (dropsSomething) {
    out += seq_.attrsOff;
    have = TermAttr{};
  }
  if (want.bold && !have.bold) out += seq_.bold;
  if (want.reverse && !have.reverse) out += seq_.reverse;
  if (want.underline && !have.underline) out += seq_.underline;
  if (want.fg >= 0 && want.fg != have.fg) out += seq_.foreground(want.fg);
  if (want.bg >= 0 && want.bg != have.bg) out += seq_.background(want.bg);
  attr_ = want;
}

void FrameRenderer::HideCursorIfNeeded(const Cursor& cursor, std::string& out) {
  // Hidden before the cells are drawn, so that it does not run across them.
  if (cursor.visible || cursorShown_ == false) return;
  out += seq_.hideCursor;
  cursorShown_ = false;
}

void FrameRenderer::ApplyCursor(const Cursor& cursor, std::string& out) {
  if (!cursor.visible) return;
  Reach(cursor.row - 1, cursor.col - 1, out);
  if (cursorShown_ != true) {
    out += seq_.showCursor;
    cursorShown_ = true;
    if (seq_.showCursorResetsStyle) style_.reset();
  }
  if (!seq_.cursorStyle) return;
  const CursorStyle style = StyleForScanLines(cursor.shapeStart, cursor.shapeStop);
  if (style_ == style) return;
  out += seq_.cursorStyle(style);
  style_ = style;
}

TermAttr FrameRenderer::AttrOf(const Cell& cell) const {
  return ResolveAttr(cell.fg, cell.bg, depth_);
}

}  // namespace korvant::console
