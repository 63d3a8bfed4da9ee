/*
 * Prints closing lines on standard output; a keeper must finish its last save before it is asked
 * for its lines.
 */
#include "app/closing_lines.h"

#include <cstdio>

namespace korvant::app {

void SayLines(const std::vector<std::string>& lines) {
  for (const std::string& line : lines) std::printf("%s\n", line.c_str());
  std::fflush(stdout);
}

bool SayWhatBecameOfTheRace(store::StoreKeeper* keeper) {
  if (keeper == nullptr) return false;
  keeper->Finish();
  SayLines(keeper->ClosingLines());
  return keeper->Failed();
}

}  // namespace korvant::app
