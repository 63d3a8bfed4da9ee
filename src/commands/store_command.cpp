/*
 * Words the message for an absent race; only the exact name "last" gets its own sentence.
 */
#include "commands/store_command.h"

namespace korvant::commands {

std::string UnknownRace(std::string_view name) {
  if (name == "last") return "no saved race, so no last one";
  return "no saved race " + std::string(name);
}

}  // namespace korvant::commands
