#include "scenes/house_advert_layout.h"

#include <cmath>

#include "engine/math.h"
#include "engine/node.h"
#include "engine/reference_screen.h"
#include "engine/ui/button.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "scenes/game_ui_kit.h"
#include "services/house_advert_overlay.h"

namespace house_advert_layout {

namespace {

using engine::Color;
using engine::Node;
using game_ui::AddImage;
using game_ui::Place;
namespace palette = game_ui::palette;

constexpr float DIM_ALPHA = 0.86f;
constexpr float SIDE_MARGIN = 48;
constexpr float TOP_MARGIN = 72;
constexpr float CARD_WIDTH = engine::REFERENCE_WIDTH - 2 * 60;
constexpr float CARD_HEIGHT = 852;
constexpr float CARD_PADDING = 48;
constexpr float CONTENT_WIDTH = CARD_WIDTH - 2 * CARD_PADDING;
constexpr float ROUND_BUTTON = 132;
constexpr float BAR_HEIGHT = 24;

// A white disc at the size it is drawn. Drawn here rather than scaled from
// the art: scaling a picture whose clear pixels are black leaves a grey rim.
engine::SpritePtr Disc(int diameter) {
  auto texture = std::make_shared<engine::Texture>(diameter, diameter, Color(1, 1, 1, 0));
  const float r = diameter * 0.5f;
  for (int y = 0; y < diameter; ++y)
    for (int x = 0; x < diameter; ++x) {
      const float d = std::hypot(x + 0.5f - r, y + 0.5f - r);
      texture->SetPixel(x, y, Color(1, 1, 1, engine::math::Clamp01(r - d + 0.5f)));
    }
  texture->Apply();
  return engine::Sprite::FromTexture(texture);
}

// A wrapping label across the card's content width, its top `top` below the card's top.
engine::Label* CardLabel(Node* card, const char* name, float top, float height, const std::string& text, float size,
                         bool bold, Color color) {
  Node* row = Place(card, name, {0.5f, 1}, {0, -top}, {CONTENT_WIDTH, height}, {0.5f, 1});
  return game_ui::LabelOn(row, text, size, bold, color);
}

HouseAdvertWidgets Build(Node* root, const HouseAdvertTexts& texts) {
  HouseAdvertWidgets widgets;

  // The dim covers the whole screen and takes every tap: nothing below the
  // advert can be pressed while it shows.
  Node* dim = Node::Create("Dim", root);
  dim->rect.Stretch();
  AddImage(dim, nullptr, palette::DIM.WithAlpha(DIM_ALPHA), /*raycast=*/true);

  // Top bar: what this is on the left, the way out on the right.
  Node* badge = Place(root, "Badge", {0, 1}, {SIDE_MARGIN, -(TOP_MARGIN + 24)}, {276, 84}, {0, 1});
  // The chip and the card carry their colours (paper-2, surface) in the picture.
  AddImage(badge, game_ui::Sliced("chip", 42, 42, 42, 42));
  Node* badgeText = Node::Create("Text", badge);
  badgeText->rect.Stretch(24, 0, 24, 0);
  game_ui::LabelOn(badgeText, texts.badge, 32, true, palette::INK)->wrap = false;

  // Placed by its centre: the button's corner sits the margins in from the screen's.
  widgets.closeButton = game_ui::RoundButton(
      root, "CloseButton", {1, 1}, {-SIDE_MARGIN - ROUND_BUTTON / 2, -TOP_MARGIN - ROUND_BUTTON / 2}, ROUND_BUTTON,
      "icon-close");

  // The card, centred; its picture carries the floating shadow outside the shape.
  Node* card = game_ui::PopupCard(root, {CARD_WIDTH, CARD_HEIGHT});
  Node* disc = Place(card, "Disc", {0.5f, 1}, {0, -72}, {192, 192}, {0.5f, 1});
  AddImage(disc, Disc(192), palette::TEAL_WASH);
  game_ui::AddIcon(disc, "Icon", "icon-video", 96, palette::TEAL);

  CardLabel(card, "Title", 300, 84, texts.title, 64, true, palette::INK);
  CardLabel(card, "Body", 396, 132, texts.body, 44, false, palette::INK_2)->lineSpacing = 1.02f;
  widgets.countdown = CardLabel(card, "Countdown", 576, 72, {}, 52, true, palette::TEAL);

  Node* track = Place(card, "Progress", {0.5f, 1}, {0, -672}, {CONTENT_WIDTH, BAR_HEIGHT}, {0.5f, 1});
  AddImage(track, game_ui::Sliced("progress-track", 12, 12, 12, 12));
  Node* fill = Place(track, "Fill", {0, 0.5f}, {0, 0}, {BAR_HEIGHT, BAR_HEIGHT}, {0, 0.5f});
  AddImage(fill, game_ui::Sliced("shape-rounded-12", 12, 12, 12, 12), palette::TEAL);
  widgets.progressFill = fill;
  widgets.emptyWidth = BAR_HEIGHT;
  widgets.fullWidth = CONTENT_WIDTH;

  widgets.caption = CardLabel(card, "Caption", 720, 50, texts.caption, 36, false, palette::INK_3);
  widgets.note = CardLabel(card, "Note", 772, 44, {}, 32, false, palette::INK_3);
  widgets.note->wrap = false;
  return widgets;
}

}  // namespace

void Install() { HouseAdvertOverlay::SetLayout(Build); }

}  // namespace house_advert_layout
