/*
 * Picks the target of a movement key by scanning all fields once. Each public function supplies a
 * filter for the fields lying in its direction and a rule for which of two is better, and Choose
 * keeps the best so far. Nothing is stored between calls, so the result depends on the geometry
 * and the arguments alone.
 */
#include "forms/navigation.h"

#include <algorithm>

namespace korvant::forms {
namespace {

struct Span {
  int row, col, len;
  int Last() const { return col + len - 1; }
};

Span SpanOf(const FieldGeometry& g, int k) {
  const auto i = static_cast<size_t>(k);
  return Span{g.FieldRow[i], g.FieldCol[i], g.FieldLen[i]};
}

// One pass over the fields: the first that passes the filter, replaced only by
// a strictly better one.
template <typename Filter, typename Better>
std::optional<int> Choose(const FieldGeometry& g, int fieldCount, Filter passes, Better better) {
  std::optional<int> best;
  // The smaller bound keeps the index inside the geometry arrays when fieldCount is larger than
  // they hold.
  for (int k = 1; k <= std::min(fieldCount, kMaxFields); ++k) {
    const Span s = SpanOf(g, k);
    if (s.row == kNoStop || !passes(s)) continue;
    if (!best || better(s, SpanOf(g, *best))) best = k;
  }
  return best;
}

// The nearest row wins; within it, fields on the same side of column x compare by closeness of
// their start. On opposite sides the left one wins only if it reaches x: with x = 20, a field over
// columns 5 to 12 loses to one starting at 30, but over 5 to 25 it wins.
bool BetterBelow(const Span& k, const Span& b, int x) {
  if (k.row < b.row) return true;
  if (k.row != b.row) return false;
  if (k.col >= x && b.col >= x) return k.col < b.col;
  if (k.col <= x && b.col <= x) return k.col > b.col;
  if (k.col < b.col && k.Last() >= x) return true;
  return b.Last() < x;
}

// As below, except that a left field short of x also wins when the right one starts beyond e, the
// current field's last column. With x = 20 and e = 24, a field over 5 to 12 beats one starting at
// 30 but loses to one starting at 22.
bool BetterAbove(const Span& k, const Span& b, int x, int e) {
  if (k.row > b.row) return true;
  if (k.row != b.row) return false;
  if (k.col <= x && b.col <= x) return k.col > b.col;
  if (k.col >= x && b.col >= x) return k.col < b.col;
  if (k.col < b.col) return k.col + k.len > x || e < b.col;
  return b.Last() < x && k.col < e;
}

}  // namespace

std::optional<int> NextFieldOf(const FieldGeometry& g, int fieldCount, int curField) {
  const Span c = SpanOf(g, std::clamp(curField, 0, kMaxFields));
  return Choose(
      g, fieldCount,
      [&](const Span& s) { return s.row > c.row || (s.row == c.row && s.col > c.col); },
      [](const Span& k, const Span& b) {
        return k.row < b.row || (k.row == b.row && k.col < b.col);
      });
}

std::optional<int> PrevFieldOf(const FieldGeometry& g, int fieldCount, int curField) {
  const Span c = SpanOf(g, std::clamp(curField, 0, kMaxFields));
  return Choose(
      g, fieldCount,
      [&](const Span& s) { return s.row < c.row || (s.row == c.row && s.col < c.col); },
      [](const Span& k, const Span& b) {
        return k.row > b.row || (k.row == b.row && k.col > b.col);
      });
}

std::optional<int> FieldBelowOf(const FieldGeometry& g, int fieldCount, int curField,
                                int leavePos) {
  const Span c = SpanOf(g, std::clamp(curField, 0, kMaxFields));
  // leavePos counts from 1, so a field at column 10 left at position 3 gives x = 12.
  const int x = c.col + leavePos - 1;
  return Choose(
      g, fieldCount, [&](const Span& s) { return s.row > c.row; },
      [&](const Span& k, const Span& b) { return BetterBelow(k, b, x); });
}

std::optional<int> FieldAboveOf(const FieldGeometry& g, int fieldCount, int curField,
                                int leavePos) {
  const Span c = SpanOf(g, std::clamp(curField, 0, kMaxFields));
  const int x = c.col + leavePos - 1;
  return Choose(
      g, fieldCount, [&](const Span& s) { return s.row < c.row; },
      [&](const Span& k, const Span& b) { return BetterAbove(k, b, x, c.Last()); });
}

}  // namespace korvant::forms
