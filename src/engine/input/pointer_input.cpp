/*
 * Turns raw pointer events into handler calls on UI nodes. Process runs once per batch: it clears
 * the down and up lists, then sends each event through Handle, which updates the pointer's record,
 * finds the node under it and calls the enter/exit, press, drag and release steps in a fixed
 * order. These steps share the Pointer record, where Press stores the targets that ProcessDrag and
 * Release use later. All state sits in one static InputState, which the query methods read.
 */
#include "engine/input/pointer_input.h"

#include <algorithm>

#include "engine/application.h"
#include "engine/frame_loop.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/ui_tree.h"

namespace engine {

namespace {

// What is remembered of one pointer between events. The record stays after a release, so the
// position and the click history outlive the press.
struct Pointer {
  int id = 0;
  bool down = false;
  PointerEventData data;
  std::vector<Ref<Node>> hovered;  // the entered chain, innermost first
  Ref<Node> lastClickTarget;
  double lastClickTime = -1;
  Vector2 lastMoveDelta;
  // Far enough back that a release in frame 0 finds no recent move: 0 - (-10) is 10, above the
  // limit of 1.
  int64_t lastMoveFrame = -10;
};

struct InputState {
  std::vector<Pointer> pointers;
  std::vector<InputEvent> injected;
  std::vector<int> downThisFrame;
  std::vector<int> upThisFrame;
  float dragThreshold = 0;
};
InputState& S() {
  static InputState s;
  return s;
}

Pointer* Find(int id) {
  for (auto& p : S().pointers)
    if (p.id == id) return &p;
  return nullptr;
}

// Adding a pointer can move the vector's storage, so a reference from here holds only until the
// next new id.
Pointer& Get(int id) {
  if (Pointer* p = Find(id)) return *p;
  S().pointers.push_back({});
  S().pointers.back().id = id;
  S().pointers.back().data.pointerId = id;
  return S().pointers.back();
}

// Calls `fn` on every enabled T of exactly this node; true when there was one.
template <typename T, typename Fn>
bool ExecuteOn(Node* node, Fn fn) {
  if (!node) return false;
  // Handlers can destroy the node, so the loop tests this reference before each step instead of
  // relying on the raw pointer.
  Ref<Node> keep(node);
  bool any = false;
  // Index loop: a handler may add components (or deactivate the node).
  for (size_t i = 0; keep && i < node->components().size(); ++i) {
    Component* c = node->components()[i].get();
    auto* t = dynamic_cast<T*>(c);
    if (!t || !c->isActiveAndEnabled() || c->IsBeingDestroyed()) continue;
    any = true;
    fn(t);
  }
  return any;
}

// To the nearest node with a handler; returns that node.
template <typename T, typename Fn>
Node* Bubble(Node* from, Fn fn) {
  Node* target = PointerInput::FindHandler<T>(from);
  if (target) ExecuteOn<T>(target, fn);
  return target;
}

// Fingers exist only while down; the mouse exists all the time.
bool IsTouchLike(int id) { return id != 0 || Application::isMobilePlatform(); }

void SendExit(Pointer& p, Node* n) {
  ExecuteOn<IPointerExitHandler>(n, [&](IPointerExitHandler* h) { h->OnPointerExit(p.data); });
}

void SendEnter(Pointer& p, Node* n) {
  ExecuteOn<IPointerEnterHandler>(n, [&](IPointerEnterHandler* h) { h->OnPointerEnter(p.data); });
}

// Exit the nodes of the old chain that are not above the new target, then
// enter the new target's chain up to the common ancestor.
void HandleEnterExit(Pointer& p, Node* target) {
  Node* old = p.data.pointerEnter.Get();
  if (!target || !old) {
    // The chain is copied and the record cleared before the handlers run, so they already see the
    // pointer as having left.
    auto chain = p.hovered;
    p.hovered.clear();
    p.data.pointerEnter = nullptr;
    for (auto& r : chain)
      if (Node* n = r.Get()) SendExit(p, n);
    if (!target) return;
  }
  if (old == target) return;
  Node* common = nullptr;
  if (old) {
    // Finds the nearest shared ancestor, which gets neither event. Going from A/B/C to A/D, the
    // common node is A: C and B are exited, then D is entered. Going from A/B/C up to A/B, only C
    // is exited and nothing is entered.
    for (Node* a = old; a && !common; a = a->parent())
      for (Node* b = target; b; b = b->parent())
        if (a == b) {
          common = a;
          break;
        }
    for (Node* n = old; n && n != common; n = n->parent()) {
      p.hovered.erase(std::remove_if(p.hovered.begin(), p.hovered.end(), [&](const Ref<Node>& r) { return r.Get() == n || !r; }),
                      p.hovered.end());
      SendExit(p, n);
    }
  }
  p.data.pointerEnter = target;
  std::vector<Node*> entered;
  for (Node* n = target; n && n != common; n = n->parent()) entered.push_back(n);
  for (Node* n : entered) {
    p.hovered.push_back(n);
    SendEnter(p, n);
  }
}

void ProcessDrag(Pointer& p, bool moved) {
  Node* drag = p.data.pointerDrag.Get();
  if (!drag || !p.down) return;
  if (!p.data.dragging) {
    // Measured from the press point, not per event: with a threshold of 10, three moves of 4
    // pixels in one direction start the drag at the third, at 12.
    if (Vector2::Distance(p.data.position, p.data.pressPosition) < PointerInput::DragThreshold()) return;
    // The flag carries the handler's answer, so a value left from an earlier event must not read
    // as a refusal.
    p.data.used = false;
    ExecuteOn<IBeginDragHandler>(drag, [&](IBeginDragHandler* h) { h->OnBeginDrag(p.data); });
    if (p.data.used) {
      // The handler refused the drag.
      p.data.pointerDrag = nullptr;
      p.data.used = false;
      return;
    }
    p.data.dragging = true;
  }
  Node* press = p.data.pointerPress.Get();
  // With pointerPress cleared, Release finds no press target and sends neither a second up nor a
  // click.
  if (press && press != drag) {
    ExecuteOn<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(p.data); });
    p.data.eligibleForClick = false;
    p.data.pointerPress = nullptr;
  }
  Node* d = p.data.pointerDrag.Get();
  // A release in place gets here with moved false, so it sends no drag step even when it carries
  // an earlier delta.
  if (d && moved)
    ExecuteOn<IDragHandler>(d, [&](IDragHandler* h) { h->OnDrag(p.data); });
}

