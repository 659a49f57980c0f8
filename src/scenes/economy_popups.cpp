/*
 * Builds the economy's popups in code: each public template wraps a function that creates a node
 * tree under the parent it is given and returns the popup component. A builder calls MakeShell for
 * an inactive root, dim and card, fills the card from the top through a CardStack, sets the
 * popup's fields and ends with Finish, which adds the opening motion and activates the root. The
 * advert screen skips the stack and places its few nodes by hand. Popups reach each other through
 * templates in their fields: the hint popup holds the coin popup, and both hold the success and
 * advert screens.
 */
#include "scenes/economy_popups.h"

#include <array>
#include <cmath>
#include <memory>
#include <string>
#include <string_view>

#include "economy/coin_text_listener.h"
#include "economy/game_settings.h"
#include "economy/popup_not_enough_coins.h"
#include "economy/popup_not_enough_hints.h"
#include "economy/popup_purchase_success.h"
#include "economy/value_texts.h"
#include "economy/vip_manager.h"
#include "engine/frame_loop.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/reference_screen.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/content_size_fitter.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/horizontal_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "localization/text_translation.h"
#include "localization/translation_ids.h"
#include "scenes/game_ui_kit.h"
#include "ui/close_button_popup_screen.h"
#include "ui/popup_screen.h"
#include "ui/popup_transition.h"

using engine::Color;
using engine::Image;
using engine::Label;
using engine::Node;
using engine::Vector2;

namespace economy_popups {
namespace {

using game_ui::palette::DIM;
using game_ui::palette::GOLD_DARK;
using game_ui::palette::GOLD_TINT;
using game_ui::palette::INK;
using game_ui::palette::INK_2;
using game_ui::palette::TEAL;
using game_ui::palette::TEAL_WASH;
constexpr float DIM_ALPHA = 0.6f;

// The card: 60 from the screen's sides, 48 of padding inside.
constexpr float CARD_WIDTH = engine::REFERENCE_WIDTH - 2 * 60;
constexpr float CARD_PADDING = 48;
// A row of full content width is 216 narrower than the screen: 2 * 60 outside the card and 2 * 48
// inside it.
constexpr float CONTENT_WIDTH = CARD_WIDTH - 2 * CARD_PADDING;
constexpr float BUTTON_HEIGHT = 152;
constexpr float TEXT_BUTTON_HEIGHT = 132;
constexpr float DISC = 192;
constexpr float DISC_ICON = 112;

// Stacks the card's rows from its top down and sizes the card to them.
class CardStack {
 public:
  explicit CardStack(Node* card) : card_(card) {}
  // Hangs the row by its top edge from the card's top edge, then moves y_ past it, so the order of
  // calls is the order on screen. The disc starts at 72 and is 192 high, leaving y_ at 264; a
  // title with gapBefore 36 then starts at 300 and leaves y_ at 384.
  Node* Row(const char* name, float height, float width = CONTENT_WIDTH, float gapBefore = 0) {
    y_ += gapBefore;
    Node* n = Node::Create(name, card_);
    n->rect.Place({0.5f, 1}, {0, -y_}, {width, height}, {0.5f, 1});
    y_ += height;
    return n;
  }
  void Gap(float gap) { y_ += gap; }
  // Call it after the last row: the height is written once, and a row added later would hang below
  // the card. In the purchase popup the rows end at 692, and a padding of 60 makes the card 752
  // high.
  void Finish(float bottomPadding) { card_->rect.sizeDelta.y = y_ + bottomPadding; }

