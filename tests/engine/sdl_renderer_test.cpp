// The SDL renderer on the headless backend: y flip, tint and alpha, nine-slice,
// clipping, off-screen pictures, texture cache, read-back and screenshots.
#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>
#include <vector>

#include "engine/headless/headless_platform.h"
#include "engine/pixel_blend.h"
#include "engine/render_texture.h"
#include "engine/renderer.h"
#include "engine/sdl_renderer.h"

using namespace engine;

namespace {

// 8-bit colour of a pixel of a read-back frame (origin bottom left).
struct Rgba8 {
  int r, g, b, a;
};
Rgba8 At(const Texture& t, int x, int y) {
  Color c = t.GetPixel(x, y);
  auto to8 = [](float f) { return static_cast<int>(std::lround(f * 255.f)); };
  return {to8(c.r), to8(c.g), to8(c.b), to8(c.a)};
}
void ExpectColor(const Texture& t, int x, int y, int r, int g, int b, int tolerance = 2) {
  Rgba8 p = At(t, x, y);
  EXPECT_NEAR(p.r, r, tolerance) << "at " << x << "," << y;
  EXPECT_NEAR(p.g, g, tolerance) << "at " << x << "," << y;
  EXPECT_NEAR(p.b, b, tolerance) << "at " << x << "," << y;
}

class SdlRendererTest : public ::testing::Test {
 protected:
  HeadlessPlatform platform{64, 48};
  Renderer& r = platform.GetRenderer();
};

}  // namespace

TEST_F(SdlRendererTest, FillsInBottomLeftCoordinates) {
  r.BeginFrame(Color::White());
  r.FillRect(Rect(0, 0, 10, 5), Color(1, 0, 0));  // bottom-left corner
  r.FillRect(Rect(54, 43, 10, 5), Color(0, 0, 1));  // top-right corner
  r.EndFrame();
  auto frame = r.ReadPixels();
  ASSERT_TRUE(frame);
  EXPECT_EQ(frame->width(), 64);
  EXPECT_EQ(frame->height(), 48);
  ExpectColor(*frame, 0, 0, 255, 0, 0);
  ExpectColor(*frame, 9, 4, 255, 0, 0);
  ExpectColor(*frame, 10, 4, 255, 255, 255);
  ExpectColor(*frame, 9, 5, 255, 255, 255);
  ExpectColor(*frame, 63, 47, 0, 0, 255);
  ExpectColor(*frame, 54, 43, 0, 0, 255);
  ExpectColor(*frame, 53, 43, 255, 255, 255);
}

TEST_F(SdlRendererTest, TexturesKeepTheirBottomRowAtTheBottom) {
  Texture t(2, 2);
  t.SetPixel(0, 0, Color(1, 0, 0));  // bottom left: red
  t.SetPixel(1, 0, Color(0, 1, 0));  // bottom right: green
  t.SetPixel(0, 1, Color(0, 0, 1));  // top left: blue
  t.SetPixel(1, 1, Color(1, 1, 1));
  t.filterMode = FilterMode::Point;
  r.BeginFrame(Color::Black());
  r.DrawTexture(t, Rect(0, 0, 2, 2), Rect(10, 10, 20, 20), Color::White());
  r.EndFrame();
  auto frame = r.ReadPixels();
  ExpectColor(*frame, 12, 12, 255, 0, 0);
  ExpectColor(*frame, 27, 12, 0, 255, 0);
  ExpectColor(*frame, 12, 27, 0, 0, 255);
  ExpectColor(*frame, 27, 27, 255, 255, 255);
  ExpectColor(*frame, 9, 9, 0, 0, 0);
}

TEST_F(SdlRendererTest, NegativeWidthMirrors) {
  Texture t(2, 1);
  t.SetPixel(0, 0, Color(1, 0, 0));
  t.SetPixel(1, 0, Color(0, 0, 1));
  t.filterMode = FilterMode::Point;
  r.BeginFrame(Color::Black());
  r.DrawTexture(t, Rect(0, 0, 2, 1), Rect(30, 0, -20, 10), Color::White());
  r.EndFrame();
  auto frame = r.ReadPixels();
  ExpectColor(*frame, 12, 5, 0, 0, 255);
  ExpectColor(*frame, 27, 5, 255, 0, 0);
}

TEST_F(SdlRendererTest, TintAndAlphaBlendStraight) {
  Texture t(1, 1, Color(1, 1, 1, 1));
  Texture half(1, 1, Color(0, 0, 0, 0.5f));
  r.BeginFrame(Color::White());
  r.DrawTexture(t, Rect(0, 0, 1, 1), Rect(0, 0, 10, 10), Color(1, 0, 0, 1));
  r.DrawTexture(t, Rect(0, 0, 1, 1), Rect(20, 0, 10, 10), Color(0, 0, 1, 0.5f));
  r.DrawTexture(half, Rect(0, 0, 1, 1), Rect(40, 0, 10, 10), Color::White());
  r.EndFrame();
  auto frame = r.ReadPixels();
  ExpectColor(*frame, 5, 5, 255, 0, 0);
  ExpectColor(*frame, 25, 5, 128, 128, 255, 3);
  ExpectColor(*frame, 45, 5, 128, 128, 128, 3);
}

