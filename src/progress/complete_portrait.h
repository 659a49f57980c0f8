#pragma once
// The painting of the completion screen: the low-resolution painting with
// its solved quadrants in place, the newly solved quadrant appearing as rings
// that spread from the painting's centre, and above it the high-resolution
// painting, which emerges pixel by pixel through a noise pattern once all
// four quadrants are done.
#include <vector>

#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/texture.h"
#include "helpers/game_types.h"
#include "progress/pixel_animated_image.h"

namespace engine {
class TextureImage;
}

class CompletePortrait : public PixelAnimatedImage {
 public:
  // Set while authoring: shows the high-resolution painting, above the
  // low-resolution picture.
  engine::Ref<engine::TextureImage> highResImage;
  // Sampling step of the noise that orders the emergence.
  float noiseScale = 1000.1f;
  // Seconds each cell of a new quadrant takes to appear.
  float completeSectionLayerAnimationSpeed = 0.35f;
  // Delay between rings, as a fraction of that time.
  float completeSectionLayerAnimationOffset = 0.15f;
  // Seconds the high-resolution painting takes to emerge.
  float despixelationAnimationTime = 3.5f;

  // Remakes the picture at that size with a new, transparent layer of its own.
  void SetImage(int width, int height) override;
  // The high-resolution painting fully transparent.
  void Clear();
  // Every quadrant of the set shown at once (alpha 1), the others transparent.
  void SetCompletedSections(const engine::TexturePtr& picture, PortraitSection completedSections);
  // One quadrant of SetCompletedSections: `sectionToCheck`'s w by h block,
  // from the picture when `completedSection` holds it, else transparent. The
  // last argument is not used.
  void SetSection(const engine::TexturePtr& picture, PortraitSection completedSection, PortraitSection sectionToCheck,
                  int w, int h, const engine::TexturePtr& result = nullptr);
  // Copies a width by height block (row-major, bottom row first) into the layer.
  void SetPixels(int xStart, int yStart, int width, int height, const std::vector<engine::Color>& colors);
  // Starts the ring reveal of one quadrant; an empty handle for None.
  engine::RoutineHandle AddNewCompletedSection(const engine::TexturePtr& picture, PortraitSection completedSection);
  // The reveal itself: 1.5 s, the sound, then the rings.
  engine::Routine AddNewCompletedSectionAnimation(engine::TexturePtr picture, PortraitSection completedSection);
  // Clear, the picture's size, the solved quadrants, then the new one's reveal.
  engine::RoutineHandle SetPortrait(const engine::TexturePtr& picture, PortraitSection completedSections,
                                    PortraitSection newSection);
  // The high-resolution painting emerges over despixelationAnimationTime.
  engine::Routine DespixelateAnimation(engine::TexturePtr highRes);

  // A cell's fade at t: transparent to white over the first half, white to
  // its colour over the second.
  static engine::Color GetPixelColor(engine::Color finalColor, float t);
  // The ring of cell (x, y) of a w by h quadrant block, counted from the
  // block's corner at the painting's centre; 0 for anything but one quadrant.
  static int GetLayerIndex(int x, int y, int w, int h, PortraitSection section);
  static void RemoveTransparency(std::vector<engine::Color>& colors);
  // Seconds the rings of a w by h painting take: offset × max(w / 2, h / 2) + speed.
  float SectionAnimationTime(int width, int height) const;

  const PixelLayer& pixels() const { return pixels_; }

 private:
  PixelLayer pixels_;
};
