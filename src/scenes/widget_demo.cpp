/*
 * Builds a small interactive scene: a canvas holding a full-size background and a card, with a
 * title, a tap counter and a button on the card. The builder creates nodes from the parent down,
 * because each child is given its parent at creation. Two helpers supply the sliced sprites and
 * the centred labels. After building, the only moving part is the click handler, which raises a
 * shared counter and rewrites the count label.
 */
#include "scenes/widget_demo.h"

#include <string>

#include "engine/node.h"
#include "engine/resources.h"
#include "engine/scene.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

using namespace engine;

namespace {

// Nine-slice sprite from a UI picture; border given as left, bottom, right, top.
SpritePtr Sliced(const char* name, float l, float b, float r, float t) {
  auto texture = Resources::LoadTexture(name);
  // A texture that fails to load gives a null sprite, which the callers store in their image
  // unchecked; the borders are set only on a sprite that was made.
  if (!texture) return nullptr;
  auto sprite = Sprite::FromTexture(texture);
  sprite->borderLeft = l;
  sprite->borderBottom = b;
  sprite->borderRight = r;
  sprite->borderTop = t;
  return sprite;
}

Label* AddLabel(Node* parent, const char* name, const std::string& text, float size, bool bold, Color color) {
  Node* n = Node::Create(name, parent);
  auto* label = n->AddComponent<Label>();
  label->text = text;
  label->fontSize = size;
  label->bold = bold;
  label->color = color;
  label->alignment = TextAnchor::MiddleCenter;
  return label;
}

void BuildWidgetDemo() {
  const Color paper = Color::Hex(0xF3EEE5), ink = Color::Hex(0x272838), ink2 = Color::Hex(0x5D5A66);
  Node* canvasNode = Node::Create("Canvas");
  canvasNode->AddComponent<Canvas>();

  Node* background = Node::Create("Background", canvasNode);
  background->rect.Stretch();
  background->AddComponent<Image>()->color = paper;

  Node* card = Node::Create("Card", canvasNode);
  card->rect.Place({0.5f, 0.5f}, {0, 0}, {900, 900});
  auto* cardImage = card->AddComponent<Image>();
  cardImage->sprite = Sliced("UI/panel-card", 112, 102, 112, 122);
  cardImage->type = Image::Type::Sliced;

  Label* title = AddLabel(card, "Title", "Nonogram", 104, true, ink);
  title->node()->rect.Place({0.5f, 1}, {0, -200}, {800, 160});
  Label* count = AddLabel(card, "Count", "Taps: 0", 52, false, ink2);
  count->node()->rect.Place({0.5f, 0.5f}, {0, 40}, {800, 100});

  Node* buttonNode = Node::Create("Button", card);
  buttonNode->rect.Place({0.5f, 0}, {0, 220}, {520, 230});
  auto* buttonImage = buttonNode->AddComponent<Image>();
  buttonImage->sprite = Sliced("UI/button-primary", 145, 100, 145, 128);
  buttonImage->type = Image::Type::Sliced;
  auto* button = buttonNode->AddComponent<Button>();
  Label* caption = AddLabel(buttonNode, "Caption", "Tap me", 44, true, Color::White());
  caption->node()->rect.Stretch(0, 24, 0, 0);

  // The handler captures this pointer by value, so the counter outlives the builder and any copy
  // of the handler raises the same number.
  auto taps = std::make_shared<int>(0);
  Ref<Label> countRef(count);
  button->onClick.Add([taps, countRef] {
    ++*taps;
    // The tap is counted before the label is tested, so a label that is gone skips only the text.
    // The third click makes the counter 3 and shows "Taps: 3".
    if (countRef) countRef->text = "Taps: " + std::to_string(*taps);
  });
}

}  // namespace

void RegisterWidgetDemoScene() { SceneManager::Register("WidgetDemo", BuildWidgetDemo); }
