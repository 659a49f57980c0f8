#include "engine/ui/label.h"

#include <algorithm>
#include <cmath>

#include "engine/node.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/ui_tree.h"

namespace engine {

namespace {

// Everything the text renderer needs for one label, in pixels.
struct TextJob {
  const std::string* text;
  const std::string* font;
  const std::string* language;
  float pixelSize;
  float minPixelSize;
  float lineSpacing;
  float boxWidth, boxHeight;
  bool bold, italic, wrap, richText, bestFit;
  TextAnchor alignment;
  Color color;
};

struct TextResult {
  TexturePtr picture;
  Rect placement;     // pixels from the box's bottom-left corner
  float usedSize = 0; // pixel size after best fit
};

struct TextMeasure {
  float width = 0, height = 0;
};

// The one place labels meet the text renderer.
// TODO(text): shape with the text renderer when it lands; until then labels
// measure by an estimate and draw nothing.
TextResult RenderText(const TextJob& job) {
  TextResult r;
  r.usedSize = job.pixelSize;
  return r;
}

TextMeasure MeasureText(const std::string& text, float size, float lineSpacing, float wrapWidth) {
  // Rough until the renderer measures: average advance 0.55 em, line height 1.2 em.
  TextMeasure m;
  float lineWidth = 0, widest = 0;
  int lines = text.empty() ? 0 : 1;
  for (unsigned char c : text) {
    if ((c & 0xC0) == 0x80) continue;  // UTF-8 continuation byte
    if (c == '\n') {
      widest = std::max(widest, lineWidth);
      lineWidth = 0;
      ++lines;
      continue;
    }
    lineWidth += size * 0.55f;
    if (wrapWidth > 0 && lineWidth > wrapWidth) {
      widest = wrapWidth;
      lineWidth = size * 0.55f;
      ++lines;
    }
  }
  m.width = std::max(widest, lineWidth);
  m.height = static_cast<float>(lines) * size * 1.2f * lineSpacing;
  return m;
}

}  // namespace

Vector2 Label::PreferredSize() const {
  float wrapWidth = 0;
  if (wrap && node()) wrapWidth = node()->LocalSize().x;
  TextMeasure m = MeasureText(text, fontSize, lineSpacing, wrapWidth);
  return {std::ceil(m.width), std::ceil(m.height)};
}

void Label::Draw(DrawList& list, const UiItem& item) {
  if (text.empty()) {
    picture_.reset();
    haveKey_ = false;
    return;
  }
  float pixelsPerUnit = std::fabs(item.transform.scale.y);
  if (pixelsPerUnit <= 0) return;
  Key k;
  k.text = text;
  k.font = font;
  k.language = language;
  k.pixelSize = fontSize * pixelsPerUnit;
  k.minPixelSize = bestFitMinSize * pixelsPerUnit;
  k.lineSpacing = lineSpacing;
  k.boxWidth = std::round(item.worldRect.width);
  k.boxHeight = std::round(item.worldRect.height);
  k.bold = bold;
  k.italic = italic;
  k.wrap = wrap;
  k.richText = richText;
  k.bestFit = bestFit;
  k.alignment = alignment;
  // Colour goes into the picture (rich text colours its own runs); alpha and
  // transition tint stay a draw-time tint, so fades never re-render text.
  k.color = color.WithAlpha(1);
  if (!haveKey_ || !(k == key_)) {
    TextJob job{&k.text, &k.font, &k.language, k.pixelSize, k.minPixelSize, k.lineSpacing, k.boxWidth, k.boxHeight,
                k.bold, k.italic, k.wrap, k.richText, k.bestFit, k.alignment, k.color};
    TextResult r = RenderText(job);
    picture_ = r.picture;
    placement_ = r.placement;
    renderedSize_ = r.usedSize / pixelsPerUnit;
    key_ = std::move(k);
    haveKey_ = true;
  }
  if (!picture_) return;
  Color tint = CrossFadeTint();
  tint.a *= color.a * item.alpha;
  Rect dst{item.worldRect.x + placement_.x, item.worldRect.y + placement_.y, placement_.width, placement_.height};
  list.AddTexture(picture_, Rect(0, 0, static_cast<float>(picture_->width()), static_cast<float>(picture_->height())),
                  dst, tint);
}

}  // namespace engine
