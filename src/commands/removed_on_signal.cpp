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

std::atomic<const char*> removedPath{nullptr};
std::array<struct sigaction, kEndingSignals.size()> earlier{};

// Only what is safe in a handler: unlink, then the signal once more with its
// default action.
void RemoveAndEnd(int signal) {
  if (const char* path = removedPath.exchange(nullptr)) ::unlink(path);
  ::signal(signal, SIG_DFL);
  ::raise(signal);
}

}  // namespace

RemovedOnSignal::RemovedOnSignal(const std::string& path)
    : path_(std::make_unique<char[]>(path.size() + 1)) {
  std::memcpy(path_.get(), path.c_str(), path.size() + 1);
  removedPath.store(path_.get());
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
  removedPath.store(nullptr);
}

}  // namespace korvant::commands
