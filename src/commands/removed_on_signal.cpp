/*
 * Removes files from inside a signal handler by way of a null-terminated list of plain C paths,
 * published through one atomic pointer. The guard copies the paths, publishes the list and only
 * then installs the handler; its destructor restores the earlier handlers first and clears the
 * pointer last. The pointer and the saved actions exist once per process, so this serves one guard
 * at a time.
 */
#include "commands/removed_on_signal.h"

#include <signal.h>
#include <unistd.h>

#include <array>
#include <atomic>
#include <cstring>

#include "system/held_signals.h"

namespace korvant::commands {
namespace {

using system::kEndingSignals;

std::atomic<const char* const*> removedPaths{nullptr};
std::array<struct sigaction, kEndingSignals.size()> earlier{};

// Only what is safe in a handler: unlink, then the signal once more with its
// default action.
void RemoveAndEnd(int signal) {
  // The exchange takes the list away as it reads it, so a second ending signal finds null and
  // skips the unlinking.
  if (const char* const* paths = removedPaths.exchange(nullptr)) {
    for (; *paths != nullptr; ++paths) ::unlink(*paths);
  }
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

RemovedOnSignal::RemovedOnSignal(const std::string& path)
    : RemovedOnSignal(std::vector<std::string>{path}) {}

RemovedOnSignal::RemovedOnSignal(const std::vector<std::string>& paths)
    : list_(std::make_unique<const char*[]>(paths.size() + 1)) {
  for (std::size_t k = 0; k < paths.size(); ++k) {
    paths_.push_back(std::make_unique<char[]>(paths[k].size() + 1));
    // The extra byte copies the terminating null, which unlink needs.
    std::memcpy(paths_.back().get(), paths[k].c_str(), paths[k].size() + 1);
    list_[k] = paths_.back().get();
  }
  list_[paths.size()] = nullptr;
  removedPaths.store(list_.get());
  struct sigaction action {};
  action.sa_handler = RemoveAndEnd;
  action.sa_mask = system::EndingSignalsAnd();
  for (std::size_t k = 0; k < kEndingSignals.size(); ++k) {
    ::sigaction(kEndingSignals[k], &action, &earlier[k]);
    // A signal the program was started to ignore (nohup) stays ignored.
    if (earlier[k].sa_handler == SIG_IGN) ::sigaction(kEndingSignals[k], &earlier[k], nullptr);
  }
}

RemovedOnSignal::~RemovedOnSignal() {
  for (std::size_t k = 0; k < kEndingSignals.size(); ++k) {
    ::sigaction(kEndingSignals[k], &earlier[k], nullptr);
  }
  removedPaths.store(nullptr);
}

}  // namespace korvant::commands
