#pragma once
// What the process holds, in the figures a soak needs to tell a leak from a
// cache filling up or a fragmented heap: resident memory, the C heap, and the
// engine's caches of pixels.
#include <cstddef>
#include <cstdint>
#include <string>

namespace engine {

struct MemoryFigures {
  size_t residentBytes = 0;    // VmRSS; 0 where /proc is missing
  size_t heapInUseBytes = 0;   // allocated and not freed (glibc, or the sanitizer's allocator)
  size_t heapFreeBytes = 0;    // free inside the heap, not given back to the system
  int heapTrims = 0;           // ReturnFreeHeap calls so far, and their time
  double heapTrimMilliseconds = 0;
  size_t assetTextures = 0;    // pictures in the asset cache
  size_t assetPixelBytes = 0;  // their pixels now in memory
  size_t textImages = 0;       // label pictures in the text cache
  size_t textPixelBytes = 0;
  uint64_t textRedrawn = 0;    // text pictures drawn again after giving their pixels back
  size_t openFonts = 0;        // faces open at a size, and about what they hold
  size_t openFontBytes = 0;
  size_t rendererTextures = 0;      // uploaded copies (the software renderer's are in memory)
  size_t rendererTextureBytes = 0;
  size_t prescaledBytes = 0;        // the software renderer's ready-made scaled copies
  size_t soundBuffers = 0;          // cached sounds the audio device holds, and their samples
  size_t soundBufferBytes = 0;
};

MemoryFigures MeasureMemory();
// One line, megabytes: "rss 260.1 MB, heap 120.3 (free 12.0), asset pictures 31 holding 42.1, ...".
std::string FormatMemory(const MemoryFigures& figures);

}  // namespace engine
