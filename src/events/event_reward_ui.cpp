#include "events/event_reward_ui.h"

#include "engine/node.h"
#include "engine/ui/animator.h"
#include "engine/ui/button.h"
#include "ui/sfx.h"

void EventRewardUI::Awake() {
  if (claimButton) claim_ = claimButton->onClick.Subscribe([this] { Close(); });
}

engine::Routine EventRewardUI::ShowAsync() {
  node()->SetActive(true);
  if (animator) animator->SetTrigger("Show");
  SFX::Play("add-painting");
  // Runs on the card itself, so it ends when the card goes.
  while (!closed) co_await engine::NextFrame{};
}

void EventRewardUI::Close() {
  if (closing_) return;
  closing_ = true;
  if (animator) animator->SetTrigger("Close");
  StartRoutine(CloseAfter());
}

engine::Routine EventRewardUI::CloseAfter() {
  co_await engine::Seconds{CLOSE_SECONDS};
  closed = true;
  // One frame for whoever waits on `closed` to see it before the card goes.
  co_await engine::NextFrame{};
  engine::Node::Destroy(node());
}
