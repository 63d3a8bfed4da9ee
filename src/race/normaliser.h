#pragma once
// Sharing values out over their total: the ranking shares each factor out
// over the field and the weights over their sum, and the study does the same
// in its own precision. Number is the type every total and share is stored
// as; each operation itself is done in double and rounded once, where its
// result is stored, so that single precision gives the ranking's exact bits.

namespace korvant::race {

// value(0) + ... + value(count - 1), added in that order, the running total
// stored after every addition.
template <class Number, class Value>
Number TotalOf(int count, const Value& value) {
  Number total = 0;
  for (int k = 0; k < count; ++k)
    total = static_cast<Number>(static_cast<double>(total) + static_cast<double>(value(k)));
  return total;
}

// The value's share of the total; 0 when the total is 0, which cannot be
// shared out.
template <class Number>
Number ShareOf(Number value, Number total) {
  if (total == 0) return Number{0};
  return static_cast<Number>(static_cast<double>(value) / static_cast<double>(total));
}

// Replaces each of at(0) to at(count - 1), a Number& each, by its share of
// their total.
template <class Number, class At>
void ShareOut(int count, const At& at) {
  const Number total = TotalOf<Number>(count, at);
  for (int k = 0; k < count; ++k) at(k) = ShareOf<Number>(at(k), total);
}

}  // namespace korvant::race
