#pragma once
// The frame: poll input and dispatch it; Start for new components; Update;
// resume routines; LateUpdate; end-of-frame routines; pre-draw work (pixel
// pictures compose here); destroy what was marked; pending scene load; draw
// (skipped when nothing changed); pace to the target frame rate. An idle
// game sleeps until the next event instead of spinning.
#include <functional>
#include <memory>
#include <vector>

#include "engine/event.h"
#include "engine/platform.h"

namespace engine {

class Renderer;

class FrameLoop {
 public:
  // Takes the platform to run on (not owned). Headless platforms get a fixed time step.
  static void Init(Platform* platform);
  // A platform without window or drawing, fixed 1/60 s steps; resets scenes,
  // time, routines and the store-independent engine state. For tests.
  static void InitForTests();
  static void Shutdown();

  static void RunFrame();
  static void RunFrames(int count);
  // Runs frames until at least `seconds` of game time have passed.
  static void RunSeconds(float seconds);
  // Until Application::Quit() or the window closes; returns the exit code.
  static int Run();

  // Fixed step for headless runs (default 1/60 s).
  static void SetFixedStep(double seconds);
  static double FixedStep();

  // Hooks installed by higher engine layers (UI drawing, pointer input).
  // The draw pass returns false when it produced nothing new to show.
  using DrawPass = std::function<bool(Renderer& renderer, bool force)>;
  static void SetDrawPass(DrawPass pass);
  using InputHandler = std::function<void(const std::vector<InputEvent>& events)>;
  static void SetInputHandler(InputHandler handler);
  // Work that must run once per frame after all game code (pixel pictures compose here).
  static Event<>& onBeforeDraw();
  // Raised at the very end of every frame.
  static Event<>& onFrameEnd();

  // Asks for a redraw even if the draw pass would see no change.
  static void RequestRedraw();
  // Keeps the loop from idling for this many seconds (animations driven by Update).
  static void KeepAwake(float seconds = 0.5f);
  // Main thread: code that checks a moment of real (unscaled) time outside a
  // routine, such as a timer looked at in Update, says when it is due, so an
  // idle loop wakes then instead of looking in on a fixed beat. 0 asks for
  // the next frame. The earliest asked-for time holds until it is reached.
  static void WakeIn(double seconds);
  // Any thread: ends the loop's idle sleep now (MainThreadDispatcher::Post
  // does this itself).
  static void Wake();
  static int64_t FramesRun();
  static int64_t FramesDrawn();
  // Logs a line each time the loop goes to sleep after a busy spell (frames
  // run and drawn so far, when input last came and the screen last changed,
  // on the platform's clock) and one when the loop ends: how long drawing
  // goes on after input, and that an idle game runs no frames.
  static void SetReportSleep(bool on);
  static bool LastFrameDrew();
  static Platform* GetPlatform();
};

}  // namespace engine
