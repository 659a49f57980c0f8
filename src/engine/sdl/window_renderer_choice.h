#pragma once
// Which renderer the window gets, decided before the window is made (an
// OpenGL window already loads the GL driver, and SDL would make the window
// again to change its kind). Plain values in, so the rule is testable.
#include <string>

namespace engine {

enum class WindowRenderer { Gpu, Software };

// What the player or the environment asked for: --renderer, else automatic.
enum class RendererRequest { Automatic, Gpu, Software };

struct WindowRendererFacts {
  RendererRequest request = RendererRequest::Automatic;
  std::string renderDriverHint;    // SDL_RENDER_DRIVER, as SDL reads it
  bool phone = false;              // Android or iOS: always a real GPU
  std::string videoDriver;         // SDL's current one ("x11", "wayland", ...)
  // X11: whether the server offers direct rendering (DRI3 or DRI2) or a
  // vendor's own GL (NVIDIA). Without either, Mesa's GL draws on the CPU.
  bool serverDirectRendering = true;
  std::string libglAlwaysSoftware;  // LIBGL_ALWAYS_SOFTWARE
  std::string galliumDriver;        // GALLIUM_DRIVER
};

struct WindowRendererChoice {
  WindowRenderer renderer = WindowRenderer::Gpu;
  std::string reason;  // for the log
};

// A GL that is a software rasterizer (llvmpipe, softpipe) costs tens of MB
// of libraries and context buffers and is slower than SDL's own software
// renderer with the game's partial redraw, so that one is taken instead.
WindowRendererChoice ChooseWindowRenderer(const WindowRendererFacts& facts);

// "software", "gpu" or "auto" (any case); false for anything else.
bool ParseRendererRequest(const std::string& text, RendererRequest& out);

}  // namespace engine
