/*
 * Shows a painting that is completed quadrant by quadrant, and can fade in its high-resolution
 * version. SetPortrait runs the usual path: hide the high-resolution widget, make a layer of the
 * picture's size, draw the finished quadrants at once, then start a routine that reveals the new
 * one ring by ring. Both drawing steps write through SetPixels into `pixels_`, which SetImage must
 * have created first. DespixelateAnimation works apart from that layer, on a texture of its own.
 */
#include "progress/complete_portrait.h"

#include <algorithm>
#include <numeric>

#include "core/level_reader.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/ui/texture_image.h"
#include "ui/sfx.h"

namespace {

// Wait before the sound and the reveal. SectionAnimationTime does not include it, so a caller
// timing the whole routine must add it.
constexpr float SECTION_REVEAL_DELAY = 1.5f;

}  // namespace

void CompletePortrait::SetImage(int width, int height) {
  // The base class gets the new size before the layer is created, and the previous layer is
  // disposed of so that only one is held.
  PixelAnimatedImage::SetImage(width, height);
  if (pixels_) DisposePixelLayer(pixels_);
  pixels_ = CreatePixelLayer();
}

// Only hides the high-resolution widget through its tint; the pixel layer keeps its content.
// DespixelateAnimation sets the tint back to white.
void CompletePortrait::Clear() {
  if (auto* widget = highResImage.Get()) widget->color = engine::Color::Clear();
}

// `colors` is read row by row, `width` entries to a row. A block 2 wide placed at x = 3 on a layer
// 4 wide draws its first column only: x = 4 would land on index 4, the start of the next row. Does
// nothing before SetImage has made a layer.
void CompletePortrait::SetPixels(int xStart, int yStart, int width, int height,
                                 const std::vector<engine::Color>& colors) {
  if (!pixels_) return;
  const int w = Width();
  const int h = Height();
  for (int r = 0; r < height; ++r) {
    const int y = yStart + r;
    if (y < 0 || y >= h) continue;
    for (int c = 0; c < width; ++c) {
      const int x = xStart + c;
      const size_t from = static_cast<size_t>(r) * static_cast<size_t>(width) + static_cast<size_t>(c);
      // A block that does not fit the layer (a picture of another size) is cut, never wrapped.
      if (x < 0 || x >= w || from >= colors.size()) continue;
      (*pixels_)[static_cast<size_t>(x + y * w)] = colors[from];
    }
  }
}

void CompletePortrait::SetSection(const engine::TexturePtr& picture, PortraitSection completedSection,
                                  PortraitSection sectionToCheck, int w, int h, const engine::TexturePtr& /*result*/) {
  if (!picture) return;
  const engine::Vector2Int origin = LevelReader::GetQuadrantPixelPosition(*picture, sectionToCheck);
  std::vector<engine::Color> block;
  if (HasSection(completedSection, sectionToCheck)) {
    block = picture->GetPixels(origin.x, origin.y, w, h);
    RemoveTransparency(block);
  } else {
    // A quadrant not yet completed is overwritten with clear pixels, which erases whatever the
    // layer held there. The max keeps a negative product from becoming a huge size_t.
    block.assign(static_cast<size_t>(std::max(0, w * h)), engine::Color::Clear());
  }
  SetPixels(origin.x, origin.y, w, h, block);
}

void CompletePortrait::SetCompletedSections(const engine::TexturePtr& picture, PortraitSection completedSections) {
  // With nothing completed the layer is neither redrawn nor shown, so the reveal routine has to
  // call ShowPicture itself.
  if (!picture || completedSections == PortraitSection::None) return;
  const int w = picture->width() / 2;
  const int h = picture->height() / 2;
  for (PortraitSection section : {PortraitSection::LowerLeft, PortraitSection::LowerRight, PortraitSection::UpperLeft,
                                  PortraitSection::UpperRight})
    SetSection(picture, completedSections, section, w, h);
  SetDirty();
  ShowPicture();
}

