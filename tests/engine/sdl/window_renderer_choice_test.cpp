// The window's renderer is chosen before the window exists: the GPU, unless
// its GL would only draw on the CPU, where SDL's software renderer is both
// lighter and quicker.
#include <gtest/gtest.h>

#include <string>

#include "engine/sdl/window_renderer_choice.h"

using namespace engine;

namespace {

// One row of the table: what is known about the machine and the renderer that must follow. The
// name is printed when the row fails.
struct Case {
  const char* name;
  WindowRendererFacts facts;
  WindowRenderer expected;
};

// The base of the rows: on these facts alone, true gives Gpu and false gives Software.
WindowRendererFacts X11(bool direct) {
  WindowRendererFacts f;
  f.videoDriver = "x11";
  f.serverDirectRendering = direct;
  return f;
}

// Takes the facts by value, so a row changes its own copy and can be written in one expression.
template <typename Change>
WindowRendererFacts With(WindowRendererFacts f, Change change) {
  change(f);
  return f;
}

TEST(WindowRendererChoice, FollowsTheRequestThenTheEnvironmentThenTheServer) {
  using enum WindowRenderer;
  // Most rows start from the base that would give the opposite answer, so only the changed fact
  // can explain the result. The exceptions are the "0", "false" and "zink" rows, where the value
  // must leave Gpu standing.
  const Case cases[] = {
      {"X11 with DRI", X11(true), Gpu},
      {"Xvfb: no DRI", X11(false), Software},
      {"Wayland is left to its GL", With(X11(false), [](auto& f) { f.videoDriver = "wayland"; }), Gpu},
      {"--renderer gpu beats the server", With(X11(false), [](auto& f) { f.request = RendererRequest::Gpu; }), Gpu},
      {"--renderer software beats the GPU",
       With(X11(true), [](auto& f) { f.request = RendererRequest::Software; }), Software},
      {"--renderer beats SDL_RENDER_DRIVER",
       With(X11(true),
            [](auto& f) {
              // The hint alone would lead to Gpu, as a later row shows, so the request has to be
              // looked at first.
              f.request = RendererRequest::Software;
              f.renderDriverHint = "opengl";
            }),
       Software},
      {"SDL_RENDER_DRIVER=software", With(X11(true), [](auto& f) { f.renderDriverHint = "Software"; }), Software},
      {"SDL_RENDER_DRIVER=opengl on Xvfb", With(X11(false), [](auto& f) { f.renderDriverHint = "opengl"; }), Gpu},
      {"LIBGL_ALWAYS_SOFTWARE=1", With(X11(true), [](auto& f) { f.libglAlwaysSoftware = "1"; }), Software},
      {"LIBGL_ALWAYS_SOFTWARE=0", With(X11(true), [](auto& f) { f.libglAlwaysSoftware = "0"; }), Gpu},
      {"LIBGL_ALWAYS_SOFTWARE=false", With(X11(true), [](auto& f) { f.libglAlwaysSoftware = "false"; }), Gpu},
      {"GALLIUM_DRIVER=llvmpipe", With(X11(true), [](auto& f) { f.galliumDriver = "llvmpipe"; }), Software},
      {"GALLIUM_DRIVER=softpipe on Wayland",
       With(X11(true),
            [](auto& f) {
              f.videoDriver = "wayland";
              // Wayland skips the question about the server, yet a software driver named here
              // still decides.
              f.galliumDriver = "softpipe";
            }),
       Software},
      {"GALLIUM_DRIVER=zink", With(X11(true), [](auto& f) { f.galliumDriver = "zink"; }), Gpu},
      {"a phone keeps its GPU",
       With(X11(false),
            [](auto& f) {
              // Both the missing DRI and the variable speak for Software, and the phone overrules
              // them.
              f.phone = true;
              f.libglAlwaysSoftware = "1";
            }),
       Gpu},
  };
  for (const Case& c : cases) {
    const WindowRendererChoice choice = ChooseWindowRenderer(c.facts);
    EXPECT_EQ(choice.renderer, c.expected) << c.name;
    // A reason is required for every outcome, the default ones included.
    EXPECT_FALSE(choice.reason.empty()) << c.name;
  }
}

TEST(WindowRendererChoice, ParsesTheOptionAndRefusesAnythingElse) {
  const std::pair<const char*, RendererRequest> good[] = {
      {"software", RendererRequest::Software}, {"GPU", RendererRequest::Gpu}, {"auto", RendererRequest::Automatic}};
  for (auto [text, expected] : good) {
    RendererRequest out = RendererRequest::Automatic;
    EXPECT_TRUE(ParseRendererRequest(text, out)) << text;
    EXPECT_EQ(out, expected) << text;
  }
  // The whole word has to match: neither a beginning such as "soft" nor a trailing space is
  // accepted.
  for (const char* bad : {"", "opengl", "soft", "gpu "}) {
    // Starts from Gpu, so that a refused text which reset the value to Automatic would be noticed.
    RendererRequest out = RendererRequest::Gpu;
    EXPECT_FALSE(ParseRendererRequest(bad, out)) << bad;
    EXPECT_EQ(out, RendererRequest::Gpu) << bad;
  }
}

}  // namespace
