#include "cli/store_choice.h"

#include <iostream>

#include "commands/store_command.h"
#include "store/race_store.h"

namespace korvant::cli {

std::optional<std::string> StoreForCommand(const Invocation& invocation, int& status) {
  if (invocation.global.noStore) {
    std::cerr << "korvant: " << invocation.command << " needs a store; --no-store keeps none\n";
    status = 2;
    return std::nullopt;
  }
  try {
    return commands::ChosenStorePath(invocation.global.store);
  } catch (const store::StoreError& failure) {
    std::cerr << "korvant: " << failure.what() << '\n';
    status = 1;
    return std::nullopt;
  }
}

}  // namespace korvant::cli
