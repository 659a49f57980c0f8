/*
 * Gathers memory figures from the operating system, the C heap and the engine's caches into one
 * flat struct, then turns that struct into a single log line. The sources are read one after
 * another, so the figures are close in time but not one atomic snapshot. Measuring and formatting
 * are separate, so callers can compare the raw numbers of two moments without parsing text.
 */
#include "engine/memory_report.h"

#include <cstdio>
#include <fstream>

#include "engine/frame_loop.h"
#include "engine/heap.h"
#include "engine/resources.h"
#include "engine/sdl_renderer.h"
#include "engine/text/font_library.h"
#include "engine/text/text_renderer.h"

namespace engine {

namespace {

// Scans the status file for its VmRSS line. The number there is in kB, after some blanks that
// stoull skips, and parsing stops at the unit: "VmRSS: 2048 kB" gives 2048 * 1024 = 2097152 bytes.
// If the file cannot be opened, the first getline fails and the result is 0.
size_t ResidentBytes() {
  std::ifstream status("/proc/self/status");
  std::string line;
  while (std::getline(status, line))
    if (line.rfind("VmRSS:", 0) == 0) return static_cast<size_t>(std::stoull(line.substr(6))) * 1024;
  return 0;
}

std::string Megabytes(size_t bytes) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f", static_cast<double>(bytes) / (1024.0 * 1024.0));
  return text;
}

std::string Milliseconds(double ms) {
  char text[32];
  std::snprintf(text, sizeof text, "%.1f ms", ms);
  return text;
}

}  // namespace

MemoryFigures MeasureMemory() {
  MemoryFigures f;
  f.residentBytes = ResidentBytes();
  const HeapFigures heap = MeasureHeap();
  f.heapInUseBytes = heap.inUseBytes;
  f.heapFreeBytes = heap.freeBytes;
  f.heapTrims = heap.trims;
  f.heapTrimMilliseconds = heap.trimMilliseconds;
  const Resources::CacheFigures assets = Resources::TextureCacheFigures();
  f.assetTextures = assets.textures;
  f.assetPixelBytes = assets.pixelBytes;
  const TextRenderer::Stats& text = TextRenderer::Shared().GetStats();
  f.textImages = text.cachedImages;
  f.textPixelBytes = text.cachedPixelBytes;
  f.textRedrawn = text.redrawn;
  f.openFonts = TextRenderer::Shared().Fonts().OpenCount();
  f.openFontBytes = TextRenderer::Shared().Fonts().OpenBytes();
  const Resources::SoundFigures sounds = Resources::SoundCacheFigures();
  f.soundBuffers = sounds.buffers;
  f.soundBufferBytes = sounds.bufferBytes;
  // The renderer figures keep their zeros when no platform is set or its renderer is not an
  // SdlRenderer, so a zero there can mean "not measured" as well as "nothing held".
  if (Platform* platform = FrameLoop::GetPlatform())
    if (auto* sdl = dynamic_cast<SdlRenderer*>(&platform->GetRenderer())) {
      const SdlRenderer::CacheFigures held = sdl->HeldFigures();
      f.rendererTextures = held.textures;
      f.rendererTextureBytes = held.textureBytes;
      f.prescaledBytes = held.prescaledBytes;
    }
  return f;
}

// Sizes go through Megabytes while counts are printed as they are, so the two numbers after a
// cache's name are first how many, then how much.
std::string FormatMemory(const MemoryFigures& f) {
  return "rss " + Megabytes(f.residentBytes) + " MB, heap " + Megabytes(f.heapInUseBytes) + " (free " +
         Megabytes(f.heapFreeBytes) + ", " + std::to_string(f.heapTrims) + " trims in " +
         Milliseconds(f.heapTrimMilliseconds) + "), asset pictures " + std::to_string(f.assetTextures) +
         " holding " + Megabytes(f.assetPixelBytes) + ", text pictures " + std::to_string(f.textImages) + " " +
         Megabytes(f.textPixelBytes) + " (" + std::to_string(f.textRedrawn) + " drawn again), fonts " + std::to_string(f.openFonts) + " " +
         Megabytes(f.openFontBytes) + ", renderer copies " + std::to_string(f.rendererTextures) + " " +
         Megabytes(f.rendererTextureBytes) + " + scaled " + Megabytes(f.prescaledBytes) + ", sound buffers " +
         std::to_string(f.soundBuffers) + " " + Megabytes(f.soundBufferBytes);
}

}  // namespace engine
