/*
 * Runs the engine for UI tests without a window or a real clock. UiTest hands its TestPlatform to
 * the frame loop, which draws into the platform's RecordingRenderer; a test changes nodes or
 * injects pointer events, runs frames, then reads the recorded calls or the node tree. The
 * engine's state is global, so SetUp and TearDown both reset it, and node pointers are good for
 * one test.
 */
#pragma once
// A platform of any screen size whose renderer records what it is asked to
// draw, and a fixture that gives each UI test a fresh engine and a canvas.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/frame_loop.h"
#include "engine/input/pointer_input.h"
#include "engine/node.h"
#include "engine/platform.h"
#include "engine/renderer.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_draw_pass.h"

namespace engine::testing {

// Makes no pixels: ReadPixels gives null and SaveScreenshot false, so tests judge a frame by its
// calls.
class RecordingRenderer final : public Renderer {
 public:
  // For "clip" the tint is left at its default, and for "unclip" the rect is too.
  struct Call {
    std::string what;
    Rect dst;
    Color tint;
  };
  std::vector<Call> calls;
  int frames = 0;
  // Grows over all frames, unlike calls, which starts empty at each BeginFrame. A test that wants
  // one frame's clips has to clear it first.
  std::vector<Rect> clips;

  void BeginFrame(Color) override {
    ++frames;
    calls.clear();
  }
  void EndFrame() override {}
  void DrawTexture(const Texture&, Rect, Rect dst, Color tint) override { calls.push_back({"texture", dst, tint}); }
  void DrawSprite(const Sprite&, Rect dst, Color tint, float) override { calls.push_back({"sprite", dst, tint}); }
  void FillRect(Rect dst, Color color) override { calls.push_back({"fill", dst, color}); }
  void DrawRenderTexture(RenderTexture&, Rect, Rect dst, Color tint) override { calls.push_back({"picture", dst, tint}); }
  void PushClip(Rect r) override {
    clips.push_back(r);
    calls.push_back({"clip", r, {}});
  }
  void PopClip() override { calls.push_back({"unclip", {}, {}}); }
  void SetTarget(RenderTexture*) override {}
  std::shared_ptr<Texture> ReadPixels() override { return nullptr; }
  bool SaveScreenshot(const std::string&) override { return false; }
  // Stays at 1080 by 1920 when a test changes TestPlatform::size.
  Vector2Int OutputSize() const override { return {1080, 1920}; }
  bool WantsExactRedraw() const override { return wantsExactRedraw; }
  bool wantsExactRedraw = false;
};

class TestPlatform final : public Platform {
 public:
  Vector2Int size{1080, 1920};
  RecordingRenderer renderer;
  // Time stands still unless the loop sleeps or a test sets it, so results do not depend on the
  // machine's speed.
  double now = 0;

  void PollEvents(std::vector<InputEvent>&) override {}
  Renderer& GetRenderer() override { return renderer; }
  Vector2Int ScreenSize() const override { return size; }
  double Now() const override { return now; }
  void WaitForEvent(double) override {}
  void Sleep(double s) override { now += s; }
  bool IsHeadless() const override { return true; }
  RuntimePlatform Kind() const override { return RuntimePlatform::Headless; }
  std::string Locale() const override { return "en-US"; }
  bool OpenURL(const std::string&) override { return false; }
};

class UiTest : public ::testing::Test {
 protected:
  void SetUp() override {
    FrameLoop::InitForTests();
    FrameLoop::Init(&platform);
    PointerInput::Reset();
    UiDrawPass::Reset();
    canvasNode = Node::Create("Canvas");
    canvas = canvasNode->AddComponent<Canvas>();
  }
  void TearDown() override {
    // The platform is a member and outlives TearDown, so the engine lets go of it while it still
    // exists.
    FrameLoop::InitForTests();
    PointerInput::Reset();
  }

  // A child placed by its centre, in layout units from the parent's centre.
  Node* Box(const std::string& name, Node* parent, Vector2 centre, Vector2 size) {
    // A null parent means the canvas.
    Node* n = Node::Create(name, parent ? parent : canvasNode);
    n->rect.Place({0.5f, 0.5f}, centre, size);
    return n;
  }

  static void Inject(InputEvent::Type type, Vector2 p, int id = 0) {
    InputEvent e;
    e.type = type;
    e.position = p;
    e.pointerId = id;
    PointerInput::InjectForTests(e);
  }
  // Press, move in steps, release: one frame per event.
  static void DragFrames(Vector2 from, Vector2 to, int steps, int id = 0) {
    Inject(InputEvent::Type::PointerDown, from, id);
    FrameLoop::RunFrame();
    // The last step has i / steps = 1, so the pointer reaches the target before the release. Four
    // steps stop at 0.25, 0.5, 0.75 and 1 and take six frames in all; zero steps send no move.
    for (int i = 1; i <= steps; ++i) {
      Inject(InputEvent::Type::PointerMove, Vector2::Lerp(from, to, static_cast<float>(i) / steps), id);
      FrameLoop::RunFrame();
    }
    Inject(InputEvent::Type::PointerUp, to, id);
    FrameLoop::RunFrame();
  }
  // Press and release arrive in the same frame, unlike in DragFrames.
  static void Tap(Vector2 p, int id = 0) {
    Inject(InputEvent::Type::PointerDown, p, id);
    Inject(InputEvent::Type::PointerUp, p, id);
    FrameLoop::RunFrame();
  }

  TestPlatform platform;
  Node* canvasNode = nullptr;
  Canvas* canvas = nullptr;
};

}  // namespace engine::testing
