/*
 * Picks GPU or software drawing from facts gathered beforehand, with a reason text for the log.
 * The checks run in order and the first match wins: explicit request, driver hint, phone,
 * environment variables, then the X server's answer.
 */
#include "engine/sdl/window_renderer_choice.h"

#include <algorithm>
#include <cctype>

namespace engine {

namespace {

std::string Lower(std::string text) {
  // Taken as unsigned char because tolower is undefined for negative values.
  std::transform(text.begin(), text.end(), text.begin(), [](unsigned char c) { return std::tolower(c); });
  return text;
}

// Mesa reads LIBGL_ALWAYS_SOFTWARE as a boolean: "1", "true", "yes"...
bool Truthy(const std::string& value) {
  const std::string v = Lower(value);
  return !v.empty() && v != "0" && v != "false" && v != "no" && v != "n" && v != "f";
}

}  // namespace

WindowRendererChoice ChooseWindowRenderer(const WindowRendererFacts& facts) {
  using enum WindowRenderer;
  if (facts.request == RendererRequest::Software) return {Software, "--renderer software"};
  if (facts.request == RendererRequest::Gpu) return {Gpu, "--renderer gpu"};
  // Any hint other than "software" means GPU: "Software" is matched in lower case, yet the reason
  // keeps its original spelling.
  if (const std::string hint = Lower(facts.renderDriverHint); !hint.empty())
    return {hint == "software" ? Software : Gpu, "SDL_RENDER_DRIVER=" + facts.renderDriverHint};
  if (facts.phone) return {Gpu, "a phone's GPU"};
  if (Truthy(facts.libglAlwaysSoftware)) return {Software, "LIBGL_ALWAYS_SOFTWARE: GL would draw on the CPU"};
  if (const std::string gallium = Lower(facts.galliumDriver);
      gallium == "llvmpipe" || gallium == "softpipe" || gallium == "swr")
    return {Software, "GALLIUM_DRIVER=" + facts.galliumDriver + ": GL would draw on the CPU"};
  // The server's answer counts only under x11; other video drivers fall through to the GPU.
  if (Lower(facts.videoDriver) == "x11" && !facts.serverDirectRendering)
    return {Software, "no direct rendering on the X server: GL would draw on the CPU"};
  return {Gpu, "GPU"};
}

// Ignores case, so "GPU" parses as Gpu; on unknown text it returns false and leaves out unchanged.
bool ParseRendererRequest(const std::string& text, RendererRequest& out) {
  const std::string t = Lower(text);
  if (t == "software") out = RendererRequest::Software;
  else if (t == "gpu") out = RendererRequest::Gpu;
  else if (t == "auto") out = RendererRequest::Automatic;
  else return false;
  return true;
}

}  // namespace engine
