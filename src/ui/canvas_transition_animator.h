#pragma once
// A screen: a panel that lives in the scene for good and is shown and hidden
// by fading its fade group. Showing sets it interactable and fades it in from
// 0 (unless it is fully shown already); hiding makes it inert at once, fades
// it out and, when asked, deactivates it. The screen also runs its show
// routine each time its node becomes active.
//
// A newer show or hide of the same screen supersedes the older one: the older
// routine stops writing the alpha and never deactivates the screen, so quick
// back-and-forth switching always ends on the screen asked for last. A fade
// of no length (or a kind other than Fade) jumps to its end, so a shown
// screen is never left invisible.
#include <cstdint>
#include <utility>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/routine.h"
#include "engine/ui/fade_group.h"

class CanvasTransitionRoot;

class CanvasTransitionAnimator : public engine::Component {
 public:
  // Fade is the only kind; any other value switches flags and activity without fading.
  enum class AnimationType : int32_t { Fade = 0 };

  // The group on the same node when left empty (one is added if there is none).
  engine::Ref<engine::FadeGroup> canvasGroup;
  AnimationType animationType = AnimationType::Fade;
  float animationTime = 0.15f;  // seconds of one fade
  engine::Event<> onEnable;
  engine::Event<> onDisable;

  // The root that switches this screen (a handle, so this file needs only its name).
  CanvasTransitionRoot* RootParent() const { return rootParent.Get(); }
  void SetRootParent(engine::Ref<CanvasTransitionRoot> root) { rootParent = std::move(root); }
  void SetParent(engine::Ref<CanvasTransitionRoot> root) { SetRootParent(std::move(root)); }

  // Activates an inactive screen (its enable hook fades it in). A screen
  // that is still fading out is brought back instead of left to vanish.
  void Show();
  // Fades an active screen out and deactivates it.
  void Hide();
  void HideImmediate();
  // Both the interactable and the blocks-pointer-input flags.
  void SetInteractable(bool interactable);

  engine::Routine ShowRoutine();
  engine::Routine HideRoutine(bool deactivateOnFinish);
  engine::Routine FadeIn();
  engine::Routine FadeOut();

  engine::FadeGroup* Group();
  // A hide routine is running and has not been superseded.
  bool IsHiding() const { return hiding_; }

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;

 private:
  // transition: the show or hide it belongs to (0: none, never superseded).
  engine::Routine Fade(bool in, uint64_t transition);
  bool Superseded(uint64_t transition) const { return transition != 0 && transition != transition_; }

  engine::Ref<CanvasTransitionRoot> rootParent;
  uint64_t transition_ = 0;
  bool hiding_ = false;
  int64_t hideFrame_ = -1;  // frame in which the running hide began
};
