// Redrawing only what changed: the damaged area of two command lists, and a
// partial frame over the kept last one giving the very pixels of a whole frame
// (the software renderer's kept surface, and the GL renderer's screen layer).
#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <SDL2/SDL.h>

#include "engine/headless/headless_platform.h"
#include "engine/sdl_renderer.h"
#include "engine/renderer.h"
#include "engine/ui/draw_list.h"

using namespace engine;

namespace {

struct Scene {
  TexturePtr cell = std::make_shared<Texture>(8, 8, Color::Clear());
  TexturePtr stripes = std::make_shared<Texture>(5, 3);
  Scene() {
    for (int y = 0; y < 8; ++y)
      for (int x = 0; x < 8; ++x)
        if ((x - 3.5f) * (x - 3.5f) + (y - 3.5f) * (y - 3.5f) < 14) cell->SetPixel(x, y, Color::White());
    for (int y = 0; y < 3; ++y)
      for (int x = 0; x < 5; ++x) stripes->SetPixel(x, y, Color::FromBytes(40 * x, 80 * y, 200, x == 2 ? 128 : 255));
    cell->Apply();
    stripes->Apply();
  }
  // A board of scaled, tinted, blended cells over a stretched background,
  // half of it under a clip; `marked` cells take another tint.
  DrawList Build(const std::vector<int>& marked, Rect extra = Rect()) const {
    DrawList list;
    list.AddTexture(stripes, Rect(0, 0, 5, 3), Rect(0, 0, 160, 120), Color::White());
    for (int j = 0; j < 6; ++j) {
      list.SetClip(j >= 3, Rect(13.3f, 0, 120, 200));
      for (int i = 0; i < 8; ++i) {
        const int n = j * 8 + i;
        const bool mark = std::find(marked.begin(), marked.end(), n) != marked.end();
        list.AddTexture(cell, Rect(0, 0, 8, 8), Rect(6.5f + i * 18.25f, 4.5f + j * 18.25f, 17.3f, 17.3f),
                        mark ? Color(0.9f, 0.2f, 0.1f, 0.8f) : Color(0.15f, 0.15f, 0.25f, 1));
      }
    }
    list.SetClip(false, Rect());
    if (extra.width > 0) list.AddFill(extra, Color(0, 0.5f, 0, 0.5f));
    list.AddTexture(stripes, Rect(1, 0, 3, 3), Rect(150, 110, -40, -25), Color(1, 1, 1, 0.7f));
    return list;
  }
};

std::vector<Color32> Frame(HeadlessPlatform& platform) { return platform.GetRenderer().ReadPixels()->Pixels32(); }

void DrawWhole(Renderer& r, const DrawList& list) {
  r.BeginFrame(Color::Hex(0x334455));
  list.Execute(r);
  r.EndFrame();
}

}  // namespace

TEST(DrawListDamageTest, CoversExactlyTheCommandsThatDiffer) {
  Scene scene;
  const DrawList base = scene.Build({});
  struct Case {
    std::string what;
    DrawList after;
    bool empty;
  };
  std::vector<Case> cases;
  cases.push_back({"the same list", scene.Build({}), true});
  cases.push_back({"one cell", scene.Build({9}), false});
  cases.push_back({"two cells", scene.Build({0, 47}), false});
  cases.push_back({"a command more", scene.Build({}, Rect(40, 40, 10, 10)), false});
  cases.push_back({"a command more, cells far apart", scene.Build({0, 47}, Rect(100, 2, 6, 6)), false});
  for (const Case& c : cases) {
    const Rect damage = c.after.DamageSince(base);
    EXPECT_EQ(damage.width <= 0 || damage.height <= 0, c.empty) << c.what;
    const std::vector<Rect> areas = c.after.DamageAreasSince(base, 4);
    EXPECT_LE(areas.size(), 4u) << c.what;
    for (size_t i = 0; i < areas.size(); ++i)
      for (size_t k = i + 1; k < areas.size(); ++k) {
        const Rect both = areas[i].Intersect(areas[k]);
        EXPECT_FALSE(both.width > 0 && both.height > 0) << c.what << ": areas overlap";
      }
    // Outside the areas both lists cover every pixel with the same commands.
    for (int y = 0; y < 120; y += 3)
      for (int x = 0; x < 160; x += 3) {
        const Rect pixel(static_cast<float>(x), static_cast<float>(y), 1, 1);
        if (std::any_of(areas.begin(), areas.end(), [&](const Rect& r) {
              return r.Intersect(pixel).width > 0 && r.Intersect(pixel).height > 0;
            }))
          continue;
        std::vector<DrawCommand> a, b;
        for (const DrawCommand& d : base.Commands())
          if (d.Bounds().Intersect(pixel).width > 0 && d.Bounds().Intersect(pixel).height > 0) a.push_back(d);
        for (const DrawCommand& d : c.after.Commands())
          if (d.Bounds().Intersect(pixel).width > 0 && d.Bounds().Intersect(pixel).height > 0) b.push_back(d);
        ASSERT_EQ(a, b) << c.what << " at " << x << "," << y;
      }
  }
  const Rect one = scene.Build({9}).DamageSince(base);
  EXPECT_LT(one.width * one.height, 30.f * 30.f) << "one cell damages about its own square";
  // Corners apart stay apart, an area each, not the box of the board.
  const std::vector<Rect> corners = scene.Build({0, 45}).DamageAreasSince(base, 4);
  ASSERT_EQ(corners.size(), 2u);
  for (const Rect& r : corners) EXPECT_LT(r.width * r.height, 30.f * 30.f);
  EXPECT_EQ(scene.Build({0, 45}).DamageAreasSince(base, 1).size(), 1u);
}

