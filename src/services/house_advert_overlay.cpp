/*
 * Plays an advert as a timed sequence on unscaled time. Open resets the clocks and shows the node;
 * Update fades it in and counts down, then after Close fades it out and switches the node off. The
 * close button only raises onCloseClicked, and the owner must answer with Close. open_ and
 * closing_ are never both true; both false means hidden.
 */
#include "services/house_advert_overlay.h"

#include <algorithm>
#include <cmath>
#include <utility>

#include "engine/frame_loop.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/label.h"

using engine::Label;
using engine::Node;

namespace {

HouseAdvertOverlay::Layout& InstalledLayout() {
  static HouseAdvertOverlay::Layout layout;
  return layout;
}

std::string WithNumber(std::string text, int number) {
  // Only the first "$" is replaced: "Reward in $ s" with 5 gives "Reward in 5 s". A text without
  // one is returned unchanged.
  const auto at = text.find('$');
  if (at != std::string::npos) text.replace(at, 1, std::to_string(number));
  return text;
}

}  // namespace

void HouseAdvertOverlay::SetLayout(Layout layout) { InstalledLayout() = std::move(layout); }

HouseAdvertOverlay* HouseAdvertOverlay::Create(const Texts& texts) {
  Node* node = Node::Create(std::string(NODE_NAME));
  Node::DontDestroyOnLoad(node);
  auto* overlay = node->AddComponent<HouseAdvertOverlay>();
  overlay->Build(texts);
  node->SetActive(false);
  return overlay;
}

void HouseAdvertOverlay::Build(const Texts& texts) {
  texts_ = texts;
  Node* root = node();
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortOrder = SORT_ORDER;
  fade_ = root->AddComponent<engine::FadeGroup>();
  if (!InstalledLayout()) {
    engine::Log::Warning("House advert: no layout installed; the advert runs unseen");
    return;
  }
  widgets_ = InstalledLayout()(root, texts_);
  if (engine::Button* close = widgets_.closeButton.Get()) {
    close->onClick.Add([this] {
      if (open_ && !closing_) onCloseClicked.Raise(watchedToEnd_);
    });
  }
}

void HouseAdvertOverlay::Open(float seconds, std::string_view note) {
  duration_ = std::max(0.f, seconds);
  elapsed_ = 0;
  fadeTime_ = 0;
  watchedToEnd_ = false;
  open_ = true;
  closing_ = false;
  // No countdown gives -1, so Refresh writes the labels again even if the last advert stopped on
  // the same number.
  shownSeconds_ = -1;
  note_ = std::string(note);
  if (Label* noteLabel = widgets_.note.Get()) noteLabel->text = note_;
  if (fade_) fade_->alpha = 0;
  node()->SetAsLastSibling();
  node()->SetActive(true);
  Refresh();
}
void HouseAdvertOverlay::Close() {
  if (!open_) return;
  open_ = false;
  closing_ = true;
  fadeTime_ = 0;
  // Taps during the fade-out go nowhere, and nowhere below either.
  if (fade_) fade_->interactable = false;
}

float HouseAdvertOverlay::Remaining() const { return std::max(0.f, duration_ - elapsed_); }

void HouseAdvertOverlay::Update() {
  const float dt = engine::Time::unscaledDeltaTime();
  engine::FadeGroup* fade = fade_.Get();
  if (closing_) {
    fadeTime_ += dt;
    const float t = engine::math::Clamp01(fadeTime_ / FADE_OUT_SECONDS);
    if (fade) fade->alpha = 1 - t;
    if (t >= 1) {
      closing_ = false;
      if (fade) fade->interactable = true;
      node()->SetActive(false);
    }
    engine::FrameLoop::KeepAwake(0.2f);
    return;
  }
  if (!open_) return;
  fadeTime_ += dt;
  if (fade) {
    const float t = engine::math::Clamp01(fadeTime_ / FADE_IN_SECONDS);
    // Halfway through the fade-in, t is 0.5 and alpha already 0.75.
    fade->alpha = 1 - (1 - t) * (1 - t);  // ease-out
    // Undoes what Close did when the advert is reopened during its fade-out, where the closing
    // branch never gets to restore it.
    fade->interactable = true;
  }
  if (!watchedToEnd_) {
    elapsed_ = std::min(duration_, elapsed_ + dt);
    if (elapsed_ >= duration_) {
      // Set before raising, so handlers see the final state and the event fires once per Open. A
      // zero duration gets here on the first Update.
      watchedToEnd_ = true;
      onWatchedToEnd.Raise();
    }
  }
  Refresh();
  // The countdown moves while nothing else may: keep the frames coming.
  engine::FrameLoop::KeepAwake(0.2f);
}

void HouseAdvertOverlay::Refresh() {
  const float fraction = duration_ > 0 ? engine::math::Clamp01(elapsed_ / duration_) : 1.f;
  if (Node* fill = widgets_.progressFill.Get()) {
    fill->rect.sizeDelta.x = widgets_.emptyWidth + (widgets_.fullWidth - widgets_.emptyWidth) * fraction;
  }
  // Rounded up, so 4.2 seconds left reads 5; the small offset keeps a rounding error such as
  // 4.00001 at 4. The number stays at least 1 until the end is recorded, so the change to 0 is
  // what switches both labels to the earned texts.
  const int seconds = watchedToEnd_ ? 0 : std::max(1, static_cast<int>(std::ceil(Remaining() - 1e-4f)));
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  if (Label* countdown = widgets_.countdown.Get())
    countdown->text = watchedToEnd_ ? texts_.earnedText : WithNumber(texts_.countdownText, seconds);
  if (Label* caption = widgets_.caption.Get()) caption->text = watchedToEnd_ ? texts_.earnedCaption : texts_.caption;
}
