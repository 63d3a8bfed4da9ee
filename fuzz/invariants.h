#pragma once
// What must hold whenever the whole program waits for a key, whatever was
// typed before. Which checks apply depends on what the program is waiting
// for, which the form engine's mode tells.

#include <stdexcept>
#include <string>
#include <string_view>
#include <vector>

#include "forms/field_def.h"
#include "program/program_fixture.h"

namespace korvant::fuzz {

// What the program waits for when it reads a key.
enum class Wait {
  kPressAnyKey,    // the logo or the results screen before the questions
  kEditing,        // the race form's field editor
  kAbortQuestion,  // "Validation error: Esc to abort, ..." after Esc
  kAnswer,         // a typed answer to one of the two yes/no questions
};

std::string_view WaitName(Wait wait);

// The engine's mode; a key read while the engine is idle is an answer, which
// the results screen reads itself.
Wait WaitOf(const forms::FormState& state);

struct InvariantBroken : std::runtime_error {
  using std::runtime_error::runtime_error;
};

class InvariantChecker {
 public:
  explicit InvariantChecker(race::fixtures::HeadlessProgram& program);

  // Throws InvariantBroken naming the first rule that does not hold.
  void Check();

 private:
  void CheckMessageLine(Wait wait) const;
  void CheckRaceForm(Wait wait);
  void CheckEditedField() const;
  void CheckCursorInField() const;
  void CheckFieldsShowRecord(int exceptField);
  void CheckAnswerLine() const;

  race::fixtures::HeadlessProgram& p_;
  std::vector<forms::FieldDef> raceFields_;  // from 1; [0] unused
  // Per field, the screen text and record value last found to agree: the same
  // pair agrees again, so only changed fields are formatted and compared.
  struct Agreed {
    std::string shown, colors, value;
    friend bool operator==(const Agreed&, const Agreed&) = default;
  };
  std::vector<Agreed> agreed_;
};

}  // namespace korvant::fuzz
