#pragma once
// Turns mouse and touch input into pointer events for the UI. Each pointer
// (by id; 0 is the mouse and the first finger) is hit-tested against the UI
// (topmost graphic that accepts pointer input, in reverse draw order, with
// fade groups and masks respected), and the events go to the nearest node at
// or above the hit that has a handler for them:
//   press       IPointerDownHandler; the press target is that node, or the
//               nearest click handler when nobody takes the press
//   release     IPointerUpHandler, to the press target
//   click       IPointerClickHandler, when the release is over the press target
//   enter/exit  to every node of the hovered chain that the pointer entered or left
//   drag        IBeginDragHandler once the pointer has moved DragThreshold()
//               pixels from the press, then IDragHandler per move and
//               IEndDragHandler at the release, all to the nearest drag
//               handler above the press. A drag taken by someone other than
//               the press target releases the press and cancels its click
//               (so a button in a scrolled list does not click).
// Fingers leave their hovered chain at release; the mouse keeps hovering.
// PointerEventData::delta is the movement since the pointer's last event; a
// release where the last move (this frame or the one before) left the
// pointer carries that move's delta, so end-of-drag handlers can read a flick.
#include <vector>

#include "engine/math.h"
#include "engine/node.h"
#include "engine/platform.h"
#include "engine/pointer_events.h"

namespace engine {

// Sent on press to the drag handler that may receive the coming drag.
struct IInitializePotentialDragHandler {
  virtual ~IInitializePotentialDragHandler() = default;
  virtual void OnInitializePotentialDrag(const PointerEventData& e) = 0;
};

class PointerInput {
 public:
  // Makes this the frame loop's input handler. Canvases call it when enabled.
  static void Install();
  // The input handler: the frame's platform events plus anything injected.
  static void Process(const std::vector<InputEvent>& events);
  // Queued for the next frame, as if the platform had delivered it.
  static void InjectForTests(InputEvent event);
  // Forgets every pointer and the queue.
  static void Reset();

  // The primary pointer (mouse or first finger).
  static bool PrimaryPointerDownThisFrame() { return PointerDownThisFrame(0); }
  static bool PrimaryPointerUpThisFrame() { return PointerUpThisFrame(0); }
  static Vector2 PrimaryPointerPosition() { return PointerPosition(0); }
  static bool IsPointerDown(int pointerId = 0);
  static bool PointerDownThisFrame(int pointerId);
  static bool PointerUpThisFrame(int pointerId);
  // Last known position, screen pixels (origin bottom left).
  static Vector2 PointerPosition(int pointerId);
  // Pointers pressed right now.
  static int PressedCount();
  // The event record of a pointer (nullptr before its first event).
  static const PointerEventData* Data(int pointerId);

  // Pixels a press must travel before it becomes a drag. By default 10 px
  // per 360 px of the screen's short side (about 10 dp), at least 10.
  static float DragThreshold();
  static void SetDragThreshold(float pixels);  // 0 or less: the default

  // Seconds between two clicks on the same target that count as a double click.
  static constexpr double MULTI_CLICK_TIME = 0.3;

  // The nearest node at or above `from` with an enabled component of type T.
  template <typename T>
  static Node* FindHandler(Node* from);
};

template <typename T>
Node* PointerInput::FindHandler(Node* from) {
  for (Node* n = from; n; n = n->parent()) {
    for (auto& c : n->components())
      if (dynamic_cast<T*>(c.get()) && c->isActiveAndEnabled() && !c->IsBeingDestroyed()) return n;
  }
  return nullptr;
}

}  // namespace engine
