#pragma once
// Small authoring helpers for the game screens: the palette, the UI art by
// name (nine-slice borders and shadow insets as the art's README gives them),
// labels, icons and the house buttons. Sizes are the 1080 × 1920 reference.
#include <string>
#include <string_view>

#include "engine/math.h"
#include "engine/texture.h"
#include "engine/ui/text_anchor.h"

namespace engine {
class Button;
class Image;
class Label;
class Node;
}  // namespace engine

namespace game_ui {

namespace palette {
constexpr engine::Color PAPER = engine::Color::Hex(0xF3EEE5);
constexpr engine::Color PAPER_2 = engine::Color::Hex(0xE9E2D6);
constexpr engine::Color SURFACE = engine::Color::Hex(0xFFFCF7);
constexpr engine::Color LINE = engine::Color::Hex(0xDDD5C8);
constexpr engine::Color INK = engine::Color::Hex(0x272838);
constexpr engine::Color INK_2 = engine::Color::Hex(0x5D5A66);
constexpr engine::Color INK_3 = engine::Color::Hex(0x716B62);
constexpr engine::Color DISABLED = engine::Color::Hex(0xB8B0A4);
constexpr engine::Color TEAL = engine::Color::Hex(0x1F6B66);
constexpr engine::Color TEAL_WASH = engine::Color::Hex(0xEEF5F2);
constexpr engine::Color GOLD = engine::Color::Hex(0xE2A437);
constexpr engine::Color GOLD_DARK = engine::Color::Hex(0xB37A12);
constexpr engine::Color GOLD_TINT = engine::Color::Hex(0xFBEFD6);
constexpr engine::Color RED = engine::Color::Hex(0xD9493A);
constexpr engine::Color RED_TINT = engine::Color::Hex(0xF9DDD8);
constexpr engine::Color DIM = engine::Color::Hex(0x181620);
}  // namespace palette

// How a picture with a shadow is larger than its visible shape.
struct Inset {
  float left = 0, top = 0, right = 0, bottom = 0;
};

// A UI picture ("UI/<name>"), optionally nine-sliced with the border given
// as the README lists it: left, top, right, bottom.
engine::SpritePtr Sprite(std::string_view name);
engine::SpritePtr Sliced(std::string_view name, float left, float top, float right, float bottom);
// White art (icons, shapes) with every pixel's colour set to `color`, alpha
// kept. The art stores its transparent pixels as black, which filtering
// would blend into a grey fringe round a tinted shape; a solid colour under
// the alpha has none. Also lets one image show icons of different colours in
// turn (the purchase confirmation's product icon).
engine::SpritePtr Solid(std::string_view name, engine::Color color = engine::Color::White());

engine::Node* Place(engine::Node* parent, const char* name, engine::Vector2 anchor, engine::Vector2 position,
                    engine::Vector2 size, engine::Vector2 pivot = {0.5f, 0.5f});
engine::Image* AddImage(engine::Node* node, const engine::SpritePtr& sprite, engine::Color color = engine::Color::White(),
                        bool raycast = false);
// A picture whose visible shape fills `shapeNode`: the picture is made larger
// by its inset (the shadow), under `shapeNode`.
engine::Image* ShapedPicture(engine::Node* shapeNode, const char* name, const engine::SpritePtr& sprite, Inset inset,
                             engine::Color color = engine::Color::White());
engine::Label* AddLabel(engine::Node* parent, const char* name, const std::string& text, float size, bool bold,
                        engine::Color color, engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A wrapping, centred label on `node` itself, for a text that fills a placed row.
engine::Label* LabelOn(engine::Node* node, std::string text, float size, bool bold, engine::Color color);
// The same, translating itself from `id`.
engine::Label* TranslatedLabelOn(engine::Node* node, std::string_view id, float size, bool bold, engine::Color color);
// The label shows the text of `id` in the player's language (kept when the id is missing).
engine::Label* Translate(engine::Label* label, std::string_view id);
// A label that shows `english` until the table's text for `id` replaces it.
engine::Label* AddTranslatedLabel(engine::Node* parent, const char* name, std::string_view id,
                                  const std::string& english, float size, bool bold, engine::Color color,
                                  engine::TextAnchor alignment = engine::TextAnchor::MiddleCenter);
// A list row's text: `english`, translated from `id` once the label starts
// (left as it is for an empty id).
engine::Label* Text(engine::Node* parent, const char* name, std::string_view id, const std::string& english, float size,
                    bool bold, engine::Color color, engine::TextAnchor alignment = engine::TextAnchor::MiddleLeft);
// A sliced rounded panel of `radius` in `color` filling `node`.
engine::Image* Rounded(engine::Node* node, float radius, engine::Color color);
// The caption label of a pill button.
engine::Label* Caption(engine::Button* button);

// A white icon tinted, `size` square, centred at `position` of its parent's centre.
engine::Image* AddIcon(engine::Node* parent, const char* name, std::string_view icon, float size, engine::Color tint,
                       engine::Vector2 position = {0, 0});

// A round control: the shape is `diameter` (132 or 168), with its raised picture.
engine::Button* RoundButton(engine::Node* parent, const char* name, engine::Vector2 anchor, engine::Vector2 position,
                            float diameter, std::string_view icon);
enum class PillKind { Primary, Secondary, Text };
// A full-width pill button of `size` with an optional icon before its caption.
engine::Button* PillButton(engine::Node* parent, const char* name, engine::Vector2 anchor, engine::Vector2 position,
                           engine::Vector2 size, PillKind kind, const std::string& caption, std::string_view icon = {});

// Popups draw above every screen of the game.
inline constexpr int POPUP_SORT_ORDER = 100;

// The parts every popup template starts from: a root with its own canvas at
// `sortOrder`, stretched over the screen and inactive until it is wired; the
// dim behind the card (clear until the popup fades it in), which takes every
// press so nothing below can be touched; and the card of `size` centred at
// `position` with the popup's panel and floating shadow. A card that takes
// its own presses keeps them from the dim (where pressing the dim closes).
engine::Node* PopupRoot(const char* name, int sortOrder, engine::Node* parent);
engine::Image* PopupDim(engine::Node* root);
engine::Node* PopupCard(engine::Node* root, engine::Vector2 size, engine::Vector2 position = {0, 0},
                        bool takesPresses = false);

// Raised insets of the art.
inline constexpr Inset RAISED{35, 25, 35, 45};

}  // namespace game_ui
