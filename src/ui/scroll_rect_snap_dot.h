#pragma once
// One page dot: a button that jumps to its page and the image that is tinted
// while its page is current.
#include "engine/component.h"
#include "engine/object.h"

namespace engine {
class Button;
class Image;
}  // namespace engine

class ScrollRectSnapDot : public engine::Component {
 public:
  engine::Ref<engine::Button> button;
  engine::Ref<engine::Image> image;

  engine::Button* Button() const { return button.Get(); }
  engine::Image* Image() const { return image.Get(); }
};
