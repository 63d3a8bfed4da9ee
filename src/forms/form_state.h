#pragma once
// The form engine's shared state, with the start values the program sets up.

#include <string>

namespace korvant::forms {

inline constexpr int kColorVideoSeg = 0xB800;
inline constexpr int kMonoVideoSeg = 0xB000;

struct FormState {
  // The form being run and its shape.
  int FormNo = 0;
  int FieldCount = 0;
  std::string ScreenName;
  int ScreenBorderColor = 0;
  int ScreenBackColor = 0;
  int FormCount = 3;
  // The driver.
  int CurField = 1;
  std::string LastKey;
  int ShownForm = 0;
  bool ClearOnShow = true;
  bool FormDone = false;
  bool FieldValid = false;
  bool MessageShown = false;
  int BeepTicks = 1;
  std::string BlankLine = std::string(79, ' ');
  // The field editor.
  bool InsertMode = false;
  int CursorPos = 1;
  int CursorCol = 1;
  std::string CurKey;
  int LeavePos = 1;
  bool HoldAtEnd = false;
  int StartPos = 1;
  int VideoSeg = kColorVideoSeg;
};

}  // namespace korvant::forms
