/*
 * Redraws a subtree into an off-screen picture when its draw list differs from the one last
 * rendered there. Prepare lays out the node, collects its graphics and compares lists; Render then
 * executes the new list and keeps it for the next comparison. Each needed redraw also gives the
 * picture a fresh number in a table shared by the cameras, which ContentVersion reads.
 */
#include "engine/ui/camera.h"

#include <algorithm>
#include <unordered_map>
#include <utility>

#include "engine/frame_loop.h"
#include "engine/node.h"
#include "engine/renderer.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_draw_pass.h"
#include "engine/ui/ui_tree.h"

namespace engine {

namespace {
std::vector<Camera*>& EnabledCameras() {
  static std::vector<Camera*> list;
  return list;
}

struct PictureVersion {
  std::weak_ptr<RenderTexture> picture;
  uint64_t version = 0;
};
std::unordered_map<const RenderTexture*, PictureVersion>& Versions() {
  static std::unordered_map<const RenderTexture*, PictureVersion> map;
  return map;
}
// Starts at 1 because ContentVersion returns 0 for an unknown picture.
uint64_t g_nextVersion = 1;

void Bump(const RenderTexturePtr& picture) {
  auto& map = Versions();
  if (map.size() > 64) std::erase_if(map, [](auto& e) { return e.second.picture.expired(); });
  auto& entry = map[picture.get()];
  entry.picture = picture;
  entry.version = g_nextVersion++;
}
}  // namespace

const std::vector<Camera*>& Camera::Enabled() { return EnabledCameras(); }

uint64_t Camera::ContentVersion(const RenderTexture* picture) {
  auto& map = Versions();
  auto it = map.find(picture);
  // Keys are bare addresses, so an entry left by a destroyed picture must not answer for a new one
  // at the same address.
  if (it == map.end() || it->second.picture.expired()) return 0;
  return it->second.version;
}

void Camera::Refresh() {
  if (!node() || !targetTexture) return;
  float ppu = pixelsPerUnit > 0 ? pixelsPerUnit : 1;
  node()->SetLayoutRoot(Rect(0, 0, static_cast<float>(targetTexture->width()), static_cast<float>(targetTexture->height())),
                        {ppu, ppu});
}

void Camera::OnEnable() {
  EnabledCameras().push_back(this);
  UiDrawPass::Install();
  // Forgetting the old comparison makes the first Prepare after enabling ask for a redraw even if
  // the list is unchanged.
  havePrevious_ = false;
  Refresh();
}

void Camera::OnDisable() {
  auto& list = EnabledCameras();
  list.erase(std::remove(list.begin(), list.end(), this), list.end());
}

bool Camera::Prepare(bool force) {
  pending_ = false;
  if (!node() || !targetTexture || targetTexture->Empty()) return false;
  Refresh();
  static UiBatch batch;
  UiTree::CollectSubtree(node(), batch);
  current_.Clear();
  for (const UiItem& item : batch.items) {
    current_.SetClip(item.clipped, item.clip);
    item.graphic->Draw(current_, item);
  }
  Vector2Int size{targetTexture->width(), targetTexture->height()};
  bool changed = force || !havePrevious_ || lastTarget_ != targetTexture.get() || !(size == lastSize_) ||
                 !current_.SameAs(previous_);
  if (!changed) return false;
  pending_ = true;
  // The new version goes out now, so the screen list built next sees the change.
  Bump(targetTexture);
  return true;
}

void Camera::Render(Renderer& renderer) {
  if (!pending_ || !targetTexture) return;
  pending_ = false;
  renderer.SetTarget(targetTexture.get());
  renderer.Clear(backgroundColor);
  current_.Execute(renderer);
  renderer.SetTarget(nullptr);
  // previous_ must hold what the picture now shows; the older list lands in current_, which the
  // next Prepare clears.
  std::swap(current_, previous_);
  havePrevious_ = true;
  lastTarget_ = targetTexture.get();
  lastSize_ = {targetTexture->width(), targetTexture->height()};
  ++renderCount_;
}

}  // namespace engine
