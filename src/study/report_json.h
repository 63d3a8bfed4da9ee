#pragma once
// The study as one JSON object (korvant study --format json).

#include <string>

#include "study/study_report.h"

namespace korvant::study {

std::string StudyJson(const StudyReport& report);

}  // namespace korvant::study
