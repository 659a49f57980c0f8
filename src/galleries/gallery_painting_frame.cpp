/*
 * Moves one wall frame between empty, pending and filled, and plays the drop that hangs a new
 * painting. SetPainting picks the path: no picture empties the frame, a new one goes through
 * UnlockAnimation, and one already known goes to Set at once. The three state setters write both
 * flags together with the frame sprite, the decoration and the painting node, so a new state has
 * to cover all of these. The animation reaches the filled state through Set as well, once its
 * pause is over.
 */
#include "galleries/gallery_painting_frame.h"

#include <algorithm>

#include "engine/frame_loop.h"
#include "engine/node.h"
#include "engine/time.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/texture_image.h"
#include "helpers/easing_function.h"
#include "ui/particle_image.h"
#include "ui/sfx.h"

void GalleryPaintingFrame::SetEmpty() {
  empty_ = true;
  pending_ = false;
  if (engine::TextureImage* painting = image.Get()) {
    painting->node()->SetActive(false);
    painting->texture.reset();
  }
  if (engine::Image* f = frame.Get()) f->sprite = emptyFrameSprite;
  if (engine::Node* decoration = emptyDecoration.Get()) decoration->SetActive(true);
}

void GalleryPaintingFrame::SetPainting(engine::TexturePtr picture, bool isNew) {
  if (!picture) {
    SetEmpty();
  } else if (isNew) {
    UnlockAnimation(std::move(picture));
  } else {
    Set(std::move(picture));
  }
}

void GalleryPaintingFrame::SetPending() {
  empty_ = false;
  pending_ = true;
  if (engine::Image* f = frame.Get()) f->sprite = frameSprite;
  if (engine::Node* decoration = emptyDecoration.Get()) decoration->SetActive(false);
  if (engine::TextureImage* painting = image.Get()) {
    painting->node()->SetActive(false);
    painting->texture.reset();
  }
}

void GalleryPaintingFrame::Set(engine::TexturePtr picture) {
  empty_ = false;
  pending_ = false;
  if (engine::Image* f = frame.Get()) f->sprite = frameSprite;
  if (engine::Node* decoration = emptyDecoration.Get()) decoration->SetActive(false);
  if (engine::TextureImage* painting = image.Get()) {
    painting->node()->SetActive(true);
    painting->texture = std::move(picture);
    painting->color = engine::Color::White();
  }
}

engine::RoutineHandle GalleryPaintingFrame::UnlockAnimation(engine::TexturePtr picture) {
  animation_ = StartRoutine(UnlockRoutine(std::move(picture)));
  return animation_;
}

engine::Routine GalleryPaintingFrame::UnlockRoutine(engine::TexturePtr picture) {
  // Flags and sprites keep their former state during this pause: a frame that was empty still
  // reports IsEmpty until Set runs.
  co_await engine::Seconds{UNLOCK_DELAY};
  if (picture) Set(picture);
  engine::Node* n = node();
  // The resting place and scale are read before the node is moved, because the fall must end on
  // them.
  engine::Vector2 position = n->rect.anchoredPosition;
  engine::Vector2 scale = n->rect.scale;
  // The middle of the screen, in whole pixels.
  engine::Vector2 screen = engine::Canvas::ScreenSize();
  n->SetWorldPosition({static_cast<float>(static_cast<int>(screen.x) / 2),
                       static_cast<float>(static_cast<int>(screen.y) / 2)});
  // Read back after the move, which turns the screen position into the anchored coordinates that
  // the Lerp below works in.
  engine::Vector2 centre = n->rect.anchoredPosition;
  engine::Vector2 startScale = scale * 2.f;
  // Over its neighbours while it falls.
  n->SetAsLastSibling();

  bool landed = false;
  float counter = 0;
  while (counter < UNLOCK_DURATION) {
    counter += engine::Time::deltaTime();
    // The last step may overshoot: with frames of 0.1 s the counter runs 0.1, 0.2, 0.3, and 0.3 /
    // 0.25 is 1.2, hence the clamp.
    float e = std::clamp(EasingFunction::EaseOutExpo(0, 1, counter / UNLOCK_DURATION), 0.f, 1.f);
    n->rect.anchoredPosition = engine::Vector2::Lerp(centre, position, e);
    n->rect.scale = engine::Vector2::Lerp(startScale, scale, e);
    if (!landed && e > HIT_MOMENT) {
      landed = true;
      burst_ = ParticleImage::Instantiate(particleImage, n->WorldPosition(), n);
      SFX::Play("add-painting");
      SFX::Play("add-painting-hit");
    }
    engine::FrameLoop::KeepAwake(0.1f);
    co_await engine::NextFrame{};
  }
  // The curve stops a hair short of 1: end exactly in place.
  n->rect.anchoredPosition = position;
  n->rect.scale = scale;
}
