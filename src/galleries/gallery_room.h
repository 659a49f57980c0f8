#pragma once
// One room of the gallery, one page of its view: a background and its
// frames (four in the room template), filled in hanging order.
#include <cstdint>
#include <utility>
#include <vector>

#include "engine/component.h"
#include "engine/object.h"
#include "engine/texture.h"

namespace engine {
class Image;
}
class GalleryPaintingFrame;

class GalleryRoom : public engine::Component {
 public:
  engine::Ref<engine::Image> background;
  std::vector<engine::Ref<GalleryPaintingFrame>> paintingFrames;
  int32_t paintingSlotsFilled = 0;

  int32_t paintingSlotsEmpty() const;
  bool isFull() const { return paintingFrames.empty() || paintingSlotsEmpty() == 0; }

  // Shows the background and the paintings in the first frames (marked new),
  // the other frames empty. False (logged) when there are more paintings than frames.
  bool Set(engine::TexturePtr backgroundPicture, const std::vector<engine::TexturePtr>& paintings);
  // The background alone (a room built without one gets it once it comes near).
  void SetBackground(engine::TexturePtr backgroundPicture);
  // Hangs each (picture, isNew) in the next free frame, in order. False
  // (logged, nothing hung) when there are more than the free frames.
  bool AddPaintings(const std::vector<std::pair<engine::TexturePtr, bool>>& paintings);
  // Takes the next `count` free frames for paintings whose pictures come
  // later (GalleryPaintingFrame::SetPending); the same check as AddPaintings.
  bool ReservePaintings(int32_t count);

 protected:
  // A room fills one page: the screen's width.
  void OnEnable() override;
};
