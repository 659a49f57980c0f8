#include "services/house_advert_overlay.h"

#include <algorithm>
#include <cmath>

#include "engine/frame_loop.h"
#include "engine/log.h"
#include "engine/math.h"
#include "engine/node.h"
#include "engine/reference_screen.h"
#include "engine/resources.h"
#include "engine/time.h"
#include "engine/ui/button.h"
#include "engine/ui/canvas.h"
#include "engine/ui/fade_group.h"
#include "engine/ui/image.h"
#include "engine/ui/label.h"

using engine::Color;
using engine::Image;
using engine::Label;
using engine::Node;
using engine::Vector2;

namespace {

// Palette of the house style.
constexpr Color DIM = Color::Hex(0x181620, 0.86f);
constexpr Color INK = Color::Hex(0x272838);
constexpr Color INK_2 = Color::Hex(0x5D5A66);
constexpr Color INK_3 = Color::Hex(0x716B62);
constexpr Color TEAL = Color::Hex(0x1F6B66);
constexpr Color TEAL_WASH = Color::Hex(0xEEF5F2);

// Layout, in units of the 1080 × 1920 reference.
constexpr float SIDE_MARGIN = 48;
constexpr float TOP_MARGIN = 72;
constexpr float CARD_WIDTH = engine::REFERENCE_WIDTH - 2 * 60;
constexpr float CARD_HEIGHT = 852;
constexpr float CARD_PADDING = 48;
constexpr float CONTENT_WIDTH = CARD_WIDTH - 2 * CARD_PADDING;
constexpr float ROUND_BUTTON = 132;
constexpr float BAR_HEIGHT = 24;

// A picture of the UI art with its nine-slice border (left, top, right, bottom).
engine::SpritePtr Art(std::string_view name, float left = 0, float top = 0, float right = 0, float bottom = 0) {
  engine::TexturePtr texture = engine::Resources::LoadTexture(name);  // logs a missing picture
  if (!texture) return nullptr;
  // A border wider than the picture (art redrawn since) would drop the middle: fit it.
  const float w = static_cast<float>(texture->width()), h = static_cast<float>(texture->height());
  if (left + right >= w || top + bottom >= h) {
    engine::Log::Warning("UI picture " + std::string(name) + " is smaller than its nine-slice border; border reduced");
    const float kx = left + right >= w ? (w - 2) / (left + right) : 1, ky = top + bottom >= h ? (h - 2) / (top + bottom) : 1;
    left *= kx, right *= kx, top *= ky, bottom *= ky;
  }
  engine::SpritePtr sprite = engine::Sprite::FromTexture(texture);
  sprite->borderLeft = left;
  sprite->borderTop = top;
  sprite->borderRight = right;
  sprite->borderBottom = bottom;
  return sprite;
}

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

Image* AddImage(Node* node, engine::SpritePtr sprite, Color color, bool sliced = false) {
  Image* image = node->AddComponent<Image>();
  image->sprite = std::move(sprite);
  image->type = sliced ? Image::Type::Sliced : Image::Type::Simple;
  image->color = color;
  image->raycastTarget = false;
  return image;
}

// A label across the card's content width, its top `top` below the card's top.
Label* AddLabel(Node* card, std::string name, float top, float height, std::string text, float size, bool bold,
                Color color) {
  Node* node = Node::Create(std::move(name), card);
  node->rect.Place({0.5f, 1}, {0, -top}, {CONTENT_WIDTH, height}, {0.5f, 1});
  Label* label = node->AddComponent<Label>();
  label->text = std::move(text);
  label->fontSize = size;
  label->bold = bold;
  label->color = color;
  label->alignment = engine::TextAnchor::MiddleCenter;
  label->wrap = true;
  return label;
}

std::string WithNumber(std::string text, int number) {
  const auto at = text.find('$');
  if (at != std::string::npos) text.replace(at, 1, std::to_string(number));
  return text;
}

}  // namespace

HouseAdvertOverlay* HouseAdvertOverlay::Create(const Texts& texts) {
  Node* node = Node::Create(std::string(NODE_NAME));
  Node::DontDestroyOnLoad(node);
  auto* overlay = node->AddComponent<HouseAdvertOverlay>();
  overlay->Build(texts);
  node->SetActive(false);
  return overlay;
}