TEST_F(SdlRendererTest, ReuploadsWhenTheVersionChanges) {
  // Drawn at its own size: scaled or tinted draws on the software renderer
  // are made from the pixels without an upload.
  auto& sdl = static_cast<SdlRenderer&>(r);
  Texture t(1, 1, Color(1, 0, 0));
  r.BeginFrame(Color::Black());
  r.DrawTexture(t, Rect(0, 0, 1, 1), Rect(5, 5, 1, 1), Color::White());
  r.DrawTexture(t, Rect(0, 0, 1, 1), Rect(20, 0, 1, 1), Color::White());
  EXPECT_EQ(sdl.FrameStats().uploads, 1);
  r.EndFrame();
  t.SetPixel(0, 0, Color(0, 1, 0));
  r.BeginFrame(Color::Black());
  r.DrawTexture(t, Rect(0, 0, 1, 1), Rect(5, 5, 1, 1), Color::White());
  EXPECT_EQ(sdl.FrameStats().uploads, 0) << "unchanged version: no upload";
  r.EndFrame();
  ExpectColor(*r.ReadPixels(), 5, 5, 255, 0, 0);
  t.Apply();
  r.BeginFrame(Color::Black());
  r.DrawTexture(t, Rect(0, 0, 1, 1), Rect(5, 5, 1, 1), Color::White());
  EXPECT_EQ(sdl.FrameStats().uploads, 1);
  r.EndFrame();
  ExpectColor(*r.ReadPixels(), 5, 5, 0, 255, 0);
}

TEST_F(SdlRendererTest, ReadyMadeCopiesDrawWhatSdlDraws) {
  // Scaled, tinted, mirrored and half-transparent draws, first through SDL's
  // own blitter, then through the copies made once they repeat.
  Texture t(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) t.SetPixel(x, y, Color(x / 3.f, y / 3.f, 1, (x + y) % 3 ? 1.f : 0.5f));
  t.filterMode = FilterMode::Point;
  auto& sdl = static_cast<SdlRenderer&>(r);
  auto frame = [&]() {
    r.BeginFrame(Color::Hex(0x808080));
    r.DrawTexture(t, Rect(0, 0, 4, 4), Rect(0, 0, 16, 16), Color(1, 0.5f, 0.25f));
    r.DrawTexture(t, Rect(1, 1, 2, 2), Rect(20, 0, -16, 8), Color::White());
    r.DrawTexture(t, Rect(0, 0, 4, 4), Rect(24, 20, 8, 8), Color(1, 1, 1, 0.5f));
    r.EndFrame();
    return r.ReadPixels();
  };
  sdl.SetPrescaledCopies(false);
  auto reference = frame();
  sdl.SetPrescaledCopies(true);
  frame();
  auto copied = frame();
  EXPECT_EQ(sdl.FrameStats().prescaledDraws, 3);
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      Rgba8 a = At(*reference, x, y), b = At(*copied, x, y);
      ASSERT_NEAR(a.r, b.r, 2) << x << "," << y;
      ASSERT_NEAR(a.g, b.g, 2) << x << "," << y;
      ASSERT_NEAR(a.b, b.b, 2) << x << "," << y;
    }
}

TEST_F(SdlRendererTest, IdleReleaseDropsCopiesAndUploadsAndTheNextFrameIsTheSame) {
  Texture t(4, 4);
  for (int y = 0; y < 4; ++y)
    for (int x = 0; x < 4; ++x) t.SetPixel(x, y, Color(x / 3.f, y / 3.f, 1, (x + y) % 3 ? 1.f : 0.5f));
  auto& sdl = static_cast<SdlRenderer&>(r);
  auto frame = [&]() {
    r.BeginFrame(Color::Hex(0x808080));
    r.DrawTexture(t, Rect(0, 0, 4, 4), Rect(0, 0, 16, 16), Color(1, 0.5f, 0.25f));  // a scaled copy
    r.DrawTexture(t, Rect(0, 0, 4, 4), Rect(30, 30, 4, 4), Color::White());        // an upload
    r.EndFrame();
    return r.ReadPixels();
  };
  frame();
  auto before = frame();
  ASSERT_EQ(sdl.FrameStats().prescaledCopies, 1u);
  ASSERT_EQ(sdl.FrameStats().cachedTextures, 1u);
  r.ReleaseIdleMemory();
  auto after = frame();
  EXPECT_EQ(sdl.FrameStats().prescaledDraws, 0) << "the copy went; made again only once it repeats";
  EXPECT_EQ(sdl.FrameStats().uploads, 1) << "the upload went";
  ASSERT_EQ(before->Pixels32().size(), after->Pixels32().size());
  EXPECT_TRUE(before->Pixels32() == after->Pixels32()) << "the same pixels";
}

