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

// Under AddressSanitizer: prints the live blocks by where they were made,
// biggest first, to the error stream (a soak compares two such prints to
// find what grew). Elsewhere it does nothing and returns false.
bool PrintLiveHeapProfile();

// Gives the free pages inside the C heap back to the system: glibc keeps
// freed blocks between live ones, and the freed pixels of big pictures leave
// such holes. Costs about a millisecond: call it after dropping much.
void ReturnFreeHeap();

// Once at start: blocks of 256 KB and more (pictures) get pages of their own,
// given back whole when freed. Left to itself glibc raises that bound after
// each such free, and pictures then land amid small blocks whose pages cannot
// go back: a long session's memory grew with nothing live.
void KeepBigBlocksApart();

}  // namespace engine
