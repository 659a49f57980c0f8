#pragma once
// A picture with per-pixel access. Pixels are RGBA bytes (4 a pixel), stored
// bottom row first: pixel (0, 0) is the bottom-left one, as level pictures
// require. Alpha is straight, never premultiplied: a transparent pixel keeps
// its colour exactly. Colours written through the float interface are rounded
// to the nearest byte, which is what drawing did with them anyway.
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

enum class FilterMode { Point, Bilinear };

class Texture {
 public:
  Texture() = default;
  Texture(int width, int height, Color fill = Color::Clear());

  int width() const { return width_; }
  int height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }

  std::string name;
  FilterMode filterMode = FilterMode::Bilinear;

  // Out-of-range coordinates read as clear and are ignored on write.
  Color GetPixel(int x, int y) const;
  void SetPixel(int x, int y, Color c);
  // Whole picture, row by row from the bottom row, each row left to right.
  std::vector<Color> GetPixels() const;
  // A block, same row order; parts outside the picture read as clear.
  std::vector<Color> GetPixels(int x, int y, int blockWidth, int blockHeight) const;
  void SetPixels(const std::vector<Color>& pixels);
  void SetPixels(int x, int y, int blockWidth, int blockHeight, const std::vector<Color>& block);
  // The stored bytes, same order as GetPixels, without conversion.
  const std::vector<Color32>& Pixels32() const { return pixels_; }
  Color32 GetPixel32(int x, int y) const;
  void SetPixel32(int x, int y, Color32 c);
  // Bilinear (or point, per filterMode) sample at normalised u, v in 0..1.
  Color Sample(float u, float v) const;

  // Marks the pixels as changed so the renderer uploads them again.
  void Apply() { version_ = NextVersion(); }
  // Unique across all textures of the run, so a renderer cache keyed by the
  // texture's address and version never mistakes a new texture at a reused
  // address for an old one.
  uint64_t Version() const { return version_; }

  // RGBA8, top row first (the order PNG and SDL surfaces use).
  std::vector<uint8_t> ToRgba8TopDown() const;
  static std::shared_ptr<Texture> FromRgba8TopDown(int width, int height, const uint8_t* rgba);

  // Bytes held for the pixels.
  size_t MemoryBytes() const { return pixels_.capacity() * sizeof(Color32); }

 private:
  int width_ = 0, height_ = 0;
  std::vector<Color32> pixels_;
  static uint64_t NextVersion();
  uint64_t version_ = NextVersion();
};

using TexturePtr = std::shared_ptr<Texture>;

// A region of a texture, with an optional nine-slice border (in pixels:
// left, bottom, right, top).
struct Sprite {
  TexturePtr texture;
  Rect rect;  // in texture pixels, origin bottom left
  float borderLeft = 0, borderBottom = 0, borderRight = 0, borderTop = 0;
  float pixelsPerUnit = 1;
  bool HasBorder() const { return borderLeft > 0 || borderBottom > 0 || borderRight > 0 || borderTop > 0; }
  static std::shared_ptr<Sprite> FromTexture(TexturePtr texture);
};

using SpritePtr = std::shared_ptr<Sprite>;

}  // namespace engine