TEST_F(SdlRendererTest, NineSliceKeepsCornersAndStretchesTheMiddle) {
  // 3x3 picture: red corners, green edges, blue centre; 1-pixel borders.
  auto tex = std::make_shared<Texture>(3, 3, Color(0, 1, 0));
  for (int x : {0, 2})
    for (int y : {0, 2}) tex->SetPixel(x, y, Color(1, 0, 0));
  tex->SetPixel(1, 1, Color(0, 0, 1));
  tex->filterMode = FilterMode::Point;
  auto sprite = Sprite::FromTexture(tex);
  sprite->borderLeft = sprite->borderRight = sprite->borderTop = sprite->borderBottom = 1;
  r.BeginFrame(Color::Black());
  r.DrawSprite(*sprite, Rect(10, 10, 40, 30), Color::White(), 4.f);  // borders 4 px
  r.EndFrame();
  auto frame = r.ReadPixels();
  ExpectColor(*frame, 10, 10, 255, 0, 0);
  ExpectColor(*frame, 13, 13, 255, 0, 0);
  ExpectColor(*frame, 49, 39, 255, 0, 0);
  ExpectColor(*frame, 14, 14, 0, 0, 255);
  ExpectColor(*frame, 30, 25, 0, 0, 255);
  ExpectColor(*frame, 30, 11, 0, 255, 0);   // bottom edge
  ExpectColor(*frame, 11, 25, 0, 255, 0);   // left edge
  ExpectColor(*frame, 9, 25, 0, 0, 0);
}

TEST_F(SdlRendererTest, ClipsNestAndIntersect) {
  r.BeginFrame(Color::Black());
  r.PushClip(Rect(10, 10, 30, 30));
  r.PushClip(Rect(20, 0, 40, 25));  // intersection: x 20..40, y 10..25
  r.FillRect(Rect(0, 0, 64, 48), Color(1, 0, 0));
  r.PopClip();
  r.FillRect(Rect(0, 30, 64, 18), Color(0, 1, 0));  // only y 30..40, x 10..40
  r.PopClip();
  r.PushClip(Rect(5, 5, 0, 10));  // empty: draws nothing
  r.FillRect(Rect(0, 0, 64, 48), Color(1, 1, 1));
  r.PopClip();
  r.EndFrame();
  auto frame = r.ReadPixels();
  ExpectColor(*frame, 20, 10, 255, 0, 0);
  ExpectColor(*frame, 39, 24, 255, 0, 0);
  ExpectColor(*frame, 19, 15, 0, 0, 0);
  ExpectColor(*frame, 25, 25, 0, 0, 0);
  ExpectColor(*frame, 15, 35, 0, 255, 0);
  ExpectColor(*frame, 15, 41, 0, 0, 0);
  ExpectColor(*frame, 45, 35, 0, 0, 0);
}

TEST_F(SdlRendererTest, OffScreenPicturesDrawLikeTextures) {
  RenderTexture picture(16, 8);
  r.BeginFrame(Color::White());
  r.SetTarget(&picture);
  r.Clear(Color::Clear());
  r.FillRect(Rect(0, 0, 8, 8), Color(1, 0, 0));      // left half red
  r.FillRect(Rect(8, 0, 8, 4), Color(0, 0, 1, 0.5f));  // bottom right: half-transparent blue
  r.SetTarget(nullptr);
  r.DrawRenderTexture(picture, Rect(0, 0, 16, 8), Rect(0, 0, 32, 16), Color::White());
  r.EndFrame();
  auto frame = r.ReadPixels();
  ExpectColor(*frame, 4, 4, 255, 0, 0);
  ExpectColor(*frame, 24, 12, 255, 255, 255);  // clear top right shows the white below
  // Half blue over white: (128, 128, 255) when the premultiplied picture is blended
  // as such; SDL's software renderer lacks that mode and darkens it a little.
  Rgba8 p = At(*frame, 24, 4);
  EXPECT_NEAR(p.r, 128, 3);
  EXPECT_GE(p.b, 188);

  auto back = r.ReadRenderTexture(picture);
  ASSERT_TRUE(back);
  ExpectColor(*back, 2, 2, 255, 0, 0);
  EXPECT_EQ(At(*back, 12, 6).a, 0);
}

TEST_F(SdlRendererTest, DestroyingTheCurrentTargetFallsBackToTheScreen) {
  auto picture = std::make_unique<RenderTexture>(8, 8);
  r.BeginFrame(Color::Black());
  r.SetTarget(picture.get());
  picture.reset();
  r.FillRect(Rect(0, 0, 4, 4), Color(0, 1, 0));
  r.EndFrame();
  ExpectColor(*r.ReadPixels(), 1, 1, 0, 255, 0);
}

TEST(HeadlessPlatformTest, ScreenshotsAreIdenticalFromRunToRun) {
  namespace fs = std::filesystem;
  fs::path dir = fs::path(NONOGRAM_BINARY_DIR) / "test_output";
  fs::create_directories(dir);
  auto draw = [&](const std::string& name) {
    HeadlessPlatform platform(120, 80);
    Renderer& r = platform.GetRenderer();
    Texture t(4, 4);
    for (int y = 0; y < 4; ++y)
      for (int x = 0; x < 4; ++x) t.SetPixel(x, y, Color(x / 3.f, y / 3.f, 0.5f, 1));
    r.BeginFrame(Color::Hex(0xF3EEE5));
    r.DrawTexture(t, Rect(0, 0, 4, 4), Rect(10, 10, 50, 37.5f), Color(1, 1, 1, 0.8f));
    r.FillRect(Rect(40, 30, 60, 40), Color::Hex(0x1F6B66, 0.5f));
    r.EndFrame();
    fs::path path = dir / name;
    EXPECT_TRUE(r.SaveScreenshot(path.string()));
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
  };
  std::string a = draw("headless_a.png"), b = draw("headless_b.png");
  EXPECT_GT(a.size(), 100u);
  EXPECT_EQ(a, b);
}