 private:
  Node* card_;
  float y_ = 72;  // the disc sits 72 below the card's top edge
};

// The popup's frame: its own canvas, the dim, the card with its floating
// shadow and the opening motion. The root stays inactive until Finish.
struct Shell {
  Node* root = nullptr;
  Node* card = nullptr;
  Image* dim = nullptr;
  engine::FadeGroup* cardGroup = nullptr;
};

// Creates the dim before the card, so the card is drawn over it. All content and all popup fields
// belong between this call and Finish, while the inactive root keeps half-filled components from
// running.
Shell MakeShell(Node* parent, const char* name) {
  Shell s;
  s.root = Node::Create(name, parent);
  s.root->SetActive(false);
  s.root->rect.Stretch();
  auto* canvas = s.root->AddComponent<engine::Canvas>();
  canvas->sortOrder = POPUP_SORT_ORDER;

  // The dim takes every tap, so nothing below the popup can be pressed.
  Node* dimNode = Node::Create("Dim", s.root);
  dimNode->rect.Stretch();
  s.dim = game_ui::AddImage(dimNode, nullptr, DIM.WithAlpha(DIM_ALPHA));
  s.dim->raycastTarget = true;

  s.card = Node::Create("Card", s.root);
  // The height of 600 lasts only until CardStack::Finish sets the real one; the advert screen
  // overwrites both width and height instead.
  s.card->rect.Place({0.5f, 0.5f}, {0, 0}, {CARD_WIDTH, 600});
  s.cardGroup = s.card->AddComponent<engine::FadeGroup>();
  // panel-popup.png is surface-coloured already; its 294 px shape lies 113, 77, 113, 149 inside the picture.
  game_ui::ShapedPicture(s.card, "Picture", game_ui::Sliced("panel-popup", 260, 224, 260, 296), {113, 77, 113, 149});
  return s;
}

// Must be the builder's last step, since it activates the root. The popup component is already on
// the root by then; it is passed in only to be returned with its own type, which the template
// needs.
template <typename Popup>
Popup* Finish(Shell& s, Popup* popup) {
  s.root->AddComponent<PopupTransition>(s.dim, s.card, s.cardGroup);
  s.root->SetActive(true);
  return popup;
}

// The round disc at the top of the card with an icon in it.
Image* Disc(CardStack& stack, Color discColor, engine::SpritePtr icon, Color iconColor) {
  Node* disc = stack.Row("Disc", DISC, DISC);
  game_ui::AddImage(disc, game_ui::Solid("shape-circle"), discColor);
  Node* iconNode = Node::Create("Icon", disc);
  iconNode->rect.Place({0.5f, 0.5f}, {0, 0}, {DISC_ICON, DISC_ICON});
  // The icon may be null, as in the purchase popup, which keeps the returned image and chooses the
  // picture when it is shown. Keeping the aspect lets pictures of other proportions fit the 112
  // square undistorted.
  Image* image = game_ui::AddImage(iconNode, std::move(icon), iconColor);
  image->preserveAspect = true;
  return image;
}

enum class ButtonKind { Primary, Secondary, Text };

// A pill button across the card: a picture for the kind, an optional icon
// before the caption, the caption translated from `id`. The caption label is
// the button's only label, so the hint popup finds it.
engine::Button* PillButton(CardStack& stack, const char* name, ButtonKind kind, std::string_view id,
                           std::string_view icon, float gapBefore, Label** captionOut = nullptr) {
  const float height = kind == ButtonKind::Text ? TEXT_BUTTON_HEIGHT : BUTTON_HEIGHT;
  const float width = kind == ButtonKind::Text ? 480 : CONTENT_WIDTH;
  Node* n = stack.Row(name, height, width, gapBefore);
  // The hit area is the pill itself, not its shadow.
  Image* hit = game_ui::AddImage(n, nullptr, Color::Clear());
  hit->raycastTarget = true;
  // A text button has no picture, so the clear hit image stays its target graphic. The other two
  // kinds replace it with their pill picture.
  engine::Graphic* target = hit;
  if (kind == ButtonKind::Primary)
    target = game_ui::ShapedPicture(n, "Picture", game_ui::Sliced("button-primary", 145, 100, 145, 128), {38, 24, 38, 52});
  if (kind == ButtonKind::Secondary)
    target = game_ui::ShapedPicture(n, "Picture", game_ui::Sliced("button-secondary", 140, 101, 140, 121), {35, 25, 35, 45});
  const Color textColor = kind == ButtonKind::Primary ? Color::White() : kind == ButtonKind::Secondary ? INK : TEAL;

  // Icon and caption centred together as one row.
  Node* row = Node::Create("Content", n);
  // The names "Content" and "Caption" are part of the contract: the popups below look the label up
  // by the path "Content/Caption" to attach ValueTexts. Rename them here and there together.
  row->rect.Place({0.5f, 0.5f}, {0, 0}, {width - 96, height});
  auto* layout = row->AddComponent<engine::HorizontalLayout>();
  layout->spacing = 24;
  layout->childAlignment = engine::TextAnchor::MiddleCenter;
  layout->controlChildWidth = true;
  layout->controlChildHeight = true;
  if (!icon.empty()) {
    Node* iconNode = Node::Create("Icon", row);
    auto* element = iconNode->AddComponent<engine::LayoutElement>();
    element->preferredWidth = element->preferredHeight = 72;
    game_ui::AddImage(iconNode, game_ui::Solid(icon), textColor)->preserveAspect = true;
  }
  Node* captionNode = Node::Create("Caption", row);
  // With an icon the caption gives up another 96, which is the icon's 72 plus the spacing of 24.
  captionNode->rect.sizeDelta = {width - 96 - (icon.empty() ? 0 : 96), height};
  Label* caption = game_ui::TranslatedLabelOn(captionNode, id, 44, true, textColor);
  caption->lineSpacing = 0.88f;
  caption->wrap = false;
  if (captionOut) *captionOut = caption;

  // The button sits on the same node as the clear image, so the whole row height and width can be
  // pressed, not just the icon and caption.
  auto* button = n->AddComponent<engine::Button>();
  button->targetGraphic = target;
  button->scaleOnPress = true;
  return button;
}

// A long translation may shrink from size 64 down to 44 to fit the row, whose height stays 84
// either way.
Label* TitleRow(CardStack& stack, std::string_view id, float gapBefore = 36) {
  Node* n = stack.Row("Title", 84, CONTENT_WIDTH, gapBefore);
  Label* label = game_ui::TranslatedLabelOn(n, id, 64, true, INK);
  label->lineSpacing = 0.88f;
  label->bestFit = true;
  label->bestFitMinSize = 44;
  return label;
}

// The row does not grow with its text, so the caller has to leave room for the longest
// translation: 132 by default, 72 for the daily reward's shorter line.
Label* BodyRow(CardStack& stack, std::string_view id, float gapBefore = 12, float height = 132) {
  Node* n = stack.Row("Body", height, CONTENT_WIDTH - 48, gapBefore);
  Label* label = game_ui::TranslatedLabelOn(n, id, 44, false, INK_2);
  label->lineSpacing = 1.02f;
  return label;
}

// A gold-tint pill: the coin, then a number label. Its width follows the number.
Label* CoinChip(Node* parent, const char* name, Vector2 anchor, Vector2 position, float height) {
  Node* chip = Node::Create(name, parent);
  // The starting width of three heights is replaced by the fitter below, which follows the
  // preferred width of coin, gap and number. The height is left unconstrained and stays as given.
  chip->rect.Place(anchor, position, {height * 3, height});
  game_ui::AddImage(chip, game_ui::Sliced("chip-gold", 48, 48, 48, 48), Color::White());
  auto* layout = chip->AddComponent<engine::HorizontalLayout>();
  layout->padding = {height * 0.25f, height * 0.4f, 0, 0};
  layout->spacing = height * 0.15f;
  layout->childAlignment = engine::TextAnchor::MiddleCenter;
  layout->controlChildWidth = true;
  layout->controlChildHeight = true;
  auto* fitter = chip->AddComponent<engine::ContentSizeFitter>();
  fitter->horizontalFit = engine::ContentSizeFitter::FitMode::PreferredSize;
  fitter->verticalFit = engine::ContentSizeFitter::FitMode::Unconstrained;

  Node* coin = Node::Create("Coin", chip);
  auto* coinSize = coin->AddComponent<engine::LayoutElement>();
  // Inner measures are all shares of the height, so one function serves any chip size: at 96 the
  // coin is about 60 wide, the spacing 14.4 and the digits are of size 48.
  coinSize->preferredWidth = coinSize->preferredHeight = height * 0.62f;
  game_ui::AddImage(coin, game_ui::Sprite("coin"), Color::White())->preserveAspect = true;

  Node* number = Node::Create("Amount", chip);
  auto* numberSize = number->AddComponent<engine::LayoutElement>();
  numberSize->preferredHeight = height;
  Label* label = game_ui::LabelOn(number, "0", height * 0.5f, true, INK);
  label->wrap = false;
  return label;
}

// The daily reward's amount: "num-coins" with IAPCoinsOpt1Amount.
class DailyRewardAmountText : public ValueTexts {
 public:
  // Reads the amount from GameSettings on each call and keeps no copy, so a changed setting shows
  // the next time the values are set.
  void SetValues() override { ReplaceValues({GameSettings::IAPCoinsOpt1Amount()}); }
};

// Three dots lighting up in turn while an advert loads (real time: the game is paused).
class LoadingDots : public engine::Component {
 public:
  std::array<engine::Ref<Image>, 3> dots;

