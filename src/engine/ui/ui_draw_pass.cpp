#include "engine/ui/ui_draw_pass.h"

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdlib>
#include <memory>
#include <string>
#include <unordered_map>
#include <utility>
#include <vector>

#include "engine/frame_loop.h"
#include "engine/log.h"
#include "engine/object.h"
#include "engine/renderer.h"
#include "engine/resources.h"
#include "engine/ui/camera.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/graphic.h"
#include "engine/ui/ui_layout.h"
#include "engine/ui/ui_tree.h"

namespace engine {

namespace {
// A subtree drawn as one picture while it moves (FadeGroup::drawAsLayer).
struct LayerEntry {
  Ref<FadeGroup> group;
  uint64_t id = 0;      // the renderer's layer; 0: none
  DrawList content;     // what it holds, as at rest
  Rect area;            // screen pixels it holds
  int64_t lastPass = -1;
  int reuses = 0;       // passes it stood for content of nearly its colours
  bool failed = false;  // something in it cannot go into a layer: drawn directly
};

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
  std::unordered_map<const FadeGroup*, LayerEntry> layers;
  UiBatch layerBatch;
  DrawList layerContent;
  uint64_t lastLayerId = 0;
};

// An alpha that rounds to full in 8 bits draws as at rest.
constexpr float ALPHA_AT_REST = 254.5f / 255.f;
// Passes a picture stands for content of nearly its colours before it is drawn anew.
constexpr int MAX_LAYER_REUSES = 30;
// A layer left unused this many passes is forgotten.
constexpr int64_t LAYER_PASSES = 60;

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
  s.layers.clear();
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

// The same commands but for colours within half their range (a button
// greying to its disabled tint, 50 % alpha, as its screen fades out or its
// popup closes): a picture of one stands for the other while it moves.
bool NearlySame(const DrawList& a, const DrawList& b) {
  constexpr float MAX_TINT_STEP = 0.5f;
  if (a.Size() != b.Size()) return false;
  for (size_t i = 0; i < a.Size(); ++i) {
    DrawCommand x = a.Commands()[i];
    const DrawCommand& y = b.Commands()[i];
    const Color p = x.tint, q = y.tint;
    if (std::fabs(p.r - q.r) > MAX_TINT_STEP || std::fabs(p.g - q.g) > MAX_TINT_STEP ||
        std::fabs(p.b - q.b) > MAX_TINT_STEP || std::fabs(p.a - q.a) > MAX_TINT_STEP)
      return false;
    x.tint = y.tint;
    if (!(x == y)) return false;
  }
  return true;
}

// A moving layer's subtree as one command: its content as at rest, drawn into
// the renderer's layer at the motion's first frame (and again when it
// changes), then only blended, scaled about its pivot and faded. A button
// greying as its popup closes keeps the colour it had in the picture; once
// still, the subtree is drawn directly again. False: draw it item by item.
bool DrawAsLayer(const UiLayer& layer, Renderer& renderer) {
  auto& s = P();
  if (!layer.usable || layer.itemCount == 0 || !layer.group) return false;
  const bool moving = layer.alpha < ALPHA_AT_REST || layer.scale.x != 1 || layer.scale.y != 1;
  if (!moving || layer.scale.x <= 0 || layer.scale.y <= 0) return false;
  // Faded to nothing in 8 bits (a closing popup's last frames): its pieces
  // would draw no pixel either.
  if (layer.alpha < 0.5f / 255.f) return true;
  LayerEntry& e = s.layers[layer.group];
  if (e.group.Get() != layer.group) {
    if (e.id) renderer.ReleaseLayer(e.id);
    e = LayerEntry{};
    e.group = layer.group;
  }
  const int64_t pass = s.stats.passes;
  if (e.failed) {
    e.lastPass = pass;
    return false;
  }
  UiTree::CollectLayerAtRest(layer, s.layerBatch);
  s.layerContent.Clear();
  for (const UiItem& item : s.layerBatch.items) {
    s.layerContent.SetClip(item.clipped, item.clip);
    item.graphic->Draw(s.layerContent, item);
  }
  // The picture is taken again while what it shows is the same, or the same
  // but for colours near its own (for a while: a colour that keeps moving is
  // drawn anew now and then); anything else is drawn anew.
  const bool held = e.id != 0 && renderer.HasLayer(e.id);
  const bool same = held && s.layerContent.SameAs(e.content);
  const bool near = held && !same && e.reuses < MAX_LAYER_REUSES && NearlySame(s.layerContent, e.content);
  if (near) ++e.reuses;
  if (!same && !near) {
    const Vector2Int size = renderer.OutputSize();
    Rect area;
    for (const DrawCommand& c : s.layerContent.Commands()) area = area.Union(c.Bounds());
    area = area.Intersect(Rect(0, 0, static_cast<float>(size.x), static_cast<float>(size.y)));
    if (e.id) renderer.ReleaseLayer(e.id);
    e.id = 0;
    e.lastPass = pass;
    if (!area.HasArea()) return false;
    const uint64_t id = ++s.lastLayerId;
    if (!renderer.BeginLayer(id, area)) return false;
    s.layerContent.Execute(renderer);
    if (!renderer.EndLayer()) {
      e.failed = true;
      return false;
    }
    e.id = id;
    e.area = area;
    e.reuses = 0;
    std::swap(e.content, s.layerContent);
  }
  e.lastPass = pass;
  const Rect& r = e.area;
  const Vector2 o = layer.origin, k = layer.scale;
  s.current.SetClip(layer.clipped, layer.clip);
  s.current.AddLayer(e.id, r, Rect(o.x + (r.x - o.x) * k.x, o.y + (r.y - o.y) * k.y, r.width * k.x, r.height * k.y),
                     layer.alpha);
  return true;
}

void ForgetUnusedLayers(Renderer& renderer) {
  auto& s = P();
  for (auto it = s.layers.begin(); it != s.layers.end();) {
    if (s.stats.passes - it->second.lastPass > LAYER_PASSES || !it->second.group) {
      if (it->second.id) renderer.ReleaseLayer(it->second.id);
      it = s.layers.erase(it);
    } else {
      ++it;
    }
  }
}

// The frame's commands; with a renderer that holds layers, a moving layer's
// subtree becomes one command.
void BuildList(Renderer* renderer) {
  auto& s = P();
  UiTree::Collect(s.batches, s.order);
  s.current.Clear();
  const bool layers = renderer && renderer->SupportsLayers();
  size_t items = 0;
  for (int b : s.order) {
    const UiBatch& batch = s.batches[b];
    size_t nextLayer = 0;
    for (size_t i = 0; i < batch.items.size(); ++i) {
      size_t skip = 0;
      while (layers && nextLayer < batch.layers.size() && batch.layers[nextLayer].firstItem <= i) {
        const UiLayer& layer = batch.layers[nextLayer++];
        if (!skip && layer.firstItem == i && DrawAsLayer(layer, *renderer)) skip = layer.itemCount;
      }
      if (skip > 0) {
        i += skip - 1;
        items += skip;
        continue;
      }
      const UiItem& item = batch.items[i];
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
  BuildList(nullptr);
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
  if (!s.layers.empty()) ForgetUnusedLayers(renderer);
  BuildList(&renderer);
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
