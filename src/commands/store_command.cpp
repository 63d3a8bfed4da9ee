#include "commands/store_command.h"

#include "store/race_store.h"

namespace korvant::commands {

std::string ChosenStorePath(const std::optional<std::string>& storeOption) {
  return storeOption ? *storeOption : store::DefaultStorePath();
}

}  // namespace korvant::commands