void HouseAdvertOverlay::Build(const Texts& texts) {
  texts_ = texts;
  Node* root = node();
  auto* canvas = root->AddComponent<engine::Canvas>();
  canvas->sortOrder = SORT_ORDER;
  fade_ = root->AddComponent<engine::FadeGroup>();

  // The dim covers the whole screen and takes every tap: nothing below the
  // advert can be pressed while it shows.
  Node* dim = Node::Create("Dim", root);
  dim->rect.Stretch();
  AddImage(dim, nullptr, DIM)->raycastTarget = true;

  // Top bar: what this is on the left, the way out on the right.
  Node* badge = Node::Create("Badge", root);
  badge->rect.Place({0, 1}, {SIDE_MARGIN, -(TOP_MARGIN + 24)}, {276, 84}, {0, 1});
  // The chip and the card carry their colours (paper-2, surface) in the picture.
  AddImage(badge, Art("UI/chip", 42, 42, 42, 42), Color::White(), /*sliced=*/true);
  Node* badgeText = Node::Create("Text", badge);
  badgeText->rect.Stretch(24, 0, 24, 0);
  Label* badgeLabel = badgeText->AddComponent<Label>();
  badgeLabel->text = texts_.badge;
  badgeLabel->fontSize = 32;
  badgeLabel->bold = true;
  badgeLabel->color = INK;
  badgeLabel->alignment = engine::TextAnchor::MiddleCenter;
  badgeLabel->wrap = false;

  Node* close = Node::Create("CloseButton", root);
  close->rect.Place({1, 1}, {-SIDE_MARGIN, -TOP_MARGIN}, {ROUND_BUTTON, ROUND_BUTTON}, {1, 1});
  // The hit area is the circle itself, not the shadow around it.
  Image* hitArea = AddImage(close, nullptr, Color::Clear());
  hitArea->raycastTarget = true;
  Node* closeShape = Node::Create("Shape", close);
  // button-round.png is 202 px with the 132 px circle at (35, 25) from its top left.
  closeShape->rect.Stretch(-35, -(202 - 25 - ROUND_BUTTON), -(202 - 35 - ROUND_BUTTON), -25);
  Image* shapeImage = AddImage(closeShape, Art("UI/button-round"), Color::White());
  Node* closeIcon = Node::Create("Icon", close);
  closeIcon->rect.Place({0.5f, 0.5f}, {0, 0}, {72, 72});
  AddImage(closeIcon, Art("UI/icon-close"), INK_2);
  auto* button = close->AddComponent<engine::Button>();
  button->targetGraphic = static_cast<engine::Graphic*>(shapeImage);
  button->scaleOnPress = true;
  button->onClick.Add([this] {
    if (open_ && !closing_) onCloseClicked.Raise(watchedToEnd_);
  });
  closeButton_ = button;

  // The card, centred; its picture carries the floating shadow outside the shape.
  Node* card = Node::Create("Card", root);
  card->rect.Place({0.5f, 0.5f}, {0, 0}, {CARD_WIDTH, CARD_HEIGHT});
  Node* panel = Node::Create("Panel", card);
  panel->rect.Stretch(-113, -149, -113, -77);
  AddImage(panel, Art("UI/panel-popup", 260, 224, 260, 296), Color::White(), /*sliced=*/true);

  Node* disc = Node::Create("Disc", card);
  disc->rect.Place({0.5f, 1}, {0, -72}, {192, 192}, {0.5f, 1});
  AddImage(disc, Disc(192), TEAL_WASH);
  Node* discIcon = Node::Create("Icon", disc);
  discIcon->rect.Place({0.5f, 0.5f}, {0, 0}, {96, 96});
  AddImage(discIcon, Art("UI/icon-video"), TEAL);

  AddLabel(card, "Title", 300, 84, texts_.title, 64, true, INK);
  AddLabel(card, "Body", 396, 132, texts_.body, 44, false, INK_2)->lineSpacing = 1.02f;
  countdown_ = AddLabel(card, "Countdown", 576, 72, {}, 52, true, TEAL);

  Node* track = Node::Create("Progress", card);
  track->rect.Place({0.5f, 1}, {0, -672}, {CONTENT_WIDTH, BAR_HEIGHT}, {0.5f, 1});
  AddImage(track, Art("UI/progress-track", 12, 12, 12, 12), Color::White(), /*sliced=*/true);
  Node* fill = Node::Create("Fill", track);
  fill->rect.Place({0, 0.5f}, {0, 0}, {BAR_HEIGHT, BAR_HEIGHT}, {0, 0.5f});
  AddImage(fill, Art("UI/shape-rounded-12", 12, 12, 12, 12), TEAL, /*sliced=*/true);
  progressFill_ = fill;

  caption_ = AddLabel(card, "Caption", 720, 50, texts_.caption, 36, false, INK_3);
  noteLabel_ = AddLabel(card, "Note", 772, 44, {}, 32, false, INK_3);
  noteLabel_->wrap = false;
}

