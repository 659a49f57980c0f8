#include "engine/heap.h"

#include <chrono>
#include <cstddef>

#if defined(__GLIBC__)
#include <malloc.h>
#endif
#if defined(__has_feature)
#if __has_feature(address_sanitizer)
#define NONOGRAM_ASAN 1
#endif
#endif
#if defined(__SANITIZE_ADDRESS__)
#define NONOGRAM_ASAN 1
#endif
#if defined(NONOGRAM_ASAN)
// The sanitizer runtime's allocator figures (GCC ships no header for them).
extern "C" size_t __sanitizer_get_current_allocated_bytes();
extern "C" size_t __sanitizer_get_free_bytes();
extern "C" void __sanitizer_print_memory_profile(size_t top_percent, size_t max_number_of_contexts);
#endif

namespace engine {

namespace {
// Main thread only, as the renderer that trims.
int trims = 0;
double trimMilliseconds = 0;
}  // namespace

HeapFigures MeasureHeap() {
  HeapFigures f;
  f.trims = trims;
  f.trimMilliseconds = trimMilliseconds;
#if defined(NONOGRAM_ASAN)
  // The sanitizer's allocator: live blocks only, not its quarantine of freed ones.
  f.inUseBytes = __sanitizer_get_current_allocated_bytes();
  f.freeBytes = __sanitizer_get_free_bytes();
#elif defined(__GLIBC__) && (__GLIBC__ > 2 || (__GLIBC__ == 2 && __GLIBC_MINOR__ >= 33))
  const struct mallinfo2 heap = mallinfo2();
  f.inUseBytes = heap.uordblks + heap.hblkhd;
  f.freeBytes = heap.fordblks;
#endif
  return f;
}

bool PrintLiveHeapProfile() {
#if defined(NONOGRAM_ASAN)
  __sanitizer_print_memory_profile(100, 80);
  return true;
#else
  return false;
#endif
}

void ReturnFreeHeap() {
#if defined(__GLIBC__) && !defined(NONOGRAM_ASAN)
  const auto begin = std::chrono::steady_clock::now();
  malloc_trim(0);
  trimMilliseconds += std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - begin).count();
  ++trims;
#endif
}

void KeepBigBlocksApart() {
#if defined(__GLIBC__) && !defined(NONOGRAM_ASAN)
  mallopt(M_MMAP_THRESHOLD, 256 * 1024);
#endif
}

}  // namespace engine
