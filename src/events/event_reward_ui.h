#pragma once
// One reward card of the end screen (coins or hints): shown, then claimed
// with its button, after which it closes and goes.
#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"

namespace engine {
class Animator;
class Button;
class Label;
}  // namespace engine

class EventRewardUI : public engine::Component {
 public:
  static constexpr float CLOSE_SECONDS = 0.25f;

  engine::Ref<engine::Animator> animator;
  engine::Ref<engine::Label> textComponent;
  engine::Ref<engine::Button> claimButton;
  bool closed = false;

  // Ends when the card has been claimed and has gone.
  engine::Routine ShowAsync();
  void Close();

 protected:
  void Awake() override;

 private:
  engine::Routine CloseAfter();
  engine::Event<>::Subscription claim_;
  bool closing_ = false;
};
