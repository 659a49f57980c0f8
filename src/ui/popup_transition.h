#pragma once
// The motion of a popup, in the house style: the dim behind it fades in
// (200 ms) while the card grows from 96 % and fades in (240 ms, ease-out);
// on close the card shrinks back and everything fades out (160 ms) before the
// popup is destroyed. It takes no input while closing. Real time, so a
// paused game still animates its popups.
//
// Give the parts to the constructor so the first frame already shows the
// starting state:  popupNode->AddComponent<PopupTransition>(dimImage, cardNode, cardGroup);
#include "engine/component.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/graphic.h"

class PopupTransition : public engine::Component {
 public:
  static constexpr float DIM_FADE_TIME = 0.20f;
  static constexpr float IN_TIME = 0.24f;
  static constexpr float OUT_TIME = 0.16f;
  static constexpr float START_SCALE = 0.96f;

  PopupTransition() = default;
  PopupTransition(engine::Graphic* dim, engine::Node* card, engine::FadeGroup* cardGroup)
      : dim(dim), card(card), cardGroup(cardGroup) {}

  // The full-screen dim; its alpha goes from 0 to dimAlpha.
  engine::Ref<engine::Graphic> dim;
  float dimAlpha = 0.6f;
  // The card that scales, and the group that fades it.
  engine::Ref<engine::Node> card;
  engine::Ref<engine::FadeGroup> cardGroup;

  // Plays the closing motion, then destroys the popup's node.
  void PlayOutAndDestroy();
  bool IsClosing() const { return closing_; }

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  engine::Routine In();
  engine::Routine Out();
  void Apply(float dimShare, float cardShare);
  bool closing_ = false;
};