TEST(DrawListDamageTest, APictureChangedInATexelDamagesOnlyWhereThatTexelShows) {
  Scene scene;
  const DrawList base = scene.Build({});
  scene.stripes->SetPixel(4, 2, Color(1, 0, 0, 1));
  scene.stripes->Apply();
  const std::vector<Rect> areas = scene.Build({}).DamageAreasSince(base, 4);
  ASSERT_FALSE(areas.empty());
  float covered = 0;
  for (const Rect& r : areas) covered += r.width * r.height;
  // The background stretches a texel to 32 x 40 pixels: that and its smoothed
  // neighbours (and the small mirrored copy, whole), not all of 160 x 120.
  EXPECT_LT(covered, 160.f * 120.f / 3);
  // Written with the value it had: no change at all.
  const DrawList again = scene.Build({});
  scene.stripes->SetPixel(4, 2, Color(1, 0, 0, 1));
  scene.stripes->Apply();
  EXPECT_TRUE(scene.Build({}).DamageAreasSince(again, 4).empty());
  // Two changes since the list was made: not known where, so the whole picture.
  scene.stripes->SetPixel(0, 0, Color(0, 1, 0, 1));
  scene.stripes->Apply();
  scene.stripes->SetPixels(std::vector<Color>(15, Color(0, 0, 1, 1)));
  scene.stripes->Apply();
  EXPECT_GE(scene.Build({}).DamageSince(again).width, 160.f);
}

TEST(DrawListHiddenTest, CommandsUnderAnOpaquePictureAreSkippedWithTheSamePixels) {
  Scene scene;
  TexturePtr opaque = std::make_shared<Texture>(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) opaque->SetPixel(x, y, Color::FromBytes(30 * x, 200, 40 * y, 255));
  TexturePtr holed = std::make_shared<Texture>(*opaque);
  holed->SetPixel(2, 1, Color::FromBytes(9, 9, 9, 254));
  struct Case {
    const char* what;
    TexturePtr picture;
    Rect dst;
    bool clipped;
    Rect clip;
    float alpha;
    bool hides;
  };
  const Case cases[] = {
      {"an opaque picture, stretched", opaque, Rect(20.4f, 10.6f, 120, 90), false, Rect(), 1, true},
      {"mirrored", opaque, Rect(140.4f, 100.6f, -120, -90), false, Rect(), 1, true},
      {"clipped to a smaller part", opaque, Rect(0, 0, 160, 120), true, Rect(30, 20, 70, 60), 1, true},
      {"one texel not quite opaque", holed, Rect(20.4f, 10.6f, 120, 90), false, Rect(), 1, false},
      {"faded", opaque, Rect(20.4f, 10.6f, 120, 90), false, Rect(), 0.9f, false},
  };
  for (const Case& c : cases) {
    auto build = [&](float alpha) {
      DrawList list = scene.Build({3, 12});
      list.SetClip(c.clipped, c.clip);
      list.AddTexture(c.picture, Rect(0, 0, 4, 4), c.dst, Color(1, 1, 1, alpha));
      list.SetClip(false, Rect());
      list.AddTexture(scene.cell, Rect(0, 0, 8, 8), Rect(60, 40, 30, 30), Color(0.2f, 0.3f, 0.9f, 0.8f));
      return list;
    };
    const DrawList culled = build(c.alpha);
    // 0.999 draws the same words (it rounds to 255) but is no cover.
    const DrawList reference = build(c.alpha == 1 ? 0.999f : c.alpha);
    const std::vector<bool> hidden = culled.HiddenCommands();
    const auto count = std::count(hidden.begin(), hidden.end(), true);
    EXPECT_EQ(count > 0, c.hides) << c.what;
    EXPECT_FALSE(hidden.back()) << c.what << ": what is drawn over the cover still draws";
    const std::vector<bool> none = reference.HiddenCommands();
    EXPECT_EQ(std::count(none.begin(), none.end(), true), 0) << c.what;
    HeadlessPlatform a(160, 120), b(160, 120);
    DrawWhole(a.GetRenderer(), culled);
    DrawWhole(b.GetRenderer(), reference);
    ASSERT_EQ(Frame(a), Frame(b)) << c.what;
    // A partial frame across the cover's edge too.
    const Rect area(10, 5, 80, 50);
    for (HeadlessPlatform* p : {&a, &b}) {
      ASSERT_TRUE(p->GetRenderer().BeginPartialFrame(Color::Hex(0x334455), area));
      (p == &a ? culled : reference).Execute(p->GetRenderer(), area);
      p->GetRenderer().EndFrame();
    }
    ASSERT_EQ(Frame(a), Frame(b)) << c.what << ", partial";
  }
}

