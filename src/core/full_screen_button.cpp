/*
 * Connects a UI button to the board's full-screen transitioner and picks the icon from the
 * transitioner's own flag, so the current view is recorded in one place.
 */
#include "core/full_screen_button.h"

#include "core/game_board_full_screen_transitioner.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"

void FullScreenButton::Awake() { Bind(); }

void FullScreenButton::Bind() {
  // Awake and OnEnable both call this; returning once bound keeps one click from toggling twice.
  if (bound_) return;
  if (engine::Button* b = button.Get()) {
    bound_ = b;
    token_ = b->onClick.Add([this] { Toggle(); });
  }
}

void FullScreenButton::OnDestroy() {
  if (engine::Button* b = bound_.Get()) b->onClick.Remove(token_);
}

void FullScreenButton::Toggle() {
  if (GameBoardFullScreenTransitioner* t = transitioner.Get()) t->SetFullscreenMode(!t->IsFullScreen());
  ShowIcon();
}

void FullScreenButton::ShowIcon() {
  engine::Image* image = icon.Get();
  GameBoardFullScreenTransitioner* t = transitioner.Get();
  if (!image || !t) return;
  const engine::SpritePtr& wanted = t->IsFullScreen() ? exitSprite : enterSprite;
  if (image->sprite != wanted) image->sprite = wanted;
}
