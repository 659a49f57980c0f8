/*
 * Turns a product id into a filled confirmation popup. Instantiate copies the template and hands
 * the id to Show, which gets the translated text from GetProd and looks for the picture under the
 * same id in the products list. An unknown id still opens the popup, but without the sound.
 */
#include "economy/popup_purchase_success.h"

#include "economy/game_settings.h"
#include "localization/translation_ids.h"
#include "localization/translation_manager.h"
#include "ui/sfx.h"

namespace {

// Every mark of the text takes the one value.
std::string ReplaceEvery(std::string text, std::string_view mark, std::string_view value) {
  // The search goes on behind the inserted value, so a mark inside the value is not replaced
  // again. The mark must not be empty, or the loop would not end.
  for (size_t at = text.find(mark); at != std::string::npos; at = text.find(mark, at + value.size()))
    text.replace(at, mark.size(), value);
  return text;
}

}  // namespace

std::optional<PopupPurchaseSuccess::ProdItem> PopupPurchaseSuccess::GetProd(std::string_view prodId) {
  auto make = [&](std::string_view translationId, std::string text) {
    return ProdItem{std::string(prodId), std::string(translationId), std::move(text)};
  };
  if (prodId == INGAME_COINS) {
    // The reward is read now, so the text follows the tuned value: "$ coins" becomes "100 coins"
    // at the default.
    return make(TranslationIds::NUM_COINS, ReplaceEvery(TranslationManager::GetText(TranslationIds::NUM_COINS), "$",
                                                        std::to_string(GameSettings::WatchAdsCoinsReward())));
  }
  if (prodId == INGAME_HINTS_PACK)
    return make(TranslationIds::BUY_3_HINTS, ReplaceEvery(TranslationManager::GetText(TranslationIds::BUY_3_HINTS), "$", ""));
  if (prodId == REWARD_HINTS) return make(TranslationIds::GET_ONE_HINT, TranslationManager::GetText(TranslationIds::GET_ONE_HINT));
  return std::nullopt;
}

PopupPurchaseSuccess* PopupPurchaseSuccess::Instantiate(const engine::Template<PopupPurchaseSuccess>& popupTemplate,
                                                        std::string_view productId) {
  PopupPurchaseSuccess* copy = PopupScreen::Instantiate(popupTemplate);
  if (copy) copy->Show(productId);
  return copy;
}

void PopupPurchaseSuccess::Show(std::string_view productId) {
  const std::optional<ProdItem> item = GetProd(productId);
  engine::SpritePtr picture;
  if (item) {
    // The first entry with the id wins; without one the picture stays null and the text still
    // shows.
    for (const ProductListItem& product : products)
      if (product.id == productId) {
        picture = product.icon;
        break;
      }
  }
  // Called without a picture too, so that one set in the template does not remain.
  SetIcon(picture);
  if (engine::Label* label = description.Get()) {
    std::string text = item ? item->text : std::string(productId);
    // A value filled with nothing can leave an empty last line ("3 hints\n"),
    // which would push the text off the middle.
    while (!text.empty() && (text.back() == '\n' || text.back() == ' ')) text.pop_back();
    label->text = std::move(text);
  }
  if (item) SFX::Play("successful-purchase");
}

void PopupPurchaseSuccess::SetIcon(const engine::SpritePtr& sprite) {
  engine::Image* image = icon.Get();
  if (!image) return;
  image->sprite = sprite;
  // An image without a sprite would draw a plain rectangle: no picture means nothing shown.
  image->SetEnabled(sprite != nullptr);
}
