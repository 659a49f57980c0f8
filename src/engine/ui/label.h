#pragma once
// Text in the node's rect: font by name (or by language, for scripts that
// need their own face), size in layout units, colour, alignment, wrapping,
// a small rich-text subset (colour, size, bold, italic) and best fit
// (shrink until it fits, down to bestFitMinSize). The text is shaped and
// drawn into a cached picture at the screen's pixel size, redone only when
// something that shows changes.
#include <string>

#include "engine/text/text_style.h"
#include "engine/texture.h"
#include "engine/ui/graphic.h"
#include "engine/ui/text_anchor.h"

namespace engine {

class Label : public Graphic {
 public:
  std::string text;
  // Font family name ("NotoSans"); empty: the default face for the text's scripts.
  std::string font;
  // Language tag ("ja", "ar"...) for choosing among faces of shared scripts (CJK).
  std::string language;
  float fontSize = 44;
  bool bold = false;
  bool italic = false;
  TextAnchor alignment = TextAnchor::UpperLeft;
  bool wrap = true;
  bool richText = true;
  bool bestFit = false;
  float bestFitMinSize = 10;
  // Multiplies the font's natural line height (about 1.36 × size for Noto
  // Sans; 0.88 gives 1.2 × size).
  float lineSpacing = 1;
  // Extra space after each letter, layout units; negative draws letters closer.
  float characterSpacing = 0;
  TextDirection direction = TextDirection::Auto;

  Label() { raycastTarget = false; }
  std::string DebugText() const override { return text; }

  // Size of the text in layout units: unwrapped width (capped by the rect
  // width when wrapping) and the height of its lines.
  Vector2 PreferredSize() const override;
  // Font size last drawn with (after best fit), in layout units.
  float RenderedFontSize() const { return renderedSize_; }
  void Draw(DrawList& list, const UiItem& item) override;

  // The last text picture (tests); empty before the first draw or without text.
  TexturePtr Picture() const { return image_ ? image_->texture : nullptr; }
  // Whether the text fitted its rect at the last draw (best fit may still overflow).
  bool Fits() const { return !image_ || image_->fits; }
  int LineCount() const { return image_ ? image_->lineCount : 0; }

  // The style the text renderer gets, for a given number of screen pixels per unit.
  TextStyle Style(float pixelsPerUnit) const;

 private:
  struct Key {
    std::string text, font, language;
    float fontSize = 0, minSize = 0, pixelScale = 0, lineSpacing = 1, characterSpacing = 0;
    float boxWidth = 0, boxHeight = 0;
    bool bold = false, italic = false, wrap = true, richText = true, bestFit = false;
    TextDirection direction = TextDirection::Auto;
    Color color;
    bool operator==(const Key&) const = default;
  };
  // Whether `k` is this picture's key at another scale only, and by how much.
  bool ScaledOnly(const Key& k, float& factor) const;

  Key key_;
  bool haveKey_ = false;
  Key asked_;           // the key of the last draw, rendered or not
  bool haveAsked_ = false;
  float drawScale_ = 1;  // the picture is drawn this much larger while its scale moves
  int movingFrames_ = 0;  // draws running whose key differed from the one before
  TextImagePtr image_;
  TextAnchor lastAlignment_ = TextAnchor::UpperLeft;
  float renderedSize_ = 0;
};

}  // namespace engine