 protected:
  // Each dot swings between alpha 0.25 and 1. A full swing takes a phase of 2, which at 2.5 per
  // second is 0.8 s; the lag of 0.6 per dot makes each one peak 0.24 s after the dot to its left.
  // A dot that no longer exists is skipped.
  void Update() override {
    const float t = engine::Time::unscaledTime();
    for (size_t i = 0; i < dots.size(); ++i) {
      Image* dot = dots[i].Get();
      if (!dot) continue;
      const float phase = t * 2.5f - static_cast<float>(i) * 0.6f;
      dot->color = TEAL.WithAlpha(0.25f + 0.75f * (0.5f + 0.5f * std::sin(phase * 3.14159265f)));
    }
    // Asked for again on every update, so the request is not renewed once this component stops
    // updating.
    engine::FrameLoop::KeepAwake(0.1f);
  }
};

}  // namespace

engine::Node* BalanceChip(engine::Node* parent, const char* name, float anchorX, float anchorY, float x, float y,
                          float height) {
  // CoinChip returns the number's label, whose parent is the chip itself; the listener goes on the
  // label's node and the chip is what the caller gets back. Putting another node between the two
  // would break the return value.
  Label* amount = CoinChip(parent, name, {anchorX, anchorY}, {x, y}, height);
  auto* listener = amount->node()->AddComponent<CoinTextListener>();
  listener->text = amount;
  return amount->node()->parent();
}

engine::Template<PopupScreen> AdLoadingScreen() {
  return engine::Template<PopupScreen>([](Node* parent) {
    Shell s = MakeShell(parent, "AdLoadingScreen");
    // No CardStack here, so the card gets its full size at once. The disc ends 252 below the top
    // and the dots start at 282, which leaves 30 between them.
    s.card->rect.sizeDelta = {420, 360};
    Node* disc = Node::Create("Disc", s.card);
    disc->rect.Place({0.5f, 1}, {0, -60}, {DISC, DISC}, {0.5f, 1});
    game_ui::AddImage(disc, game_ui::Solid("shape-circle"), TEAL_WASH);
    Node* icon = Node::Create("Icon", disc);
    icon->rect.Place({0.5f, 0.5f}, {0, 0}, {DISC_ICON, DISC_ICON});
    game_ui::AddImage(icon, game_ui::Solid("icon-video"), TEAL);
    // The dots' component lives on the root and reaches the images through its array, filled from
    // left to right: i - 1 puts them at -48, 0 and 48 from the middle, and the array index sets
    // the order in which they light up.
    auto* dots = s.root->AddComponent<LoadingDots>();
    for (int i = 0; i < 3; ++i) {
      Node* dot = Node::Create("Dot", s.card);
      dot->rect.Place({0.5f, 0}, {static_cast<float>(i - 1) * 48, 54}, {24, 24}, {0.5f, 0});
      dots->dots[static_cast<size_t>(i)] = game_ui::AddImage(dot, game_ui::Solid("shape-circle"), TEAL);
    }
    return Finish(s, s.root->AddComponent<PopupScreen>());
  });
}

engine::Template<PopupPurchaseSuccess> PurchaseSuccessPopup() {
  return engine::Template<PopupPurchaseSuccess>([](Node* parent) {
    Shell s = MakeShell(parent, "PopupPurchaseSuccess");
    CardStack stack(s.card);
    // The image stays white because its picture changes: the coin brings its own colours, while
    // the hint picture below gets GOLD_DARK when the sprite is made.
    Image* icon = Disc(stack, GOLD_TINT, nullptr, Color::White());
    TitleRow(stack, TranslationIds::CONGRATS);
    Node* descriptionNode = stack.Row("Description", 96, CONTENT_WIDTH, 12);
    // Left without a translation id because the text depends on the product; the popup receives
    // the label and fills it in.
    Label* description = game_ui::LabelOn(descriptionNode, {}, 52, true, INK);
    description->lineSpacing = 0.88f;
    engine::Button* collect = PillButton(stack, "CollectButton", ButtonKind::Primary, TranslationIds::COLLECT, {}, 48);
    stack.Finish(CARD_PADDING + 12);

    auto* popup = s.root->AddComponent<PopupPurchaseSuccess>();
    popup->closeButton = collect;
    popup->icon = icon;
    popup->description = description;
    const engine::SpritePtr hint = game_ui::Solid("icon-hint", GOLD_DARK);
    // The keys are matched by name, so a new kind of reward needs an entry here to have a picture.
    // Both hint products share one sprite.
    popup->products = {
        {std::string(PopupPurchaseSuccess::INGAME_COINS), game_ui::Sprite("coin")},
        {std::string(PopupPurchaseSuccess::INGAME_HINTS_PACK), hint},
        {std::string(PopupPurchaseSuccess::REWARD_HINTS), hint},
    };
    return Finish(s, popup);
  });
}

namespace {

// The coin popups end alike: the video offer for coins (`gap` below the
// content), a close button, and the popup behind them.
PopupNotEnoughCoins* CoinVideoOffer(Shell& s, CardStack& stack, float gap) {
  engine::Button* ads =
      PillButton(stack, "AdsButton", ButtonKind::Primary, TranslationIds::GET_COINS_AMOUNT, "icon-video", gap);
  // Adds the component that puts numbers into a translated text, here the coins the advert pays.
  // It has to sit on the caption's own node, hence the lookup by path.
  ads->node()->FindChild("Content/Caption")->AddComponent<ValueTexts>();
  engine::Button* close = PillButton(stack, "CloseButton", ButtonKind::Text, TranslationIds::CLOSE, {}, 12);
  // This closes the stack, so callers must add all of their own rows before they call
  // CoinVideoOffer.
  stack.Finish(24);

  auto* popup = s.root->AddComponent<PopupNotEnoughCoins>();
  popup->closeButton = close;
  popup->adsButton = ads;
  popup->popupSuccess = PurchaseSuccessPopup();
  popup->loadingScreen = AdLoadingScreen();
  return popup;
}

}  // namespace

// Rows end at 1004 and the card is 1028 high. Only this variant sets neededCoinsText, since the
// offer opened from the menu has no missing amount to show.
engine::Template<PopupNotEnoughCoins> NotEnoughCoinsPopup() {
  return engine::Template<PopupNotEnoughCoins>([](Node* parent) {
    Shell s = MakeShell(parent, "PopupNotEnoughCoins");
    CardStack stack(s.card);
    Disc(stack, GOLD_TINT, game_ui::Sprite("coin"), Color::White());
    TitleRow(stack, TranslationIds::NOT_ENOUGH_COINS);
    // The row keeps its fixed width and height in the stack while the chip inside it changes width
    // with the number.
    Node* neededRow = stack.Row("Needed", 96, CONTENT_WIDTH, 24);
    Label* needed = CoinChip(neededRow, "NeededChip", {0.5f, 0.5f}, {0, 0}, 96);
    BodyRow(stack, TranslationIds::NO_COINS, 24);
    PopupNotEnoughCoins* popup = CoinVideoOffer(s, stack, 48);
    popup->neededCoinsText = needed;
    return Finish(s, popup);
  });
}

engine::Template<PopupNotEnoughCoins> CoinOfferPopup() {
  return engine::Template<PopupNotEnoughCoins>([](Node* parent) {
    Shell s = MakeShell(parent, "CoinOfferPopup");
    CardStack stack(s.card);
    Disc(stack, GOLD_TINT, game_ui::Sprite("coin"), Color::White());
    TitleRow(stack, TranslationIds::COINS);
    Node* balanceRow = stack.Row("Balance", 96, CONTENT_WIDTH, 24);
    BalanceChip(balanceRow, "BalanceChip", 0.5f, 0.5f, 0, 0, 96);
    PopupNotEnoughCoins* popup = CoinVideoOffer(s, stack, 60);
    // The player asked for this popup, so it must not sound like a refusal. It is set before
    // Finish activates the root and the popup can start.
    popup->playRefusalSound = false;
    return Finish(s, popup);
  });
}

// Two ways to a hint: an advert for one, or a purchase of three for coins. The purchase can fail
// for lack of coins, so this popup also carries the template of the coin popup.
engine::Template<PopupNotEnoughHints> NotEnoughHintsPopup() {
  return engine::Template<PopupNotEnoughHints>([](Node* parent) {
    Shell s = MakeShell(parent, "PopupNotEnoughHints");
    CardStack stack(s.card);
    Disc(stack, GOLD_TINT, game_ui::Solid("icon-hint"), GOLD_DARK);
    TitleRow(stack, TranslationIds::OUT_OF_HINTS);
    Node* balanceRow = stack.Row("Balance", 96, CONTENT_WIDTH, 24);
    BalanceChip(balanceRow, "BalanceChip", 0.5f, 0.5f, 0, 0, 96);
    engine::Button* ads =
        PillButton(stack, "AdsButton", ButtonKind::Primary, TranslationIds::GET_ONE_HINT, "icon-video", 60);
    engine::Button* buy =
        PillButton(stack, "BuyButton", ButtonKind::Secondary, TranslationIds::BUY_3_HINTS, "icon-hint", 24);
    // Only the purchase caption gets ValueTexts; the advert's caption is used as translated.
    buy->node()->FindChild("Content/Caption")->AddComponent<ValueTexts>();
    engine::Button* close = PillButton(stack, "CloseButton", ButtonKind::Text, TranslationIds::CLOSE, {}, 12);
    stack.Finish(24);

    auto* popup = s.root->AddComponent<PopupNotEnoughHints>();
    popup->closeButton = close;
    popup->adsButton = ads;
    popup->buyButton = buy;
    popup->purchaseSuccessPopup = PurchaseSuccessPopup();
    // Two pairs of fields hold the same template: popupSuccess with purchaseSuccessPopup, and
    // loadingScreen with loadScreen. Change both of a pair together, or the popup may open
    // different screens for the same event.
    popup->popupSuccess = popup->purchaseSuccessPopup;
    popup->notEnoughCoinsPopup = NotEnoughCoinsPopup();
    popup->loadScreen = AdLoadingScreen();
    popup->loadingScreen = popup->loadScreen;
    return Finish(s, popup);
  });
}

engine::Template<CloseButtonPopupScreen> DailyRewardPopup() {
  return engine::Template<CloseButtonPopupScreen>([](Node* parent) {
    Shell s = MakeShell(parent, "DailyRewardPopup");
    CardStack stack(s.card);
    Disc(stack, GOLD_TINT, game_ui::Sprite("coin"), Color::White());
    TitleRow(stack, TranslationIds::WELCOME);
    BodyRow(stack, TranslationIds::DAILY_REWARD, 12, 72);
    Node* amountRow = stack.Row("Amount", 96, CONTENT_WIDTH, 36);
    Label* amount = CoinChip(amountRow, "AmountChip", {0.5f, 0.5f}, {0, 0}, 96);
    // The label first gets the text id, then a translation component for the same id, then the
    // component that supplies the amount. CoinChip's "0" is thereby replaced by a whole phrase,
    // and the chip widens to fit it.
    amount->text = TranslationIds::NUM_COINS;
    amount->node()->AddComponent<TextTranslation>(std::string(TranslationIds::NUM_COINS));
    amount->node()->AddComponent<DailyRewardAmountText>();
    engine::Button* collect = PillButton(stack, "CollectButton", ButtonKind::Primary, TranslationIds::COLLECT, {}, 60);
    stack.Finish(CARD_PADDING + 12);

    auto* popup = s.root->AddComponent<CloseButtonPopupScreen>();
    // Collecting is the only button, so it doubles as the close button; paying the reward is not
    // done here.
    popup->closeButton = collect;
    return Finish(s, popup);
  });
}

VIPManager* AddVIPManager(engine::Node* parent) {
  Node* node = Node::Create("VIPManager", parent);
  auto* manager = node->AddComponent<VIPManager>();
  // Set after AddComponent has returned, so VIPManager cannot count on the popup while it is being
  // added to the node.
  manager->rewardPopUp = DailyRewardPopup();
  return manager;
}

}  // namespace economy_popups
