#pragma once
// The C heap's own figures, and giving its free pages back to the system.
#include <cstddef>

namespace engine {

struct HeapFigures {
  size_t inUseBytes = 0;  // allocated and not freed; 0 where unknown
  size_t freeBytes = 0;   // free inside the heap, not given back to the system
  int trims = 0;          // ReturnFreeHeap calls so far, and their time
  double trimMilliseconds = 0;
};
HeapFigures MeasureHeap();

// Gives the free pages inside the C heap back to the system: glibc keeps
// freed blocks between live ones, and the freed pixels of big pictures leave
// such holes. Costs about a millisecond: call it after dropping much.
void ReturnFreeHeap();

}  // namespace engine
