#pragma once
// Base of the controls the player presses (buttons, toggles): interactable
// (combined with the fade groups above), a colour-tint transition of the
// target graphic between normal, highlighted, pressed and disabled, and an
// optional press scale (0.97 over 90 ms suits the house style).
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/pointer_events.h"

namespace engine {

class Graphic;
class Node;

struct ColorBlock {
  Color normalColor = Color::White();
  Color highlightedColor{0.96f, 0.96f, 0.96f, 1};
  Color pressedColor{0.78f, 0.78f, 0.78f, 1};
  Color disabledColor{0.78f, 0.78f, 0.78f, 0.5f};
  float colorMultiplier = 1;
  float fadeDuration = 0.1f;
};

class Selectable : public Component,
                   public IPointerDownHandler,
                   public IPointerUpHandler,
                   public IPointerEnterHandler,
                   public IPointerExitHandler {
 public:
  enum class Transition { None, ColorTint };
  enum class State { Normal, Highlighted, Pressed, Disabled };

  bool interactable = true;
  Transition transition = Transition::ColorTint;
  ColorBlock colors;
  // Tinted by the transition; the graphic on the same node when left empty.
  Ref<Graphic> targetGraphic;
  bool scaleOnPress = false;
  float pressedScale = 0.97f;
  float scaleDuration = 0.09f;
  // Scaled on press; the own node when left empty.
  Ref<Node> scaleTarget;

  // Own flag and every fade group above.
  bool IsInteractable() const;
  State CurrentState() const;
  bool IsPressed() const { return pointerDown_ && pointerInside_; }

  void OnPointerDown(const PointerEventData& e) override;
  void OnPointerUp(const PointerEventData& e) override;
  void OnPointerEnter(const PointerEventData& e) override;
  void OnPointerExit(const PointerEventData& e) override;

 protected:
  void Awake() override;
  void OnEnable() override;
  void OnDisable() override;
  void Update() override;

 private:
  void ApplyState(bool instant) { ApplyState(instant, StateFor(IsInteractable())); }
  void ApplyState(bool instant, State s);
  State StateFor(bool interactable) const;
  void StepScale(bool instant);
  bool pointerDown_ = false;
  bool pointerInside_ = false;
  State applied_ = State::Normal;
  bool appliedOnce_ = false;
  // The unpressed scale, remembered while a press scale is in effect.
  Vector2 restScale_{1, 1};
  float scaleProgress_ = 0;  // 0 at rest, 1 fully pressed
};

}  // namespace engine
