#pragma once
// The four pictures of one level: the cell picture that is the puzzle
// (lowRes), the painting itself (highRes), a small icon and a background.
#include <memory>

#include "engine/texture.h"

class LevelImagesReference {
 public:
  engine::TexturePtr highRes;
  engine::TexturePtr lowRes;
  engine::TexturePtr icon;
  engine::TexturePtr background;
};

// Gallery room backgrounds: entry i belongs to rooms with background index i.
class ArtGalleryReference {
 public:
  std::vector<engine::TexturePtr> sprite;
};