void Press(Pointer& p, Node* hit) {
  p.down = true;
  p.data.pressPosition = p.data.position;
  p.data.delta = {0, 0};
  p.data.dragging = false;
  p.data.eligibleForClick = true;
  p.data.used = false;
  Node* pressed = Bubble<IPointerDownHandler>(hit, [&](IPointerDownHandler* h) { h->OnPointerDown(p.data); });
  if (!pressed) pressed = PointerInput::FindHandler<IPointerClickHandler>(hit);
  double now = Time::unscaledTimeAsDouble();
  // Each press is compared with the one before it, so a series can go on: presses on one target at
  // 0.0, 0.2 and 0.4 seconds count 1, 2 and 3, and one at 0.8 starts again at 1.
  if (pressed && p.lastClickTarget.Get() == pressed && now - p.lastClickTime < PointerInput::MULTI_CLICK_TIME) {
    ++p.data.clickCount;
  } else {
    p.data.clickCount = 1;
  }
  p.lastClickTime = now;
  p.lastClickTarget = pressed;
  p.data.pointerPress = pressed;
  // Searched from the hit, not from the press target, so the two may differ; ProcessDrag settles
  // which of them keeps the pointer.
  Node* drag = PointerInput::FindHandler<IDragHandler>(hit);
  p.data.pointerDrag = drag;
  if (drag)
    ExecuteOn<IInitializePotentialDragHandler>(
        drag, [&](IInitializePotentialDragHandler* h) { h->OnInitializePotentialDrag(p.data); });
}

void Release(Pointer& p, Node* hit) {
  p.down = false;
  Node* press = p.data.pointerPress.Get();
  if (press) ExecuteOn<IPointerUpHandler>(press, [&](IPointerUpHandler* h) { h->OnPointerUp(p.data); });
  // The click needs the same node on both sides. If a child took the press with a down handler and
  // only its parent handles clicks, the two differ and no click is sent.
  Node* clickTarget = PointerInput::FindHandler<IPointerClickHandler>(hit);
  if (press && press == clickTarget && p.data.eligibleForClick)
    ExecuteOn<IPointerClickHandler>(press, [&](IPointerClickHandler* h) { h->OnPointerClick(p.data); });
  Node* drag = p.data.pointerDrag.Get();
  // Comes after up and click, and only for a drag that really began; a press below the threshold
  // ends without it.
  if (drag && p.data.dragging) ExecuteOn<IEndDragHandler>(drag, [&](IEndDragHandler* h) { h->OnEndDrag(p.data); });
  p.data.pointerPress = nullptr;
  p.data.pointerDrag = nullptr;
  p.data.dragging = false;
  p.data.eligibleForClick = false;
  if (IsTouchLike(p.id)) HandleEnterExit(p, nullptr);
}

