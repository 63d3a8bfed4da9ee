#pragma once
// The study as text to read at a glance, within 80 columns: the figures, and
// the impact values and the weights drawn as horizontal bars.

#include <string>

#include "study/study_report.h"

namespace korvant::study {

enum class BarGlyphs { kBlocks, kAscii };  // block characters need a UTF-8 locale

std::string StudyText(const StudyReport& report, BarGlyphs glyphs);

// A bar of `value` cells (cut to `width`), in eighths of a cell with block
// characters, rounded to whole '#' in ASCII; negative values are drawn with
// light shade or '-'.
std::string Bar(double value, int width, BarGlyphs glyphs);

}  // namespace korvant::study
