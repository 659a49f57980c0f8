#pragma once
// One frame on a gallery wall: empty (the empty-frame picture), holding a
// painting, or hanging a new one with a little show: after a pause the
// framed painting drops from the middle of the screen, twice its size, into
// its place, and a burst of sparkles and two sounds mark the moment it lands.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/template.h"
#include "engine/texture.h"

namespace engine {
class Image;
class Node;
class TextureImage;
}  // namespace engine
class ParticleImage;

class GalleryPaintingFrame : public engine::Component {
 public:
  static constexpr float UNLOCK_DELAY = 0.4f;
  static constexpr float UNLOCK_DURATION = 0.25f;
  // Share of the fall after which the painting counts as landed.
  static constexpr float HIT_MOMENT = 0.85f;

  engine::Template<ParticleImage> particleImage;
  // The painting.
  engine::Ref<engine::TextureImage> image;
  // The frame around it.
  engine::Ref<engine::Image> frame;
  engine::SpritePtr frameSprite;
  engine::SpritePtr emptyFrameSprite;
  // Shown only while the frame is empty (the plus and its caption).
  engine::Ref<engine::Node> emptyDecoration;

  // No picture: empty. A new picture: the hanging animation. Otherwise at once.
  void SetPainting(engine::TexturePtr picture, bool isNew);
  void Set(engine::TexturePtr picture);
  // Holds a painting whose picture is still on its way: the frame without
  // the painting. Set() puts the picture in.
  void SetPending();
  engine::RoutineHandle UnlockAnimation(engine::TexturePtr picture);
  // Developer command: plays the hanging without a picture.
  void PlayUnlockAnimation() { UnlockAnimation(nullptr); }

  bool IsEmpty() const { return empty_; }
  bool IsPending() const { return pending_; }
  bool IsAnimating() const { return animation_.Running(); }
  // The burst made by the last hanging (null before it, or once it ended).
  ParticleImage* LastBurst() const { return burst_.Get(); }

 private:
  void SetEmpty();
  engine::Routine UnlockRoutine(engine::TexturePtr picture);

  bool empty_ = true;
  bool pending_ = false;
  engine::RoutineHandle animation_;
  engine::Ref<ParticleImage> burst_;
};
