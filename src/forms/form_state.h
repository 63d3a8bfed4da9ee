#pragma once
// The form engine's shared state, with the start values the program sets up.

#include <string>

#include "forms/messages.h"

namespace korvant::forms {

// The segment of a colour and of a monochrome text screen; the editor's
// cursor shapes follow the kind of screen.
inline constexpr int kColorVideoSeg = 0xB800;
inline constexpr int kMonoVideoSeg = 0xB000;

// What the engine waits for while it reads a key; kIdle while it reads none
// (and whenever the application, not the engine, reads a key).
enum class FormMode {
  kIdle,
  kEditing,        // the field editor's next key
  kAbortQuestion,  // the answer to the question after Esc on a failing form
  kPressAnyKey,    // the one key that ends a form without fields
};

struct FormState {
  // The form being run and its shape.
  int FormNo = 0;
  int FieldCount = 0;
  std::string ScreenName;
  int ScreenBorderColor = 0;
  int ScreenBackColor = 0;
  // The driver.
  FormMode Mode = FormMode::kIdle;
  int CurField = 1;
  std::string LastKey;
  int ShownForm = 0;
  bool ClearOnShow = true;
  bool FormDone = false;
  bool FieldValid = false;
  bool MessageShown = false;
  int BeepTicks = 1;
  std::string BlankLine = std::string(kMessageLastCol, ' ');
  // The field editor.
  bool InsertMode = false;
  int CursorPos = 1;
  int CursorCol = 1;
  std::string CurKey;
  int LeavePos = 1;
  int VideoSeg = kColorVideoSeg;
};

}  // namespace korvant::forms
