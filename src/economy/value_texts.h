#pragma once
// A translated label with numbers in it: after every translation of its
// TextTranslation, the tuning values its id needs go into the "$" marks, in
// order. Subclasses choose other values by overriding SetValues.
#include <initializer_list>
#include <span>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "localization/text_translation.h"
#include "localization/translation_manager.h"

class ValueTexts : public engine::Component {
 public:
  engine::Ref<TextTranslation> translationComponent;

  // Fills the marks of the component's current text with `values` in order.
  template <typename T>
  void ReplaceValues(std::span<const T> values);
  void ReplaceValues(std::initializer_list<int> values) {
    ReplaceValues(std::span<const int>(values.begin(), values.size()));
  }

  // By the component's id: "unlock-new-value" the room price,
  // "get-coins-amount" the coins of an advert, "buy-3-hints" the hint pack's
  // price; any other id keeps its text.
  virtual void SetValues();

 protected:
  // Without a component set, picks up the one on the same node.
  void Awake() override;
  void OnDestroy() override;

 private:
  engine::Ref<TextTranslation> subscribed_;
  engine::EventToken token_ = 0;
};

template <typename T>
void ValueTexts::ReplaceValues(std::span<const T> values) {
  TextTranslation* translation = translationComponent.Get();
  if (!translation) return;
  translation->SetText(TranslationManager::ReplaceValues(translation->Text(), "$", values));
}