// Every change drawn two ways: a partial frame over the last frame, and a
// whole frame on a second screen; the pixels must be the same bytes.
TEST(PartialFrameTest, RedrawingOnlyTheDamageGivesTheWholeFramesPixels) {
  Scene scene;
  HeadlessPlatform partialScreen(160, 120), wholeScreen(160, 120);
  Renderer& partial = partialScreen.GetRenderer();
  Renderer& whole = wholeScreen.GetRenderer();
  struct Step {
    std::vector<int> marked;
    int texel = -1;  // a texel of the background picture written anew (x + 5 y)
  };
  const std::vector<Step> steps = {{{}},      {{9}},      {{9, 10}}, {{10}},    {{0, 47}},   {{47}},
                                   {{}},      {{20}},     {{20}},    {{}},      {{0, 47}, 4}, {{}, 14},
                                   {{}, 14},  {{3}, 0},   {{}}};
  DrawList last = scene.Build(steps[0].marked);
  DrawWhole(partial, last);
  int partialFrames = 0;
  for (size_t i = 1; i < steps.size(); ++i) {
    if (steps[i].texel >= 0) {
      scene.stripes->SetPixel(steps[i].texel % 5, steps[i].texel / 5, Color::FromBytes(static_cast<int>(i) * 17, 250, 9, 200));
      scene.stripes->Apply();
    }
    const DrawList next = scene.Build(steps[i].marked);
    // The areas apart, as the draw pass does.
    const std::vector<Rect> areas = next.DamageAreasSince(last, 4);
    if (!areas.empty() && partial.BeginPartialFrame(Color::Hex(0x334455), areas[0])) {
      for (size_t k = 0; k < areas.size(); ++k) {
        if (k > 0) partial.NextPartialArea(Color::Hex(0x334455), areas[k]);
        next.Execute(partial, areas[k]);
      }
      partial.EndFrame();
      ++partialFrames;
    }
    DrawWhole(whole, next);
    ASSERT_EQ(Frame(partialScreen), Frame(wholeScreen)) << "step " << i;
    last = next;
  }
  EXPECT_EQ(partialFrames, 12) << "every step that changed something (cell 47 is clipped away)";
}