void HouseAdvertOverlay::Open(float seconds, std::string_view note) {
  duration_ = std::max(0.f, seconds);
  elapsed_ = 0;
  fadeTime_ = 0;
  watchedToEnd_ = false;
  open_ = true;
  closing_ = false;
  shownSeconds_ = -1;
  note_ = std::string(note);
  if (noteLabel_) noteLabel_->text = note_;
  if (fade_) fade_->alpha = 0;
  node()->SetAsLastSibling();
  node()->SetActive(true);
  Refresh();
}

void HouseAdvertOverlay::Close() {
  if (!open_) return;
  open_ = false;
  closing_ = true;
  fadeTime_ = 0;
  // Taps during the fade-out go nowhere, and nowhere below either.
  if (fade_) fade_->interactable = false;
}

float HouseAdvertOverlay::Remaining() const { return std::max(0.f, duration_ - elapsed_); }

void HouseAdvertOverlay::Update() {
  const float dt = engine::Time::unscaledDeltaTime();
  engine::FadeGroup* fade = fade_.Get();
  if (closing_) {
    fadeTime_ += dt;
    const float t = engine::math::Clamp01(fadeTime_ / FADE_OUT_SECONDS);
    if (fade) fade->alpha = 1 - t;
    if (t >= 1) {
      closing_ = false;
      if (fade) fade->interactable = true;
      node()->SetActive(false);
    }
    engine::FrameLoop::KeepAwake(0.2f);
    return;
  }
  if (!open_) return;
  fadeTime_ += dt;
  if (fade) {
    const float t = engine::math::Clamp01(fadeTime_ / FADE_IN_SECONDS);
    fade->alpha = 1 - (1 - t) * (1 - t);  // ease-out
    fade->interactable = true;
  }
  if (!watchedToEnd_) {
    elapsed_ = std::min(duration_, elapsed_ + dt);
    if (elapsed_ >= duration_) {
      watchedToEnd_ = true;
      onWatchedToEnd.Raise();
    }
  }
  Refresh();
  // The countdown moves while nothing else may: keep the frames coming.
  engine::FrameLoop::KeepAwake(0.2f);
}

void HouseAdvertOverlay::Refresh() {
  const float fraction = duration_ > 0 ? engine::math::Clamp01(elapsed_ / duration_) : 1.f;
  if (Node* fill = progressFill_.Get()) {
    fill->rect.sizeDelta.x = BAR_HEIGHT + (CONTENT_WIDTH - BAR_HEIGHT) * fraction;
  }
  const int seconds = watchedToEnd_ ? 0 : std::max(1, static_cast<int>(std::ceil(Remaining() - 1e-4f)));
  if (seconds == shownSeconds_) return;
  shownSeconds_ = seconds;
  if (Label* countdown = countdown_.Get())
    countdown->text = watchedToEnd_ ? texts_.earnedText : WithNumber(texts_.countdownText, seconds);
  if (Label* caption = caption_.Get()) caption->text = watchedToEnd_ ? texts_.earnedCaption : texts_.caption;
}