engine::RoutineHandle CompletePortrait::AddNewCompletedSection(const engine::TexturePtr& picture,
                                                               PortraitSection completedSection) {
  if (completedSection == PortraitSection::None) return {};
  return StartRoutine(AddNewCompletedSectionAnimation(picture, completedSection));
}

float CompletePortrait::SectionAnimationTime(int width, int height) const {
  const float length = completeSectionLayerAnimationSpeed;
  const float delay = length * completeSectionLayerAnimationOffset;
  return delay * static_cast<float>(std::max(width / 2, height / 2)) + length;
}

// `picture` is taken by value so the coroutine holds its own pointer across the waits; a reference
// could dangle once the caller has returned.
engine::Routine CompletePortrait::AddNewCompletedSectionAnimation(engine::TexturePtr picture,
                                                                  PortraitSection completedSection) {
  co_await engine::Seconds{SECTION_REVEAL_DELAY};
  SFX::Play(completedSection == PortraitSection::All ? "level-complete-completed-painting"
                                                     : "level-complete-completed-section");
  // Tested after the sound, so a null picture still plays it and merely skips the drawing.
  if (!picture) co_return;

  const int w = picture->width() / 2;
  const int h = picture->height() / 2;
  // All reveals the lower-left block, as one ring.
  const engine::Vector2Int origin = LevelReader::GetQuadrantPixelPosition(*picture, completedSection);
  std::vector<engine::Color> target = picture->GetPixels(origin.x, origin.y, w, h);
  RemoveTransparency(target);
  // A pixel's ring does not change during the reveal, so it is worked out once and not on each
  // frame.
  std::vector<int> ring(target.size());
  for (int y = 0; y < h; ++y)
    for (int x = 0; x < w; ++x) ring[static_cast<size_t>(x + y * w)] = GetLayerIndex(x, y, w, h, completedSection);

  const float length = completeSectionLayerAnimationSpeed;
  const float delay = length * completeSectionLayerAnimationOffset;
  // For All every ring is 0 and the block changes as one, yet the loop still runs for the full
  // time computed from the picture's size.
  const float total = SectionAnimationTime(picture->width(), picture->height());
  std::vector<engine::Color> block(target.size());
  // The first section of a painting has no solved quadrant before it, so
  // nothing has shown the picture yet: the reveal must not rely on that.
  ShowPicture();
  float elapsed = 0;
  while (elapsed < total) {
    // Time is added before drawing, so the last pass runs with `elapsed` at or past `total` and
    // the outermost ring is not left short of its end.
    elapsed += engine::Time::deltaTime();
    for (size_t i = 0; i < target.size(); ++i)
      block[i] = GetPixelColor(target[i], IntervalProgress(delay * static_cast<float>(ring[i]), length, elapsed));
    SetPixels(origin.x, origin.y, w, h, block);
    SetDirty();
    co_await engine::NextFrame{};
  }
}

// Sections in `completedSections` are drawn at once. If `newSection` were among them, its quadrant
// would stand finished during the delay and then vanish as the reveal starts from clear.
engine::RoutineHandle CompletePortrait::SetPortrait(const engine::TexturePtr& picture,
                                                    PortraitSection completedSections, PortraitSection newSection) {
  Clear();
  if (picture) SetImage(picture->width(), picture->height());
  SetCompletedSections(picture, completedSections);
  return AddNewCompletedSection(picture, newSection);
}

