#pragma once
// Save times as the store keeps them: UTC, "YYYY-MM-DD HH:MM:SS", so that
// text order is time order.

#include <chrono>
#include <string>

namespace korvant::store {

std::string FormatSaveTime(std::chrono::system_clock::time_point when);

}  // namespace korvant::store
