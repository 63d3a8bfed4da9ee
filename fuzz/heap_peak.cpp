#include "heap_peak.h"

#include <sanitizer/allocator_interface.h>

#include <algorithm>

namespace korvant::fuzz {
namespace {

// The fuzz targets run one input at a time on one thread.
std::size_t held = 0;  // bytes held now, by everything
std::size_t base = 0;  // what is not the measured code's: held at Start, and the harness's
std::size_t peak = 0;  // the most held beyond base while measuring
std::size_t pausedAt = 0;
bool measuring = false;

void OnMalloc(const volatile void*, std::size_t size) {
  held += size;
  if (measuring && held > base) peak = std::max(peak, held - base);
}

void OnFree(const volatile void* pointer) {
  const std::size_t size = __sanitizer_get_allocated_size(const_cast<const void*>(pointer));
  held = size > held ? 0 : held - size;
}

}  // namespace

void HeapPeak::Install() {
  __sanitizer_install_malloc_and_free_hooks(OnMalloc, OnFree);
}

void HeapPeak::Start() {
  base = held;
  peak = 0;
  measuring = true;
}

void HeapPeak::Pause() {
  measuring = false;
  pausedAt = held;
}

void HeapPeak::Resume() {
  // The harness frees only what base counts, so base stays at most held.
  base = base + held - pausedAt;
  measuring = true;
}

std::size_t HeapPeak::Stop() {
  measuring = false;
  return peak;
}

}  // namespace korvant::fuzz
