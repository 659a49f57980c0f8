#pragma once
// What the frame loop needs from a backend: input, a renderer, a clock and a
// way to sleep when idle. The SDL backend (real window) and the headless
// backend (software renderer into memory, fixed time step) implement it.
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

class Renderer;

struct InputEvent {
  enum class Type {
    PointerDown,  // mouse button or finger down
    PointerMove,
    PointerUp,
    Back,         // Escape on the desktop, the back key on a phone
    Quit,
    Resized,
    Paused,       // the app went to the background / lost focus
    Resumed,
  };
  Type type = Type::PointerMove;
  int pointerId = 0;    // 0 for the mouse and the first finger
  Vector2 position;     // screen pixels, origin bottom left, y up
};

enum class RuntimePlatform { Desktop, Android, IPhone, Headless };

class Platform {
 public:
  virtual ~Platform() = default;
  // Appends the events that arrived since the last call.
  virtual void PollEvents(std::vector<InputEvent>& out) = 0;
  virtual Renderer& GetRenderer() = 0;
  // Drawable size in pixels.
  virtual Vector2Int ScreenSize() const = 0;
  // Monotonic seconds. The headless backend advances it by a fixed step per frame.
  virtual double Now() const = 0;
  // Block until an input event arrives or the timeout (seconds) passes; an
  // infinite timeout waits for the event alone.
  virtual void WaitForEvent(double timeoutSeconds) = 0;
  // A function any thread may call to end the current (or the next) wait at
  // once: work was handed to the main thread. Free of the platform object, so
  // a late call from a worker after the platform is gone is harmless. None
  // where WaitForEvent never blocks.
  using Waker = void (*)();
  virtual Waker GetWaker() const { return nullptr; }
  // Sleep to pace frames (headless: advances its clock instead).
  virtual void Sleep(double seconds) = 0;
  virtual bool IsHeadless() const = 0;
  virtual RuntimePlatform Kind() const = 0;
  // Preferred locale, such as "en-US" or "pt-BR"; empty when unknown.
  virtual std::string Locale() const = 0;
  virtual bool OpenURL(const std::string& url) = 0;
};

}  // namespace engine