TEST(HeadlessPlatformTest, ClockMovesOnlyBySleepAndInputIsScripted) {
  HeadlessPlatform platform;
  EXPECT_EQ(platform.ScreenSize(), Vector2Int(1080, 1920));
  EXPECT_EQ(platform.Now(), 0.0);
  platform.WaitForEvent(5);
  EXPECT_EQ(platform.Now(), 0.0);
  platform.Sleep(1.0 / 60);
  platform.Sleep(1.0 / 60);
  EXPECT_DOUBLE_EQ(platform.Now(), 2.0 / 60);

  InputEvent down;
  down.type = InputEvent::Type::PointerDown;
  down.position = {100, 200};
  InputEvent up = down;
  up.type = InputEvent::Type::PointerUp;
  platform.InjectEvent(down);
  platform.InjectEvent(up);
  std::vector<InputEvent> events;
  platform.PollEvents(events);
  ASSERT_EQ(events.size(), 2u);
  EXPECT_EQ(events[0].type, InputEvent::Type::PointerDown);
  EXPECT_EQ(events[1].type, InputEvent::Type::PointerUp);
  events.clear();
  platform.PollEvents(events);
  EXPECT_TRUE(events.empty());
}

TEST(HeadlessPlatformTest, ResizeQueuesAResizedEvent) {
  HeadlessPlatform platform(100, 200);
  platform.Resize(200, 100);
  EXPECT_EQ(platform.ScreenSize(), Vector2Int(200, 100));
  EXPECT_EQ(platform.GetRenderer().OutputSize(), Vector2Int(200, 100));
  std::vector<InputEvent> events;
  platform.PollEvents(events);
  ASSERT_EQ(events.size(), 1u);
  EXPECT_EQ(events[0].type, InputEvent::Type::Resized);
}

TEST_F(SdlRendererTest, ScaledArtHasNoDarkRimFromItsClearPixels) {
  // A white shape whose clear surroundings are stored black, as art is.
  Texture art(4, 4, Color(0, 0, 0, 0));
  for (int y = 1; y < 3; ++y)
    for (int x = 1; x < 3; ++x) art.SetPixel(x, y, Color::White());
  art.filterMode = FilterMode::Bilinear;
  // Drawn twice in a row: the second frame may take the renderer's ready-made copy.
  for (int frame = 0; frame < 2; ++frame) {
    r.BeginFrame(Color::White());
    r.DrawTexture(art, Rect(0, 0, 4, 4), Rect(8, 4, 40, 40), Color::White());
    r.EndFrame();
    auto shot = r.ReadPixels();
    ASSERT_TRUE(shot);
    int darkest = 255;
    for (int y = 4; y < 44; ++y)
      for (int x = 8; x < 48; ++x) {
        Color c = shot->GetPixel(x, y);
        darkest = std::min(darkest, static_cast<int>(std::lround(std::min({c.r, c.g, c.b}) * 255)));
      }
    EXPECT_GE(darkest, 250) << "white over white must stay white (frame " << frame << ")";
  }
}

namespace {

// Art with every kind of alpha (clear, opaque, in between), the same on every run.
Texture NoiseArt(int w, int h, FilterMode filter) {
  Texture t(w, h);
  uint32_t state = 12345;
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) {
      state = state * 1664525u + 1013904223u;
      const uint8_t a = (x + y) % 5 == 0 ? 0 : (x * y) % 3 == 0 ? 255 : static_cast<uint8_t>(state >> 24);
      t.SetPixel32(x, y, Color32{static_cast<uint8_t>(state >> 8), static_cast<uint8_t>(state >> 16),
                                 static_cast<uint8_t>(x * 9), a});
    }
  t.filterMode = filter;
  return t;
}

// Every word of two read-back frames.
void ExpectSameWords(const Texture& a, const Texture& b, const std::string& what) {
  ASSERT_EQ(a.width(), b.width());
  ASSERT_EQ(a.height(), b.height());
  const auto& pa = a.Pixels32();
  const auto& pb = b.Pixels32();
  for (size_t i = 0; i < pa.size(); ++i)
    ASSERT_TRUE(pa[i] == pb[i]) << what << ": pixel " << i % a.width() << "," << i / a.width();
}

}  // namespace

namespace {

// Fades, edges and fills of every kind, the same on every run.
std::shared_ptr<Texture> DrawBlendsFrame(Renderer& r) {
  static const Texture art = NoiseArt(13, 11, FilterMode::Bilinear);
  static const Texture pointArt = NoiseArt(7, 5, FilterMode::Point);
  struct Case {
    const char* what;
    Color tint;
    Rect dst;
  };
  const Case cases[] = {
      {"scaled, own alpha", Color::White(), Rect(3, 2, 37, 29)},
      {"scaled and faded", Color(1, 1, 1, 0.4f), Rect(20, 9, 53, 31)},
      {"tinted and faded", Color(0.9f, 0.5f, 0.2f, 0.75f), Rect(41, 1, 21, 45)},
      {"mirrored, nearly clear", Color(1, 1, 1, 0.02f), Rect(60, 30, -33, 17)},
  };
  r.BeginFrame(Color::Hex(0x406080));
  r.FillRect(Rect(0, 0, 64, 48), Color(0.2f, 0.9f, 0.4f, 0.5f));
  for (const Case& c : cases) r.DrawTexture(art, Rect(0, 0, 13, 11), c.dst, c.tint);
  r.PushClip(Rect(5, 5, 31, 27));
  r.DrawTexture(pointArt, Rect(0, 0, 7, 5), Rect(0, 0, 64, 48), Color(1, 1, 1, 0.6f));
  r.FillRect(Rect(1, 3, 61, 41), Color(0.1f, 0.1f, 0.15f, 0.6f));
  r.PopClip();
  r.FillRect(Rect(50, 40, 13, 7), Color(0.7f, 0.3f, 0.1f, 1.f));
  r.EndFrame();
  return r.ReadPixels();
}

}  // namespace