TEST(PartialFrameTest, NeedsAKeptFrameOfTheSameSize) {
  HeadlessPlatform screen(40, 30);
  Renderer& r = screen.GetRenderer();
  EXPECT_FALSE(r.BeginPartialFrame(Color::Black(), Rect(0, 0, 10, 10))) << "nothing drawn yet";
  r.BeginFrame(Color::Black());
  r.EndFrame();
  EXPECT_FALSE(r.BeginPartialFrame(Color::Black(), Rect(50, 50, 10, 10))) << "outside the screen";
  ASSERT_TRUE(r.BeginPartialFrame(Color::White(), Rect(0, 0, 10, 10)));
  r.FillRect(Rect(0, 0, 40, 30), Color(1, 0, 0));  // clipped to the area
  r.EndFrame();
  const auto shot = r.ReadPixels();
  EXPECT_EQ(shot->GetPixel32(5, 5), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(shot->GetPixel32(20, 20), (Color32{0, 0, 0, 255})) << "outside the area: the kept frame";
  screen.Resize(50, 30);
  // A new size makes a new renderer: ask the platform again.
  EXPECT_FALSE(screen.GetRenderer().BeginPartialFrame(Color::Black(), Rect(0, 0, 10, 10)))
      << "a new size needs a whole frame";
}

// The GL renderer's screen layer: a partial frame over the layer gives the
// pixels a whole frame gives, and a new window size starts over whole.
// (Needs an OpenGL renderer: the offscreen driver's, or the display's.)
class ScreenLayerTest : public ::testing::Test {
 protected:
  void SetUp() override {
#if defined(__SANITIZE_ADDRESS__)
    GTEST_SKIP() << "the GL driver leaks by the leak checker's count";
#endif
    if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
    started_ = true;
    window_ = SDL_CreateWindow("layer", 0, 0, 160, 120, SDL_WINDOW_OPENGL | SDL_WINDOW_HIDDEN);
    if (!window_) GTEST_SKIP() << SDL_GetError();
    // By its index, whatever SDL_RENDER_DRIVER asks for.
    for (int i = 0; i < SDL_GetNumRenderDrivers() && !sdl_; ++i) {
      SDL_RendererInfo info{};
      if (SDL_GetRenderDriverInfo(i, &info) == 0 && SDL_strcmp(info.name, "opengl") == 0)
        sdl_ = SDL_CreateRenderer(window_, i, SDL_RENDERER_ACCELERATED);
    }
    if (!sdl_) GTEST_SKIP() << "no OpenGL renderer here";
    renderer_ = std::make_unique<SdlRenderer>(sdl_, false);
    renderer_->SetScreenLayer(true);
  }
  void TearDown() override {
    renderer_.reset();
    if (sdl_) SDL_DestroyRenderer(sdl_);
    if (window_) SDL_DestroyWindow(window_);
    if (started_) SDL_QuitSubSystem(SDL_INIT_VIDEO);
  }
  std::vector<Color32> Pixels() { return renderer_->ReadPixels()->Pixels32(); }
  bool started_ = false;
  SDL_Window* window_ = nullptr;
  SDL_Renderer* sdl_ = nullptr;
  std::unique_ptr<SdlRenderer> renderer_;
};

TEST_F(ScreenLayerTest, PartialFramesOverTheLayerGiveTheWholeFramesPixels) {
  Scene scene;
  const std::vector<std::vector<int>> steps = {{}, {9}, {9, 10}, {10}, {0, 47}, {47}, {}, {20}};
  DrawList last = scene.Build(steps[0]);
  DrawWhole(*renderer_, last);
  int partialFrames = 0;
  for (size_t i = 1; i < steps.size(); ++i) {
    const DrawList next = scene.Build(steps[i]);
    const Rect damage = next.DamageSince(last);
    last = next;
    if (damage.width <= 0) continue;  // a change hidden under the clip
    ASSERT_TRUE(renderer_->BeginPartialFrame(Color::Hex(0x334455), damage)) << "step " << i;
    next.Execute(*renderer_, damage);
    renderer_->EndFrame();
    ++partialFrames;
    const std::vector<Color32> partial = Pixels();
    DrawWhole(*renderer_, next);
    ASSERT_EQ(partial, Pixels()) << "step " << i;
  }
  EXPECT_EQ(partialFrames, 6);
}

TEST_F(ScreenLayerTest, ANewWindowSizeNeedsAWholeFrame) {
  Scene scene;
  DrawWhole(*renderer_, scene.Build({}));
  ASSERT_TRUE(renderer_->BeginPartialFrame(Color::Black(), Rect(0, 0, 10, 10)));
  renderer_->EndFrame();
  SDL_SetWindowSize(window_, 120, 160);
  SDL_PumpEvents();
  if (renderer_->OutputSize() == Vector2Int{160, 120}) GTEST_SKIP() << "the window kept its size";
  EXPECT_FALSE(renderer_->BeginPartialFrame(Color::Black(), Rect(0, 0, 10, 10)));
  DrawWhole(*renderer_, scene.Build({3}, Rect(100, 100, 15, 50)));
  const auto shot = renderer_->ReadPixels();
  ASSERT_TRUE(shot);
  EXPECT_EQ(shot->width(), 120);
  EXPECT_EQ(shot->height(), 160);
  EXPECT_TRUE(renderer_->BeginPartialFrame(Color::Black(), Rect(0, 0, 10, 10))) << "kept again at the new size";
  renderer_->EndFrame();
}
