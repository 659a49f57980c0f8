#include "engine/ui/label.h"

#include <cmath>

#include "engine/node.h"
#include "engine/text/text_renderer.h"
#include "engine/text/unicode_text.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/ui_tree.h"

namespace engine {

namespace {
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
  if (!haveKey_ || !(k == key_) || alignmentChanged) {
    image_ = TextRenderer::Shared().Render(Style(pixelsPerUnit), text, k.boxWidth, bestFit ? k.boxHeight : 0);
    renderedSize_ = image_ ? image_->pixelSize / pixelsPerUnit : 0;
    key_ = std::move(k);
    haveKey_ = true;
    lastAlignment_ = alignment;
  }
  if (!image_ || !image_->texture) return;
  Color tint = image_->tint * CrossFadeTint();
  tint.a *= color.a * item.alpha;
  Rect dst = image_->PlaceIn(item.worldRect, NaturalAlignment(Horizontal(alignment), direction, text), Vertical(alignment));
  list.AddTexture(image_->texture, Rect(0, 0, image_->size.x, image_->size.y), dst, tint);
}

}  // namespace engine
