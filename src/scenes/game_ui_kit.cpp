/*
 * Assembles the nodes, pictures, labels, buttons and popup parts that the game's screens are made
 * of. Place and Node::Create make the nodes, AddImage and the label helpers put a graphic on them,
 * and the pills, round buttons and popup cards are composed from those. Art is looked up by name
 * under UI/, and a texture that cannot be had becomes a null sprite that is passed along. The
 * functions keep no state of their own: what they build hangs under the parent passed in, and the
 * returned pointer is there for further wiring.
 */
#include "scenes/game_ui_kit.h"

#include <memory>
#include <string>
#include <utility>

#include "engine/node.h"
#include "engine/resources.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/horizontal_layout.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"
#include "engine/ui/layout_element.h"
#include "localization/text_translation.h"
#include "scenes/board_art.h"

namespace game_ui {

using engine::Node;
using engine::Vector2;

engine::SpritePtr Sprite(std::string_view name) {
  // Decoded when first drawn: a scene builds many screens and shows a few.
  engine::TexturePtr texture = engine::Resources::LoadTextureOnUse("UI/" + std::string(name));
  return texture ? engine::Sprite::FromTexture(texture) : nullptr;
}

// The borders do more than describe the art: AddImage sees them through HasBorder and switches the
// image to sliced drawing, so callers need not set the type.
engine::SpritePtr Sliced(std::string_view name, float left, float top, float right, float bottom) {
  engine::SpritePtr sprite = Sprite(name);
  if (!sprite) return nullptr;
  sprite->borderLeft = left;
  sprite->borderTop = top;
  sprite->borderRight = right;
  sprite->borderBottom = bottom;
  return sprite;
}

engine::SpritePtr Solid(std::string_view name, engine::Color color) {
  const std::string path = "UI/" + std::string(name);
  // Loaded at once, unlike in Sprite, because the pixels are read below.
  engine::TexturePtr source = engine::Resources::LoadTexture(path);
  if (!source) return nullptr;
  // Recolours a copy, since other images may hold the loaded texture.
  auto texture = std::make_shared<engine::Texture>(*source);
  texture->name = path + "-solid";
  // The pixel's alpha replaces that of `color`, so a translucent `color` gives the same result as
  // an opaque one. A black pixel of alpha 0 becomes `color` at alpha 0.
  for (int y = 0; y < texture->height(); ++y)
    for (int x = 0; x < texture->width(); ++x)
      texture->SetPixel(x, y, color.WithAlpha(texture->GetPixel(x, y).a));
  texture->Apply();
  return engine::Sprite::FromTexture(texture);
}

// `position` is where the pivot lands, measured from the anchor with y upwards: anchor {0.5, 1}, y
// = -345 and the default pivot put the node's centre 345 below the parent's top edge.
Node* Place(Node* parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size, Vector2 pivot) {
  Node* n = Node::Create(name, parent);
  n->rect.Place(anchor, position, size, pivot);
  return n;
}

// `sprite` may be null: hit areas pass none with a clear colour, and plain fills such as the popup
// dim pass only a colour.
engine::Image* AddImage(Node* node, const engine::SpritePtr& sprite, engine::Color color, bool raycast) {
  auto* image = node->AddComponent<engine::Image>();
  image->sprite = sprite;
  image->color = color;
  image->raycastTarget = raycast;
  if (sprite && sprite->HasBorder()) image->type = engine::Image::Type::Sliced;
  return image;
}

engine::Image* ShapedPicture(Node* shapeNode, const char* name, const engine::SpritePtr& sprite, Inset inset,
                             engine::Color color) {
  Node* n = Node::Create(name, shapeNode);
  // Negative margins push the edges outside the shape. Stretch takes left, bottom, right, top,
  // while Inset lists top second. With RAISED, a 132 button gets a picture of 35 + 132 + 35 = 202
  // by 25 + 132 + 45 = 202.
  n->rect.Stretch(-inset.left, -inset.bottom, -inset.right, -inset.top);
  return AddImage(n, sprite, color);
}

engine::Label* AddLabel(Node* parent, const char* name, const std::string& text, float size, bool bold,
                        engine::Color color, engine::TextAnchor alignment) {
  Node* n = Node::Create(name, parent);
  n->rect.Stretch();
  auto* label = n->AddComponent<engine::Label>();
  label->text = text;
  label->fontSize = size;
  label->bold = bold;
  label->color = color;
  label->alignment = alignment;
  label->wrap = false;
  label->richText = false;
  return label;
}

engine::Label* LabelOn(Node* node, std::string text, float size, bool bold, engine::Color color) {
  auto* label = node->AddComponent<engine::Label>();
  label->text = std::move(text);
  label->fontSize = size;
  label->bold = bold;
  label->color = color;
  label->alignment = engine::TextAnchor::MiddleCenter;
  label->wrap = true;
  return label;
}

// The id doubles as the starting text, so it is what shows until the translation component
// replaces it.
engine::Label* TranslatedLabelOn(Node* node, std::string_view id, float size, bool bold, engine::Color color) {
  engine::Label* label = LabelOn(node, std::string(id), size, bold, color);
  node->AddComponent<TextTranslation>(std::string(id));
  return label;
}

engine::Label* Translate(engine::Label* label, std::string_view id) {
  auto* translation = label->node()->AddComponent<TextTranslation>(std::string(id));
  // The component must know its label before the next line, which translates at once instead of
  // waiting for the node to start.
  translation->textComponent = label;
  translation->Translate();
  return label;
}

engine::Label* Text(Node* parent, const char* name, std::string_view id, const std::string& english, float size,
                    bool bold, engine::Color color, engine::TextAnchor alignment) {
  engine::Label* label = AddLabel(parent, name, english, size, bold, color, alignment);
  if (!id.empty()) label->node()->AddComponent<TextTranslation>(std::string(id));
  return label;
}

engine::Image* Rounded(Node* node, float radius, engine::Color color) {
  // The colour is already in the panel's sprite, so the image keeps its white tint; tinting as
  // well would apply the colour twice.
  engine::Image* image = AddImage(node, board_art::RoundedPanel(radius, color));
  image->type = engine::Image::Type::Sliced;
  return image;
}

// Relies on the node names PillButton gives, "Content" and "Caption"; rename them in both places
// together. A button without that path, such as a round one, gives null, and Translate does not
// check for null.
engine::Label* Caption(engine::Button* button) {
  Node* caption = button->node()->FindChild("Content/Caption");
  return caption ? caption->GetComponent<engine::Label>() : nullptr;
}

engine::Image* AddIcon(Node* parent, const char* name, std::string_view icon, float size, engine::Color tint,
                       Vector2 position) {
  Node* n = Place(parent, name, {0.5f, 0.5f}, position, {size, size});
  return AddImage(n, Sprite(icon), tint);
}

engine::Button* RoundButton(Node* parent, const char* name, Vector2 anchor, Vector2 position, float diameter,
                            std::string_view icon) {
  Node* n = Place(parent, name, anchor, position, {diameter, diameter});
  // The hit area is the round shape itself; the picture around it carries the shadow.
  auto* hit = AddImage(n, nullptr, engine::Color::Clear(), true);
  // Picks both the art and the icon size: 132 takes the smaller picture with a 72 icon, 168 the
  // larger with an 84 icon.
  const bool large = diameter > 150;
  engine::Image* picture = ShapedPicture(n, "Picture", Sprite(large ? "button-round-large" : "button-round"), RAISED);
  auto* button = n->AddComponent<engine::Button>();
  button->targetGraphic = picture;
  button->scaleOnPress = true;
  (void)hit;
  if (!icon.empty()) AddIcon(n, "Icon", icon, large ? 84.f : 72.f, palette::INK_2);
  return button;
}

engine::Button* PillButton(Node* parent, const char* name, Vector2 anchor, Vector2 position, Vector2 size,
                           PillKind kind, const std::string& caption, std::string_view icon) {
  Node* n = Place(parent, name, anchor, position, size);
  // The press area is the pill's own rect, not the larger picture with its shadow. For a Text
  // pill, which has no picture, this clear image is all there is to hit.
  AddImage(n, nullptr, engine::Color::Clear(), true);
  engine::Image* picture = nullptr;
  engine::Color ink = palette::INK;
  if (kind == PillKind::Primary) {
    // A pill 154 high gets a picture 24 + 154 + 52 = 230 high, of which the top and bottom borders
    // take 100 + 128 = 228. A much lower pill would leave the borders no room at that scale.
    picture = ShapedPicture(n, "Picture", Sliced("button-primary", 145, 100, 145, 128), {38, 24, 38, 52});
    ink = engine::Color::White();
  } else if (kind == PillKind::Secondary) {
    picture = ShapedPicture(n, "Picture", Sliced("button-secondary", 140, 101, 140, 121), RAISED);
  } else {
    ink = palette::TEAL;
  }
  auto* button = n->AddComponent<engine::Button>();
  if (picture) button->targetGraphic = picture;
  button->scaleOnPress = true;

  // Icon and caption centred together.
  Node* row = Node::Create("Content", n);
  row->rect.Stretch();
  auto* layout = row->AddComponent<engine::HorizontalLayout>();
  layout->childAlignment = engine::TextAnchor::MiddleCenter;
  layout->spacing = 24;
  // Each child at its preferred width, so a longer caption keeps the pair centred.
  layout->controlChildWidth = true;
  if (!icon.empty()) {
    Node* iconNode = Node::Create("Icon", row);
    iconNode->rect.sizeDelta = {72, 72};
    AddImage(iconNode, Sprite(icon), ink);
    // The row sets widths from preferred ones, so the size given above is not enough to hold the
    // icon at 72.
    iconNode->AddComponent<engine::LayoutElement>()->preferredWidth = 72;
  }
  engine::Label* label = AddLabel(row, "Caption", caption, 44, true, ink);
  // AddLabel stretched the label over its parent; a child of the row needs a plain rect for the
  // layout to place. The width of 10 is only a start, as the row sets it from the text.
  label->node()->rect = engine::LayoutRect();
  label->node()->rect.sizeDelta = {10, 72};
  return button;
}

Node* PopupRoot(const char* name, int sortOrder, Node* parent) {
  Node* root = Node::Create(name, parent);
  // Switched off before anything is added, so the popup is put together on an inactive node;
  // whoever wires it must activate it.
  root->SetActive(false);
  root->AddComponent<engine::Canvas>()->sortOrder = sortOrder;
  root->rect.Stretch();
  return root;
}

engine::Image* PopupDim(Node* root) {
  Node* dim = Node::Create("Dim", root);
  dim->rect.Stretch();
  return AddImage(dim, nullptr, palette::DIM.WithAlpha(0), true);
}

Node* PopupCard(Node* root, engine::Vector2 size, engine::Vector2 position, bool takesPresses) {
  Node* card = Place(root, "Card", {0.5f, 0.5f}, position, size);
  if (takesPresses) AddImage(card, nullptr, engine::Color::Clear(), true);
  // The intro's consent card repeats these borders and insets, so a change to the panel art has to
  // reach both. A card of 960 by 852 gets a picture of 1186 by 1078.
  ShapedPicture(card, "Panel", Sliced("panel-popup", 260, 224, 260, 296), {113, 77, 113, 149});
  return card;
}

// Translated before it returns, whereas Text leaves that to the component's start.
engine::Label* AddTranslatedLabel(engine::Node* parent, const char* name, std::string_view id,
                                  const std::string& english, float size, bool bold, engine::Color color,
                                  engine::TextAnchor alignment) {
  return Translate(AddLabel(parent, name, english, size, bold, color, alignment), id);
}

}  // namespace game_ui
