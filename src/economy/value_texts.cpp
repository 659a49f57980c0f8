/*
 * Keeps the numbers in a translated label up to date. Awake subscribes to the label's
 * TextTranslation, and each finished translation runs SetValues, which picks a setting by the
 * translation id.
 */
#include "economy/value_texts.h"

#include "economy/game_settings.h"
#include "engine/node.h"
#include "localization/translation_ids.h"

void ValueTexts::Awake() {
  if (!translationComponent) translationComponent = GetComponent<TextTranslation>();
  TextTranslation* translation = translationComponent.Get();
  if (!translation) return;
  subscribed_ = translation;
  token_ = translation->OnFinishTranslation.Add([this] { SetValues(); });
  // A translation that finished before the subscription raised its event unheard.
  if (translation->finishedTranslation) SetValues();
}

void ValueTexts::OnDestroy() {
  // Uses the component subscribed to in Awake, even if translationComponent has changed since.
  if (TextTranslation* translation = subscribed_.Get()) translation->OnFinishTranslation.Remove(token_);
  subscribed_.Reset();
}

void ValueTexts::SetValues() {
  const TextTranslation* translation = translationComponent.Get();
  if (!translation) return;
  const std::string id = translation->Id();
  if (id == TranslationIds::UNLOCK_NEW_VALUE) {
    ReplaceValues({GameSettings::GalleryPrice()});
  } else if (id == TranslationIds::GET_COINS_AMOUNT) {
    ReplaceValues({GameSettings::WatchAdsCoinsReward()});
  } else if (id == TranslationIds::BUY_3_HINTS) {
    ReplaceValues({GameSettings::InGameHintsPrice()});
  }
}