TEST(SdlRendererScreenSurfaceTest, BlendsDoneInTheSurfaceGiveSdlsWords) {
  // The headless renderer blends fades, edges and fills itself; SDL's own
  // blitters must give the same words for every kind of draw.
  HeadlessPlatform sdlOnly(64, 48), ours(64, 48);
  static_cast<SdlRenderer&>(sdlOnly.GetRenderer()).SetScreenSurface(nullptr);
  // Twice: the first frame scales each draw, the second uses the copies kept.
  for (int i = 0; i < 2; ++i) {
    auto want = DrawBlendsFrame(sdlOnly.GetRenderer()), got = DrawBlendsFrame(ours.GetRenderer());
    ASSERT_TRUE(want && got);
    ExpectSameWords(*want, *got, "frame " + std::to_string(i));
  }
}

TEST(SdlRendererScreenSurfaceTest, AWindowsOwnPixelsAreDrawnLikeSdlDrawsThemAndFollowedThroughAResize) {
  // A software window: our loops draw into its pixels (XRGB, not ARGB) beside
  // SDL's, with SDL's colours; a resize gives it new pixels, the old ones freed.
  if (!SDL_getenv("DISPLAY") && !SDL_getenv("WAYLAND_DISPLAY")) SDL_SetHint(SDL_HINT_VIDEODRIVER, "offscreen");
  SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
  if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) GTEST_SKIP() << SDL_GetError();
  SDL_Window* window = SDL_CreateWindow("window pixels", 0, 0, 64, 48, SDL_WINDOW_HIDDEN);
  SDL_Renderer* sdl = window ? SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE) : nullptr;
  if (!sdl) {
    if (window) SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
    GTEST_SKIP() << "no software window here: " << SDL_GetError();
  }
  {
    SdlRenderer ours(sdl, true);
    ours.SetScreenWindow(window);
    for (Vector2Int size : {Vector2Int{64, 48}, Vector2Int{80, 60}}) {
      if (size.x != 64) {
        SDL_SetWindowSize(window, size.x, size.y);
        SDL_PumpEvents();
      }
      HeadlessPlatform sdlOnly(size.x, size.y);
      static_cast<SdlRenderer&>(sdlOnly.GetRenderer()).SetScreenSurface(nullptr);
      for (int i = 0; i < 2; ++i) {
        auto want = DrawBlendsFrame(sdlOnly.GetRenderer()), got = DrawBlendsFrame(ours);
        ASSERT_TRUE(want && got);
        // Layers are drawn only where our loops reach the screen's pixels.
        EXPECT_TRUE(ours.SupportsLayers());
        ExpectSameWords(*want, *got, std::to_string(size.x) + " wide, frame " + std::to_string(i));
      }
    }
  }
  SDL_DestroyRenderer(sdl);
  SDL_DestroyWindow(window);
  SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

