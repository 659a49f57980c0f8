#pragma once
// Pointer events. A component receives an event by deriving from the
// matching handler interface. The dispatcher (PointerInput) sends press,
// release, enter, exit, click and drag events to the topmost node under the
// pointer that accepts pointer input, bubbling up to the nearest ancestor
// with a handler for that event, as the usual engine contract does.
#include "engine/math.h"
#include "engine/object.h"

namespace engine {

class Node;

struct PointerEventData {
  int pointerId = 0;
  Vector2 position;        // screen pixels, origin bottom left, y up
  Vector2 delta;           // movement since the last event of this pointer
  Vector2 pressPosition;   // where the press began
  Ref<Node> pointerEnter;  // node the pointer is over
  Ref<Node> pointerPress;  // node that received the press
  Ref<Node> pointerDrag;   // node receiving drag events
  bool dragging = false;
  bool eligibleForClick = false;
  int clickCount = 0;
  // Set by a handler to stop bubbling or to refuse a drag (begin drag).
  mutable bool used = false;
};

struct IPointerDownHandler { virtual ~IPointerDownHandler() = default; virtual void OnPointerDown(const PointerEventData& e) = 0; };
struct IPointerUpHandler { virtual ~IPointerUpHandler() = default; virtual void OnPointerUp(const PointerEventData& e) = 0; };
struct IPointerEnterHandler { virtual ~IPointerEnterHandler() = default; virtual void OnPointerEnter(const PointerEventData& e) = 0; };
struct IPointerExitHandler { virtual ~IPointerExitHandler() = default; virtual void OnPointerExit(const PointerEventData& e) = 0; };
struct IPointerClickHandler { virtual ~IPointerClickHandler() = default; virtual void OnPointerClick(const PointerEventData& e) = 0; };
struct IBeginDragHandler { virtual ~IBeginDragHandler() = default; virtual void OnBeginDrag(const PointerEventData& e) = 0; };
struct IDragHandler { virtual ~IDragHandler() = default; virtual void OnDrag(const PointerEventData& e) = 0; };
struct IEndDragHandler { virtual ~IEndDragHandler() = default; virtual void OnEndDrag(const PointerEventData& e) = 0; };

}  // namespace engine
