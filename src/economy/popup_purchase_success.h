#pragma once
// The confirmation after a reward: the product's picture and what was won
// ("100 coins"), with the sound "successful-purchase". Made from its template
// with a product id:
//
//   PopupPurchaseSuccess::Instantiate(successTemplate, "ingame-coins");
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "engine/object.h"
#include "engine/template.h"
#include "engine/texture.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "ui/close_button_popup_screen.h"

class PopupPurchaseSuccess : public CloseButtonPopupScreen {
 public:
  struct ProductListItem {
    std::string id;
    engine::SpritePtr icon;
  };
  struct ProdItem {
    std::string id;
    std::string translationId;
    std::string text;  // translated when the item is made
  };

  static constexpr std::string_view INGAME_COINS = "ingame-coins";
  static constexpr std::string_view INGAME_HINTS_PACK = "ingame-hints-pack";
  static constexpr std::string_view REWARD_HINTS = "reward-hints";

  engine::Ref<engine::Image> icon;
  engine::Ref<engine::Label> description;
  std::vector<ProductListItem> products;

  // A copy of the template showing `productId`; an unknown id shows the id
  // itself and no picture. Null when the template builds nothing.
  static PopupPurchaseSuccess* Instantiate(const engine::Template<PopupPurchaseSuccess>& popupTemplate,
                                           std::string_view productId);

  // The ids this game rewards; nullopt for any other.
  static std::optional<ProdItem> GetProd(std::string_view prodId);

  // Fills the copy for `productId` (Instantiate does it).
  void Show(std::string_view productId);

 private:
  void SetIcon(const engine::SpritePtr& sprite);
};