TEST(SdlRendererScreenSurfaceTest, AStretchedStripKeepsOneColumnAndDrawsTheWordsOfAWholeCopy) {
  // A background gradient: one texel wide, stretched across the screen,
  // opaque, translucent and faded. Its copy is one pixel a row; drawn from
  // it (here and through SDL) the words are those of the strip scaled whole.
  Texture strip(1, 64);
  for (int y = 0; y < 64; ++y)
    strip.SetPixel32(0, y, Color32{static_cast<uint8_t>(200 - y), static_cast<uint8_t>(90 + y * 2),
                                   static_cast<uint8_t>(y * 3), static_cast<uint8_t>(y < 40 ? 255 : 120 + y)});
  strip.filterMode = FilterMode::Bilinear;
  auto frame = [&](Renderer& r, float grow) {
    r.BeginFrame(Color::Hex(0x406080));
    r.DrawTexture(strip, Rect(0, 0, 1, 40), Rect(0, 0, 64 * grow, 48 * grow), Color::White());
    r.DrawTexture(strip, Rect(0, 0, 1, 64), Rect(7, 3, 50 * grow, 40 * grow), Color(1, 1, 1, 0.6f));
    r.DrawTexture(strip, Rect(0, 30, 1, 34), Rect(60, 2, -41 * grow, 37 * grow), Color(0.8f, 0.9f, 0.5f));
    r.EndFrame();
    return r.ReadPixels();
  };
  HeadlessPlatform ours(64, 48), sdlOnly(64, 48);
  auto& sdl = static_cast<SdlRenderer&>(ours.GetRenderer());
  auto& plain = static_cast<SdlRenderer&>(sdlOnly.GetRenderer());
  plain.SetScreenSurface(nullptr);
  auto scaled = frame(sdl, 1);  // scaled where it shows: no copy yet
  auto copied = frame(sdl, 1);
  ASSERT_EQ(sdl.FrameStats().prescaledCopies, 3u);
  EXPECT_EQ(sdl.HeldFigures().prescaledBytes, (40 + 48 + 37) * 4u) << "a column of words a copy";
  ExpectSameWords(*scaled, *copied, "drawn from the column copies");
  // Where SDL draws the copies they are whole ones, with the same words.
  frame(plain, 1);
  ExpectSameWords(*scaled, *frame(plain, 1), "whole copies drawn by SDL");
  EXPECT_EQ(plain.HeldFigures().prescaledBytes, (64 * 48 + 50 * 40 + 41 * 37) * 4u);

  // A full-screen strip grown by 4 %, as a popup's paper does, is drawn from
  // its near copy, and exactly once it stops.
  HeadlessPlatform big(320, 320), reference(320, 320);
  auto& bigSdl = static_cast<SdlRenderer&>(big.GetRenderer());
  auto grow = [&](Renderer& r, float size) {
    r.BeginFrame(Color::White());
    r.DrawTexture(strip, Rect(0, 0, 1, 64), Rect(10, 10, size, size), Color(1, 1, 1, 0.9f));
    r.EndFrame();
    return r.ReadPixels();
  };
  grow(bigSdl, 220);
  grow(bigSdl, 229);
  EXPECT_TRUE(bigSdl.WantsExactRedraw()) << "drawn from the column copy at 220";
  auto still = grow(bigSdl, 229);
  EXPECT_FALSE(bigSdl.WantsExactRedraw());
  grow(reference.GetRenderer(), 229);
  ExpectSameWords(*grow(reference.GetRenderer(), 229), *still, "the frame after the motion");
}

TEST(SdlRendererScreenSurfaceTest, AMovingPictureIsDrawnFromItsCopyThenExactlyOnceStill) {
  const Texture art = NoiseArt(32, 32, FilterMode::Bilinear);
  HeadlessPlatform moving(320, 320), reference(320, 320);
  auto& r = static_cast<SdlRenderer&>(moving.GetRenderer());
  auto draw = [&art](Renderer& to, float size) {
    to.BeginFrame(Color::White());
    to.DrawTexture(art, Rect(0, 0, 32, 32), Rect(10, 10, size, size), Color(1, 1, 1, 0.9f));
    to.EndFrame();
    return to.ReadPixels();
  };
  draw(r, 220);
  EXPECT_FALSE(r.WantsExactRedraw()) << "the first frame of a motion is exact";
  draw(r, 226);
  EXPECT_TRUE(r.WantsExactRedraw()) << "3 % larger: drawn from the copy at 220";
  auto still = draw(r, 226);
  EXPECT_FALSE(r.WantsExactRedraw());
  draw(reference.GetRenderer(), 226);
  ExpectSameWords(*draw(reference.GetRenderer(), 226), *still, "the frame after the motion");
  draw(r, 300);
  EXPECT_FALSE(r.WantsExactRedraw()) << "a jump, not a motion: drawn exactly";
}

TEST(SdlRendererScreenSurfaceTest, WhichMotionsDrawFromANearCopy) {
  // A picture drawn at rest, then one frame of a motion; an approximate frame
  // is followed by a still one at the new state that must equal a fresh
  // renderer's words.
  const Texture art = NoiseArt(32, 32, FilterMode::Bilinear);
  struct Case {
    const char* what;
    Vector2 from, to;
    Color tintFrom, tintTo;
    bool gap;  // a frame without the picture between the two (a partial frame that left it out)
    bool fromCopy;
  };
  const Color grey(0.82f, 0.82f, 0.82f, 0.9f), red(1, 0.1f, 0.1f, 0.9f);
  const Color faded(1, 1, 1, 0.9f);
  const Case cases[] = {
      {"both sides 3 % larger", {220, 220}, {226, 226}, faded, faded, false, true},
      {"one side longer (a nine-slice edge)", {200, 220}, {200, 228}, faded, faded, false, true},
      {"a pixel longer: sliding, exact", {220, 220}, {221, 220}, faded, faded, false, false},
      {"greying as it shrinks", {220, 220}, {212, 212}, faded, grey, false, true},
      {"another colour altogether: exact", {220, 220}, {212, 212}, faded, red, false, false},
      {"a frame without it in between", {220, 220}, {226, 226}, faded, faded, true, true},
      {"a jump, not a motion: exact", {220, 220}, {300, 300}, faded, faded, false, false},
  };
  for (const Case& c : cases) {
    HeadlessPlatform moving(320, 320), reference(320, 320);
    auto& r = static_cast<SdlRenderer&>(moving.GetRenderer());
    auto draw = [&art](Renderer& to, Vector2 size, Color tint, bool show = true) {
      to.BeginFrame(Color::White());
      if (show) to.DrawTexture(art, Rect(0, 0, 32, 32), Rect(10, 10, size.x, size.y), tint);
      to.EndFrame();
      return to.ReadPixels();
    };
    draw(r, c.from, c.tintFrom);
    draw(r, c.from, c.tintFrom);  // at rest: its copy is made
    if (c.gap) draw(r, c.from, c.tintFrom, false);
    draw(r, c.to, c.tintTo);
    EXPECT_EQ(r.WantsExactRedraw(), c.fromCopy) << c.what;
    auto still = draw(r, c.to, c.tintTo);
    EXPECT_FALSE(r.WantsExactRedraw()) << c.what << ": the frame after the motion is exact";
    draw(reference.GetRenderer(), c.to, c.tintTo);
    ExpectSameWords(*draw(reference.GetRenderer(), c.to, c.tintTo), *still, c.what);
  }
}

