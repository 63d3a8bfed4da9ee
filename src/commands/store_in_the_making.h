#pragma once
// A store that is not there yet, made under a name of its own beside its
// place and put in place only once what it is made for has succeeded, so that
// a failed import leaves no store file behind. The store itself makes the
// file (and its folders), as it makes every store.

#include <optional>
#include <string>

#include "commands/removed_on_signal.h"

namespace korvant::commands {

class StoreInTheMaking {
 public:
  // Nothing when something (a file, a link) is at `place` already.
  static std::optional<std::string> NameBeside(const std::string& place);

  StoreInTheMaking(std::string place, std::string made);
  // Removes the store made unless it was put in place.
  ~StoreInTheMaking();
  StoreInTheMaking(const StoreInTheMaking&) = delete;
  StoreInTheMaking& operator=(const StoreInTheMaking&) = delete;

  const std::string& Made() const { return made_; }
  // Puts the store, closed, in its place, unless another program made one
  // there meanwhile, and flushes its folder; throws FileFailure (Placed()
  // tells whether the store is in place all the same).
  void PutInPlace();
  bool Placed() const { return placed_; }

 private:
  std::string place_;
  std::string made_;
  std::optional<RemovedOnSignal> removal_;
  bool placed_ = false;
};

}  // namespace korvant::commands
