#include "engine/ui/ui_draw_pass.h"

#include <algorithm>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/frame_loop.h"
#include "engine/log.h"
#include "engine/renderer.h"
#include "engine/resources.h"
#include "engine/ui/camera.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_tree.h"

namespace engine {

namespace {
struct PassState {
  DrawList current;
  DrawList previous;
  bool havePrevious = false;
  Color clear = Color::Black();
  Color lastClear = Color::Black();
  std::vector<UiBatch> batches;
  std::vector<int> order;
  UiDrawPass::Stats stats;
  bool partialRedraw = true;
  bool checkPartial = false;
};

// Past this share of the screen a whole frame costs about the same and
// draws fewer commands twice.
constexpr float MAX_PARTIAL_SHARE = 0.5f;
// Changes far apart are drawn as this many areas at most.
constexpr size_t MAX_PARTIAL_AREAS = 4;
PassState& P() {
  static PassState s;
  return s;
}
}  // namespace

void UiDrawPass::Install() { FrameLoop::SetDrawPass(&UiDrawPass::Run); }

void UiDrawPass::SetClearColor(Color color) { P().clear = color; }
void UiDrawPass::SetPartialRedraw(bool on) { P().partialRedraw = on; }
void UiDrawPass::SetCheckPartialFrames(bool on) { P().checkPartial = on; }
Color UiDrawPass::ClearColor() { return P().clear; }
const UiDrawPass::Stats& UiDrawPass::stats() { return P().stats; }
const DrawList& UiDrawPass::LastDrawn() { return P().previous; }

void UiDrawPass::Reset() {
  auto& s = P();
  s.current.Clear();
  s.previous.Clear();
  s.havePrevious = false;
  s.stats = {};
}

namespace {
// Whether a pixel (rows from the bottom, as pictures and the UI count) lies in one of the areas.
bool InAreas(const std::vector<Rect>& areas, size_t x, size_t y) {
  const float cx = static_cast<float>(x) + 0.5f, cy = static_cast<float>(y) + 0.5f;
  return std::any_of(areas.begin(), areas.end(),
                     [&](const Rect& r) { return cx >= r.x && cx < r.xMax() && cy >= r.y && cy < r.yMax(); });
}

// The partial frame just presented against the same list drawn whole. A frame
// that drew a moving picture from a near copy is approximate by design inside
// the areas it redrew (the next pass draws it exactly and whole); outside them
// it must still be the whole frame's.
void CheckPartialFrame(Renderer& renderer, const DrawList& list, Color clear, const std::vector<Rect>& areas) {
  auto& s = P();
  const bool approximate = renderer.WantsExactRedraw();
  const std::shared_ptr<Texture> partial = renderer.ReadPixels();
  renderer.BeginFrame(clear);
  list.Execute(renderer);
  const std::shared_ptr<Texture> whole = renderer.ReadPixels();
  renderer.EndFrame();
  if (!partial || !whole) return;
  ++s.stats.checked;
  if (approximate) ++s.stats.approximate;
  std::string where;
  if (partial->width() != whole->width() || partial->height() != whole->height()) {
    where = "another size";
  } else {
    const auto& a = partial->Pixels32();
    const auto& b = whole->Pixels32();
    const size_t w = static_cast<size_t>(whole->width());
    size_t x0 = w, y0 = SIZE_MAX, x1 = 0, y1 = 0;
    for (size_t i = 0; i < a.size(); ++i)
      if (!(a[i] == b[i]) && !(approximate && InAreas(areas, i % w, i / w))) {
        x0 = std::min(x0, i % w);
        x1 = std::max(x1, i % w);
        y0 = std::min(y0, i / w);
        y1 = i / w;
      }
    if (y0 == SIZE_MAX) return;
    where = "(" + std::to_string(x0) + ", " + std::to_string(y0) + ") to (" + std::to_string(x1) + ", " +
            std::to_string(y1) + ") (from the bottom left)";
  }
  ++s.stats.mismatched;
  std::string drawn;
  for (const Rect& r : areas)
    drawn += " [" + std::to_string(static_cast<int>(r.x)) + " " + std::to_string(static_cast<int>(r.y)) + " " +
             std::to_string(static_cast<int>(r.width)) + "x" + std::to_string(static_cast<int>(r.height)) + "]";
  Log::Warning("Partial frame differs from a whole frame at " + where + "; redrawn:" + drawn);
  // Both frames as pictures, to look at (NONOGRAM_CHECK_PARTIAL_FRAMES_DIR, a folder that exists).
  if (const char* dir = std::getenv("NONOGRAM_CHECK_PARTIAL_FRAMES_DIR"); dir && *dir) {
    Resources::SavePng(*partial, std::string(dir) + "/partial-" + std::to_string(s.stats.mismatched) + ".png");
    Resources::SavePng(*whole, std::string(dir) + "/whole-" + std::to_string(s.stats.mismatched) + ".png");
  }
}

void BuildList() {
  auto& s = P();
  UiTree::Collect(s.batches, s.order);
  s.current.Clear();
  size_t items = 0;
  for (int b : s.order) {
    for (const UiItem& item : s.batches[b].items) {
      s.current.SetClip(item.clipped, item.clip);
      item.graphic->Draw(s.current, item);
      ++items;
    }
  }
  s.stats.items = items;
  s.stats.commands = s.current.Size();
}
}  // namespace

const DrawList& UiDrawPass::BuildFrame() {
  UiLayout::Run();
  BuildList();
  return P().current;
}

bool UiDrawPass::Run(Renderer& renderer, bool force) {
  auto& s = P();
  ++s.stats.passes;
  UiLayout::Run();
  // Cameras first: a picture drawn anew gets a new version, which the screen
  // list below then sees as a change wherever the picture is shown.
  std::vector<Camera*> cameras = Camera::Enabled();
  bool anyCamera = false;
  for (Camera* c : cameras) anyCamera = c->Prepare(force) || anyCamera;
  BuildList();
  if (anyCamera)
    for (Camera* c : cameras) c->Render(renderer);
  // A frame that drew a moving picture from a near copy is drawn again,
  // exactly and whole, once nothing moves any more.
  const bool redoApproximate = renderer.WantsExactRedraw();
  bool changed = force || !s.havePrevious || !s.current.SameAs(s.previous) || !(s.clear == s.lastClear) ||
                 redoApproximate;
  if (!changed) {
    ++s.stats.skipped;
    return anyCamera;
  }
  // Only the pixels where the two lists differ, when the backend kept the last
  // frame: a few areas apart where it can draw them so, else their box.
  std::vector<Rect> areas;
  if (!force && !redoApproximate && s.havePrevious && s.partialRedraw && s.clear == s.lastClear) {
    const Vector2Int size = renderer.OutputSize();
    const Rect screen(0, 0, static_cast<float>(size.x), static_cast<float>(size.y));
    areas = s.current.DamageAreasSince(s.previous, renderer.SeveralPartialAreas() ? MAX_PARTIAL_AREAS : 1);
    double covered = 0;
    for (Rect& r : areas) {
      r = r.Intersect(screen);
      covered += r.width > 0 && r.height > 0 ? static_cast<double>(r.width) * r.height : 0;
    }
    std::erase_if(areas, [](const Rect& r) { return r.width <= 0 || r.height <= 0; });
    if (areas.empty() || covered > MAX_PARTIAL_SHARE * screen.width * screen.height ||
        !renderer.BeginPartialFrame(s.clear, areas[0]))
      areas.clear();
    else
      s.stats.lastAreaShare = covered / std::max(1.0, static_cast<double>(size.x) * size.y);
  }
  if (!areas.empty()) {
    for (size_t i = 0; i < areas.size(); ++i) {
      if (i > 0) renderer.NextPartialArea(s.clear, areas[i]);
      s.current.Execute(renderer, areas[i]);
    }
    ++s.stats.partial;
    renderer.EndFrame();
    if (s.checkPartial) CheckPartialFrame(renderer, s.current, s.clear, areas);
  } else {
    renderer.BeginFrame(s.clear);
    s.current.Execute(renderer);
    s.stats.lastAreaShare = 1;
    renderer.EndFrame();
  }
  std::swap(s.current, s.previous);
  s.havePrevious = true;
  s.lastClear = s.clear;
  ++s.stats.drawn;
  return true;
}

}  // namespace engine