TEST_F(SdlRendererTest, AFadeThatRoundsToNothingDrawsNothing) {
  const Texture art = NoiseArt(16, 16, FilterMode::Bilinear);
  r.BeginFrame(Color::Hex(0x406080));
  r.FillRect(Rect(0, 0, 64, 48), Color(0.2f, 0.9f, 0.4f, 0.5f));
  r.EndFrame();
  auto before = r.ReadPixels();
  r.BeginFrame(Color::Hex(0x406080));
  r.FillRect(Rect(0, 0, 64, 48), Color(0.2f, 0.9f, 0.4f, 0.5f));
  const int drawn = static_cast<SdlRenderer&>(r).FrameStats().drawCalls;
  r.DrawTexture(art, Rect(0, 0, 16, 16), Rect(3, 3, 50, 40), Color(1, 1, 1, 0.0015f));
  r.FillRect(Rect(0, 0, 64, 48), Color(0, 0, 0, 0.0015f));
  EXPECT_EQ(static_cast<SdlRenderer&>(r).FrameStats().drawCalls, drawn);
  r.EndFrame();
  ExpectSameWords(*before, *r.ReadPixels(), "alpha 0.0015");
}

TEST_F(SdlRendererTest, PicturesLeftUndrawnGiveBackTheirPixelsAndDrawTheSameAgain) {
  // Pictures that can make their pixels again (decoded on use, as asset and
  // pack pictures are) and one whose pixels were written and cannot.
  int made = 0;
  auto pattern = [&made] {
    ++made;
    std::vector<Color32> pixels(6 * 6);
    for (size_t i = 0; i < pixels.size(); ++i)
      pixels[i] = Color32{static_cast<uint8_t>(40 * (i % 6)), static_cast<uint8_t>(40 * (i / 6)), 200, 255};
    return pixels;
  };
  auto shown = Texture::OnFirstUse(6, 6, pattern);
  auto left = Texture::OnFirstUse(6, 6, pattern);
  auto written = Texture::OnFirstUse(6, 6, pattern);
  written->SetPixel(0, 0, Color(1, 0, 0));
  auto frame = [&](bool drawLeft) {
    r.BeginFrame(Color::Black());
    r.DrawTexture(*shown, Rect(0, 0, 6, 6), Rect(0, 0, 12, 12), Color::White());
    if (drawLeft) {
      r.DrawTexture(*left, Rect(0, 0, 6, 6), Rect(20, 0, 6, 6), Color::White());     // as it is
      r.DrawTexture(*left, Rect(0, 0, 6, 6), Rect(30, 0, 18, 18), Color(1, 0.5f, 1));  // scaled and tinted
      r.DrawTexture(*written, Rect(0, 0, 6, 6), Rect(50, 0, 6, 6), Color::White());
    }
    r.EndFrame();
    return r.ReadPixels();
  };
  auto before = frame(true);
  frame(true);  // the scaled draw repeats: served by a ready-made copy
  EXPECT_EQ(made, 3);
  // Ten seconds of frames without `left` and `written`: both fall out of the
  // renderer's caches, and `left` gives its pixels back; `shown` and the
  // written picture keep theirs.
  for (int i = 0; i < 12 * 60; ++i) frame(false);
  EXPECT_FALSE(shown->PixelsPending());
  EXPECT_TRUE(left->PixelsPending());
  EXPECT_FALSE(written->PixelsPending());
  EXPECT_EQ(written->GetPixel32(0, 0), (Color32{255, 0, 0, 255}));
  EXPECT_EQ(made, 3);
  // Drawn again, `left` makes its pixels once more and the frame is the same.
  frame(true);
  auto after = frame(true);
  EXPECT_EQ(made, 4);
  EXPECT_EQ(before->Pixels32(), after->Pixels32());
}

namespace {
// Words of every kind for the layer blend: clear, opaque, premultiplied in
// between, and a few whose colour rounding left above their alpha.
std::vector<uint32_t> LayerWords(size_t count, uint32_t seed) {
  std::vector<uint32_t> out(count);
  for (size_t i = 0; i < count; ++i) {
    seed = seed * 1664525u + 1013904223u;
    const uint32_t a = i % 7 == 0 ? 0 : i % 5 == 0 ? 255 : seed >> 24;
    auto channel = [&](int shift) { return a == 0 ? 0u : ((seed >> shift) & 0xFFu) * a / 255; };
    out[i] = (a << 24) | (channel(2) << 16) | (channel(10) << 8) | channel(18);
    if (i % 11 == 3) out[i] |= 0x00030303u;  // a colour a little past its alpha
  }
  return out;
}
}  // namespace