void Handle(const InputEvent& e) {
  using T = InputEvent::Type;
  if (e.type != T::PointerDown && e.type != T::PointerMove && e.type != T::PointerUp) return;
  Pointer& p = Get(e.pointerId);
  p.data.delta = e.position - p.data.position;
  p.data.position = e.position;
  // Taken before the delta may be replaced below, so it tells whether this event itself moved the
  // pointer.
  bool moved = !(p.data.delta == Vector2{0, 0});
  int64_t frame = Time::frameCount();
  // With the last move in frame 41, a release in frame 41 or 42 takes over its delta, and one in
  // frame 43 keeps zero.
  if (e.type == T::PointerUp && p.data.delta == Vector2{0, 0} && frame - p.lastMoveFrame <= 1) {
    // A finger usually lifts where its last move left it: the release then
    // carries that move, so a flick still reads as one at the drag's end.
    p.data.delta = p.lastMoveDelta;
  } else if (!(p.data.delta == Vector2{0, 0})) {
    p.lastMoveDelta = p.data.delta;
    p.lastMoveFrame = frame;
  }
  Node* hit = UiTree::Raycast(e.position).node;
  switch (e.type) {
    case T::PointerDown:
      if (p.down) Release(p, hit);  // a lost release: finish the old press first
      HandleEnterExit(p, hit);
      // Recorded first: press handlers ask whether the pointer went down this frame.
      S().downThisFrame.push_back(p.id);
      Press(p, hit);
      break;
    case T::PointerMove:
      HandleEnterExit(p, hit);
      ProcessDrag(p, moved);
      break;
    case T::PointerUp:
      // A release without a known press, such as one arriving after Reset, calls no handlers.
      if (!p.down) break;
      HandleEnterExit(p, hit);
      // The release may itself cross the threshold; the drag then begins here and Release ends it
      // at once.
      ProcessDrag(p, moved);
      S().upThisFrame.push_back(p.id);
      Release(p, hit);
      break;
    default: break;
  }
  // Anything the pointer does may change what the screen shows.
  FrameLoop::KeepAwake(0.25f);
}

}  // namespace

void PointerInput::Install() { FrameLoop::SetInputHandler(&PointerInput::Process); }

void PointerInput::Process(const std::vector<InputEvent>& events) {
  auto& s = S();
  // Cleared at the start, not the end, so the frame's later code can still ask what went down or
  // up.
  s.downThisFrame.clear();
  s.upThisFrame.clear();
  for (const InputEvent& e : events) Handle(e);
  // Take the queue first: a handler may inject again for the next frame.
  std::vector<InputEvent> injected;
  injected.swap(s.injected);
  for (const InputEvent& e : injected) Handle(e);
}

void PointerInput::InjectForTests(InputEvent event) {
  Install();
  S().injected.push_back(event);
}

// Handlers are not told: a pointer that was down or hovering gets no up, end-of-drag or exit call.
void PointerInput::Reset() {
  auto& s = S();
  s.pointers.clear();
  s.injected.clear();
  s.downThisFrame.clear();
  s.upThisFrame.clear();
  s.dragThreshold = 0;
}

bool PointerInput::IsPointerDown(int id) {
  Pointer* p = Find(id);
  return p && p->down;
}

bool PointerInput::PointerDownThisFrame(int id) {
  auto& v = S().downThisFrame;
  return std::find(v.begin(), v.end(), id) != v.end();
}

bool PointerInput::PointerUpThisFrame(int id) {
  auto& v = S().upThisFrame;
  return std::find(v.begin(), v.end(), id) != v.end();
}

Vector2 PointerInput::PointerPosition(int id) {
  Pointer* p = Find(id);
  return p ? p->data.position : Vector2{};
}

int PointerInput::PressedCount() {
  int n = 0;
  for (auto& p : S().pointers) n += p.down ? 1 : 0;
  return n;
}

// Points into the pointer list, so it must not be kept across a new pointer id or Reset.
const PointerEventData* PointerInput::Data(int id) {
  Pointer* p = Find(id);
  return p ? &p->data : nullptr;
}

float PointerInput::DragThreshold() {
  // A set value is used as it is, without the minimum of 10 below.
  if (S().dragThreshold > 0) return S().dragThreshold;
  Vector2 screen = Canvas::ScreenSize();
  float shortSide = std::min(screen.x, screen.y);
  // A short side of 720 gives 20 pixels; one of 320 would give 8.9 and is raised to 10.
  return std::max(10.f, 10.f * shortSide / 360.f);
}

void PointerInput::SetDragThreshold(float pixels) { S().dragThreshold = pixels > 0 ? pixels : 0; }

}  // namespace engine
