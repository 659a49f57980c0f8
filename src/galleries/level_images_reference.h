#pragma once
// The four pictures of one level: the cell picture that is the puzzle
// (lowRes), the painting itself (highRes), a small icon and a background.
#include <memory>
#include <string>
#include <vector>

#include "engine/texture.h"

class LevelImagesReference {
 public:
  // The asset's own name ("Hard_lvl025"): its pictures are all named alike
  // ("lowRes", "highRes"), so this is what tells one painting from another.
  std::string name;
  engine::TexturePtr highRes;
  engine::TexturePtr lowRes;
  engine::TexturePtr icon;
  engine::TexturePtr background;
};

// Gallery room backgrounds: entry i belongs to rooms with background index i.
// The pictures are large, so each is decoded when a room first needs it
// (AssetLoader::GetGalleryBackground); `names` lists them all from the start.
class ArtGalleryReference {
 public:
  std::vector<std::string> names;
  std::vector<engine::TexturePtr> sprite;  // same length as names; null until loaded
};