TEST(PixelBlendTest, PremultipliedOverIsTheExactFormulaInTheFastLoopAndThePlainOne) {
  const std::vector<uint32_t> src = LayerWords(61, 7), background = LayerWords(61, 99);
  // x * y / 255 to nearest, written another way than the code does.
  auto mul = [](uint32_t x, uint32_t y) { return (2 * x * y + 255) / 510; };
  for (uint8_t alpha : {uint8_t{0}, uint8_t{1}, uint8_t{77}, uint8_t{128}, uint8_t{254}, uint8_t{255}}) {
    std::vector<uint32_t> want = background;
    for (size_t i = 0; i < src.size(); ++i) {
      uint32_t s[4], out = 0;
      for (int c = 0; c < 4; ++c) s[c] = mul((src[i] >> (8 * c)) & 0xFFu, alpha);
      for (int c = 0; c < 4; ++c)
        out |= std::min<uint32_t>(255, s[c] + mul((background[i] >> (8 * c)) & 0xFFu, 255 - s[3])) << (8 * c);
      want[i] = out;
    }
    // Every length, so that the four-at-a-time loop ends anywhere.
    for (int count = 0; count <= static_cast<int>(src.size()); count += count < 9 ? 1 : 13) {
      std::vector<uint32_t> fast = background, plain = background;
      pixel_blend::OverPremultiplied(src.data(), fast.data(), count, alpha);
      pixel_blend::OverPremultipliedScalar(src.data(), plain.data(), count, alpha);
      std::vector<uint32_t> expected = background;
      std::copy_n(want.begin(), count, expected.begin());
      ASSERT_EQ(plain, expected) << "alpha " << int(alpha) << ", " << count << " words";
      ASSERT_EQ(fast, plain) << "alpha " << int(alpha) << ", " << count << " words";
    }
  }
}

TEST(SdlRendererLayerTest, ALayerBlendsAsItsPiecesDoIncludingSoftEdgesAndFadesAsOne) {
  HeadlessPlatform platform(64, 48);
  Renderer& r = platform.GetRenderer();
  ASSERT_TRUE(r.SupportsLayers());
  const Texture art = NoiseArt(13, 11, FilterMode::Bilinear);
  auto pieces = [&] {
    r.FillRect(Rect(0, 0, 16, 16), Color(1, 0, 0));              // opaque red
    r.FillRect(Rect(8, 0, 16, 8), Color(0, 0, 1, 0.5f));         // half blue, partly over clear
    r.DrawTexture(art, Rect(0, 0, 13, 11), Rect(2, 20, 29, 23), Color(1, 1, 1, 0.8f));  // soft, scaled art
  };
  r.BeginFrame(Color::White());
  pieces();
  r.EndFrame();
  const auto direct = r.ReadPixels();

  ASSERT_TRUE(r.BeginLayer(1, Rect(0, 0, 32, 48)));
  pieces();
  ASSERT_TRUE(r.EndLayer());
  auto blend = [&](Rect dst, float alpha) {
    r.BeginFrame(Color::White());
    r.DrawLayer(1, Rect(0, 0, 32, 48), dst, alpha);
    r.EndFrame();
    return r.ReadPixels();
  };
  const auto whole = blend(Rect(0, 0, 32, 48), 1.f);
  ASSERT_TRUE(direct && whole);
  // At full alpha the layer gives the pieces' pixels within rounding: no
  // darker soft edges (SDL's own off-screen pictures give blue 188 here).
  for (int y = 0; y < 48; ++y)
    for (int x = 0; x < 64; ++x) {
      const Rgba8 a = At(*direct, x, y), b = At(*whole, x, y);
      ASSERT_TRUE(std::abs(a.r - b.r) <= 2 && std::abs(a.g - b.g) <= 2 && std::abs(a.b - b.b) <= 2) << x << "," << y;
    }
  ExpectColor(*whole, 20, 4, 128, 128, 255);
  EXPECT_TRUE(direct->GetPixel32(3, 3) == whole->GetPixel32(3, 3)) << "opaque pixels are the pieces' own words";

  // Faded as one: the red under the blue does not show through it.
  const auto faded = blend(Rect(0, 0, 32, 48), 0.5f);
  ExpectColor(*faded, 4, 12, 255, 128, 128);
  ExpectColor(*faded, 12, 4, 191, 128, 191, 3);  // (blue half over red) half over white
  // Twice as large, nearest pixel: the half blue at x 20 shows at x 40.
  const auto large = blend(Rect(0, 0, 64, 96), 1.f);
  ExpectColor(*large, 40, 4, 128, 128, 255);
  ExpectColor(*large, 4, 4, 255, 0, 0);

  // What cannot go into a layer (an off-screen picture) drops it.
  RenderTexture picture(4, 4);
  ASSERT_TRUE(r.BeginLayer(2, Rect(0, 0, 8, 8)));
  r.DrawRenderTexture(picture, Rect(0, 0, 4, 4), Rect(0, 0, 8, 8), Color::White());
  EXPECT_FALSE(r.EndLayer());
  EXPECT_FALSE(r.HasLayer(2));
  EXPECT_TRUE(r.HasLayer(1));
  r.ReleaseIdleMemory();
  EXPECT_FALSE(r.HasLayer(1)) << "an idle game lets its layers go";
}
