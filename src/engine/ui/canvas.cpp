/*
 * Keeps a list of enabled canvases and lays each root out over the screen at a computed scale.
 * Refresh reads the screen size, turns it into scaleFactor_ and hands both to the node as its
 * layout root. Nested canvases skip that and borrow the outermost canvas's factor by walking up
 * the parents. OnEnable also installs drawing and pointer input.
 */
#include "engine/ui/canvas.h"

#include <algorithm>
#include <cmath>

#include "engine/frame_loop.h"
#include "engine/input/pointer_input.h"
#include "engine/node.h"
#include "engine/platform.h"
#include "engine/reference_screen.h"
#include "engine/ui/ui_draw_pass.h"

namespace engine {

namespace {
std::vector<Canvas*>& EnabledCanvases() {
  static std::vector<Canvas*> list;
  return list;
}
}  // namespace

const std::vector<Canvas*>& Canvas::Enabled() { return EnabledCanvases(); }

Vector2 Canvas::ScreenSize() {
  Platform* p = FrameLoop::GetPlatform();
  if (!p) return {REFERENCE_WIDTH, REFERENCE_HEIGHT};
  Vector2Int s = p->ScreenSize();
  return {static_cast<float>(s.x), static_cast<float>(s.y)};
}

float Canvas::ComputeScaleFactor(Vector2 screen, Vector2 reference, ScreenMatchMode mode, float match) {
  // A zero or negative size would break the divisions and logarithms below, so it falls back to 1.
  if (reference.x <= 0 || reference.y <= 0 || screen.x <= 0 || screen.y <= 0) return 1;
  float sx = screen.x / reference.x;
  float sy = screen.y / reference.y;
  switch (mode) {
    // A 1080 × 2400 screen over a 1080 × 1920 reference gives sx 1 and sy 1.25: Expand takes 1,
    // Shrink 1.25.
    case ScreenMatchMode::Expand: return std::min(sx, sy);
    case ScreenMatchMode::Shrink: return std::max(sx, sy);
    case ScreenMatchMode::MatchWidthOrHeight: {
      // Blend in log space so that halfway between a 2× and a 0.5× fit is 1×.
      float t = math::Clamp01(match);
      return std::exp2(math::Lerp(std::log2(sx), std::log2(sy), t));
    }
  }
  return 1;
}

bool Canvas::isRootCanvas() const {
  for (const Node* n = node() ? node()->parent() : nullptr; n; n = n->parent())
    if (n->GetComponent<Canvas>()) return false;
  return true;
}

Canvas* Canvas::rootCanvas() {
  // The walk goes on past the first match, so the last canvas found, the outermost, wins.
  Canvas* root = this;
  for (const Node* n = node() ? node()->parent() : nullptr; n; n = n->parent())
    if (auto* c = n->GetComponent<Canvas>()) root = c;
  return root;
}

float Canvas::scaleFactor() const {
  if (isRootCanvas()) return scaleFactor_;
  // A nested canvas's own scaleFactor_ isn't updated by Refresh, so the root's is read.
  return const_cast<Canvas*>(this)->rootCanvas()->scaleFactor_;
}

void Canvas::Refresh() {
  if (!node() || !isRootCanvas()) return;
  Vector2 screen = ScreenSize();
  scaleFactor_ = ComputeScaleFactor(screen, referenceResolution, screenMatchMode, matchWidthOrHeight);
  node()->SetLayoutRoot(Rect(0, 0, screen.x, screen.y), {scaleFactor_, scaleFactor_});
}

void Canvas::Awake() { Refresh(); }

void Canvas::OnEnable() {
  EnabledCanvases().push_back(this);
  // A canvas is what makes a scene a UI: make sure drawing and input are wired.
  UiDrawPass::Install();
  PointerInput::Install();
  Refresh();
  FrameLoop::RequestRedraw();
}

void Canvas::OnDisable() {
  auto& list = EnabledCanvases();
  // Removing this way keeps the remaining order, on which ties in sortOrder depend.
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
  FrameLoop::RequestRedraw();
}

Canvas* Canvas::Of(const Node* node) {
  for (const Node* n = node; n; n = n->parent())
    if (auto* c = n->GetComponent<Canvas>()) return c;
  return nullptr;
}

float Canvas::ScaleFactorOf(const Node* node) {
  Canvas* c = Of(node);
  return c ? c->scaleFactor() : 1.f;
}

}  // namespace engine
