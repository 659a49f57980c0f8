#include "engine/ui/label.h"

#include <cmath>

#include "engine/node.h"
#include "engine/text/text_renderer.h"
#include "engine/text/unicode_text.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/ui_tree.h"

namespace engine {

namespace {
// A popup's motion takes 10 to 15 frames; text that keeps moving (a pulse)
// is drawn exactly on every frame, as it always was.
constexpr int MAX_MOVING_FRAMES = 20;

TextAlignment Horizontal(TextAnchor a) {
  switch (static_cast<int>(a) % 3) {
    case 1: return TextAlignment::Center;
    case 2: return TextAlignment::Right;
    default: return TextAlignment::Left;
  }
}
TextVerticalAlignment Vertical(TextAnchor a) {
  switch (static_cast<int>(a) / 3) {
    case 1: return TextVerticalAlignment::Middle;
    case 2: return TextVerticalAlignment::Bottom;
    default: return TextVerticalAlignment::Top;
  }
}
// Right-to-left text starts at the right: a label aligned to its start
// (left, as authored for left-to-right texts) aligns right when its text
// reads right to left. Centred and right-aligned labels stay as they are.
TextAlignment NaturalAlignment(TextAlignment authored, TextDirection direction, const std::string& text) {
  if (authored != TextAlignment::Left) return authored;
  bool rtl = direction == TextDirection::RightToLeft;
  if (direction == TextDirection::Auto)
    for (char32_t c : UnicodeText::Decode(text)) {
      const BidiClass b = UnicodeText::BidiOf(c);
      if (b == BidiClass::L) break;
      if (b == BidiClass::R) {
        rtl = true;
        break;
      }
    }
  return rtl ? TextAlignment::Right : authored;
}

}  // namespace

TextStyle Label::Style(float pixelsPerUnit) const {
  TextStyle s;
  s.font = font;
  s.size = fontSize;
  s.pixelScale = pixelsPerUnit;
  // Alpha stays a draw-time tint, so fades never re-render the text.
  s.color = color.WithAlpha(1);
  s.bold = bold;
  s.italic = italic;
  s.alignment = NaturalAlignment(Horizontal(alignment), direction, text);
  s.verticalAlignment = Vertical(alignment);
  s.lineSpacing = lineSpacing;
  s.characterSpacing = characterSpacing;
  s.wrap = wrap;
  s.richText = richText;
  s.bestFit = bestFit;
  s.minSize = bestFitMinSize;
  s.direction = direction;
  s.language = language;
  return s;
}

Vector2 Label::PreferredSize() const {
  if (text.empty()) return {0, 0};
  // Measured in layout units: one pixel per unit.
  float wrapWidth = (wrap && node()) ? node()->LocalSize().x : 0;
  TextStyle s = Style(1);
  s.bestFit = false;
  Vector2 m = TextRenderer::Shared().Measure(s, text, wrapWidth > 0 ? wrapWidth : 0);
  return {std::ceil(m.x), std::ceil(m.y)};
}

bool Label::ScaledOnly(const Key& k, float& factor) const {
  if (!haveKey_ || key_.pixelScale <= 0) return false;
  Key same = k;
  factor = k.pixelScale / key_.pixelScale;
  // A scale within a few per cent: the text's lines stay as they are.
  constexpr float MOST = 1.09f, LEAST = 0.92f;
  if (factor < LEAST || factor > MOST) return false;
  if (std::fabs(k.boxWidth - key_.boxWidth * factor) > 1 || std::fabs(k.boxHeight - key_.boxHeight * factor) > 1)
    return false;
  same.pixelScale = key_.pixelScale;
  same.boxWidth = key_.boxWidth;
  same.boxHeight = key_.boxHeight;
  return same == key_;
}

void Label::Draw(DrawList& list, const UiItem& item) {
  if (text.empty()) {
    image_.reset();
    haveKey_ = false;
    return;
  }
  float pixelsPerUnit = std::fabs(item.transform.scale.y);
  if (pixelsPerUnit <= 0) return;
  Key k;
  k.text = text;
  k.font = font;
  k.language = language;
  k.fontSize = fontSize;
  k.minSize = bestFitMinSize;
  k.pixelScale = pixelsPerUnit;
  k.lineSpacing = lineSpacing;
  k.characterSpacing = characterSpacing;
  k.boxWidth = item.worldRect.width;
  k.boxHeight = item.worldRect.height;
  k.bold = bold;
  k.italic = italic;
  k.wrap = wrap;
  k.richText = richText;
  k.bestFit = bestFit;
  k.direction = direction;
  k.color = color.WithAlpha(1);
  // Alignment only moves the picture (lines within it are aligned by the
  // renderer, which sees it through the style), so it belongs in the key too.
  bool alignmentChanged = haveKey_ && alignment != lastAlignment_;
  const bool stillSinceLastDraw = haveAsked_ && k == asked_;
  movingFrames_ = stillSinceLastDraw ? 0 : movingFrames_ + 1;
  asked_ = k;
  haveAsked_ = true;
  if (haveKey_ && k == key_ && !alignmentChanged) drawScale_ = 1;  // back at the picture's own scale
  if (!haveKey_ || !(k == key_) || alignmentChanged) {
    // While its scale moves (a popup growing in), the text is the last
    // picture drawn larger or smaller; it is drawn anew, exactly, once the
    // scale holds still for a frame.
    float factor = 1;
    if (image_ && !stillSinceLastDraw && !alignmentChanged && movingFrames_ <= MAX_MOVING_FRAMES &&
        ScaledOnly(k, factor)) {
      drawScale_ = factor;
    } else {
      image_ = TextRenderer::Shared().Render(Style(pixelsPerUnit), text, k.boxWidth, bestFit ? k.boxHeight : 0);
      renderedSize_ = image_ ? image_->pixelSize / pixelsPerUnit : 0;
      key_ = std::move(k);
      haveKey_ = true;
      lastAlignment_ = alignment;
      drawScale_ = 1;
    }
  }
  if (!image_ || !image_->texture) return;
  Color tint = image_->tint * CrossFadeTint();
  tint.a *= color.a * item.alpha;
  TextImage placed = *image_;
  placed.size = image_->size * drawScale_;
  Rect dst = placed.PlaceIn(item.worldRect, NaturalAlignment(Horizontal(alignment), direction, text), Vertical(alignment));
  list.AddTexture(image_->texture, Rect(0, 0, image_->size.x, image_->size.y), dst, tint);
}

}  // namespace engine
