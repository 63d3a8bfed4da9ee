#pragma once
// The permissions a new file does not get: the process's umask, read once.

#include <sys/types.h>

namespace korvant::commands {

// Read from /proc/self/status the first time (the first call is at start-up,
// so the fallback of setting the mask and back cannot race a thread).
mode_t CreationMask();

}  // namespace korvant::commands