engine::Routine CompletePortrait::DespixelateAnimation(engine::TexturePtr highRes) {
  const engine::Ref<engine::TextureImage> widgetRef = highResImage;
  if (!highRes || !widgetRef) co_return;
  const int w = highRes->width();
  const int h = highRes->height();
  // The pixel coordinates below are found by dividing by w, so an empty picture has to leave here.
  if (w <= 0 || h <= 0) co_return;

  // Every pixel starts with its own colour and no alpha, so only alpha
  // changes from here on.
  std::vector<engine::Color> shown = highRes->GetPixels();
  for (auto& c : shown) c.a = 0;
  auto picture = std::make_shared<engine::Texture>(w, h);
  picture->name = highRes->name.empty() ? "Despixelated" : highRes->name + " (emerging)";
  picture->filterMode = highRes->filterMode;
  picture->SetPixels(shown);
  picture->Apply();
  widgetRef->texture = picture;

  std::vector<float> threshold(shown.size());
  for (size_t i = 0; i < shown.size(); ++i) {
    // Undoes i = x + y * w: with w = 4, index 6 is x = 2, y = 1.
    const int x = static_cast<int>(i % static_cast<size_t>(w));
    const int y = static_cast<int>(i / static_cast<size_t>(w));
    // Perlin noise varies smoothly, so neighbouring pixels get similar thresholds and the painting
    // emerges in patches. A smaller noiseScale makes the patches larger.
    threshold[i] = engine::PerlinNoise(noiseScale * static_cast<float>(x), noiseScale * static_cast<float>(y));
  }
  // A pixel shows once p + n >= 1 and p only grows, so walking the pixels
  // from the highest noise down touches each one once instead of rewriting
  // the whole painting every frame.
  std::vector<size_t> order(shown.size());
  std::iota(order.begin(), order.end(), size_t{0});
  std::stable_sort(order.begin(), order.end(), [&](size_t a, size_t b) { return threshold[a] > threshold[b]; });
  const std::vector<engine::Color>& source = highRes->GetPixels();

  // Safe to show only now: the widget already has the new texture, whose pixels all have zero
  // alpha, so nothing flashes up.
  widgetRef->color = engine::Color::White();
  size_t next = 0;
  float elapsed = 0;
  while (elapsed < despixelationAnimationTime) {
    elapsed += engine::Time::deltaTime();
    const float p = std::min(1.f, elapsed / despixelationAnimationTime);
    const size_t before = next;
    // A pixel with noise 0.7 appears once p reaches 0.3, which is 0.6 seconds into a 2 second
    // animation. `next` carries over between frames, and the sort lets the loop stop at the first
    // pixel not yet due.
    while (next < order.size() && p + threshold[order[next]] >= 1) {
      const size_t i = order[next++];
      engine::Color c = source[i];
      // Shows the pixel fully opaque, whatever alpha the source has.
      c.a = 1;
      picture->SetPixel(static_cast<int>(i % static_cast<size_t>(w)), static_cast<int>(i / static_cast<size_t>(w)), c);
    }
    if (next != before) picture->Apply();
    co_await engine::NextFrame{};
  }
}

// Fades from clear to white in the first half and from white to the final colour in the second: t
// = 0.25 is halfway to white, t = 0.75 halfway from white to `finalColor`. The clamp holds pixels
// clear before their turn and finished after it.
engine::Color CompletePortrait::GetPixelColor(engine::Color finalColor, float t) {
  t = engine::math::Clamp01(t);
  if (t < 0.5f) return engine::Color::Lerp(engine::Color::Clear(), engine::Color::White(), t / 0.5f);
  return engine::Color::Lerp(engine::Color::White(), finalColor, (t - 0.5f) / 0.5f);
}

// Rings grow outwards from the painting's centre, with y counted upwards. In a 32 by 32 lower-left
// quadrant the pixel at (31, 31) touches the centre and gets 1, while (0, 0) in the far corner
// gets 32. The upper-right quadrant meets the centre at its own (0, 0), so it uses x and y
// directly and starts at 0.
int CompletePortrait::GetLayerIndex(int x, int y, int w, int h, PortraitSection section) {
  switch (section) {
    case PortraitSection::LowerLeft: return std::max(w - x, h - y);
    case PortraitSection::UpperLeft: return std::max(w - x, y);
    case PortraitSection::UpperRight: return std::max(x, y);
    case PortraitSection::LowerRight: return std::max(x, h - y);
    // All and other combined values share ring 0, so their pixels change together.
    default: return 0;
  }
}

// Changes alpha alone, so a fully transparent pixel becomes visible in whatever colour it has
// stored.
void CompletePortrait::RemoveTransparency(std::vector<engine::Color>& colors) {
  for (auto& c : colors) c.a = 1;
}
