#pragma once
// A picture with per-pixel access. Pixels are RGBA bytes (4 a pixel), stored
// bottom row first: pixel (0, 0) is the bottom-left one, as level pictures
// require. Alpha is straight, never premultiplied: a transparent pixel keeps
// its colour exactly. Colours written through the float interface are rounded
// to the nearest byte, which is what drawing did with them anyway.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/math.h"

namespace engine {

enum class FilterMode { Point, Bilinear };

class Texture : public std::enable_shared_from_this<Texture> {
 public:
  Texture() = default;
  Texture(int width, int height, Color fill = Color::Clear());

  // Makes the pixels of a picture of known size: width * height of them,
  // bottom row first; empty when it fails.
  using PixelSource = std::function<std::vector<Color32>()>;
  // A picture whose pixels are made at their first use, not now: a pack of a
  // hundred pictures costs its compressed bytes until a screen shows one.
  // A source that fails gives clear pixels and a log line. Like any texture,
  // one thread at a time.
  static std::shared_ptr<Texture> OnFirstUse(int width, int height, PixelSource source);
  // Lets ReleasePixels give these pixels back: `source` makes them again.
  void SetPixelSource(PixelSource source);
  // True while the pixels of an OnFirstUse picture have not been made.
  bool PixelsPending() const { return source_ && pixels_.empty(); }
  // Makes them now, for code that chooses the frame a decode falls on.
  void MakePixelsNow() const { Read(); }
  // Gives the pixels of a picture with a source (OnFirstUse, SetPixelSource)
  // back while nothing has written to them since; they are made again when
  // next used. False for any other texture.
  // Const: the picture stays the same, only where its pixels live changes.
  bool ReleasePixels() const;

  // Pictures that can make their pixels again are listed (weakly), so that a
  // renderer which keeps its own copy of what it draws can give back the
  // pixels of those it has not drawn for a while: a long session then holds
  // the pixels of what it shows, not of everything it ever showed.
  // Marks the picture as used now (a renderer calls it at every draw; made
  // pixels count as a use too).
  void MarkUsed() const { lastUse_ = UseClock(); }
  // Advances the use clock by one tick and gives back the pixels of listed
  // pictures not used in the last `idleTicks` ticks. Returns the bytes given back.
  static size_t ReleaseIdlePixels(uint64_t idleTicks);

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
  const std::vector<Color32>& Pixels32() const { return Read(); }
  Color32 GetPixel32(int x, int y) const;
  void SetPixel32(int x, int y, Color32 c);
  // Bilinear (or point, per filterMode) sample at normalised u, v in 0..1.
  Color Sample(float u, float v) const;

  // Marks the pixels as changed so the renderer uploads them again.
  void Apply();
  // The pixels the last Apply changed (texture pixels, origin bottom left;
  // empty when none did), when the picture was at `version` before it: a
  // screen that showed that version redraws only there. False when not
  // known, which means all of them.
  bool ChangedSince(uint64_t version, Rect& changed) const;
  // Unique across all textures of the run, so a renderer cache keyed by the
  // texture's address and version never mistakes a new texture at a reused
  // address for an old one.
  uint64_t Version() const { return version_; }

  // RGBA8, top row first (the order PNG and SDL surfaces use).
  std::vector<uint8_t> ToRgba8TopDown() const;
  static std::shared_ptr<Texture> FromRgba8TopDown(int width, int height, const uint8_t* rgba);
  // Takes width * height pixels, bottom row first (fewer are padded clear).
  static std::shared_ptr<Texture> FromPixels32(int width, int height, std::vector<Color32> pixels);

  // Bytes held for the pixels.
  size_t MemoryBytes() const { return pixels_.capacity() * sizeof(Color32); }

 private:
  int width_ = 0, height_ = 0;
  // Mutable: an OnFirstUse picture fills them in on its first read.
  mutable std::vector<Color32> pixels_;
  // Set while the pixels can be made again from their source (OnFirstUse and
  // not written since).
  std::shared_ptr<const PixelSource> source_;
  const std::vector<Color32>& Read() const {
    if (PixelsPending()) MakePixels();
    return pixels_;
  }
  std::vector<Color32>& Write() {
    Read();
    source_.reset();  // written pixels are the picture from now on
    return pixels_;
  }
  void MakePixels() const;
  // Puts a picture with a source on the list ReleaseIdlePixels walks.
  void ListAsReleasable();
  static uint64_t UseClock();
  static uint64_t NextVersion();
  mutable uint64_t lastUse_ = UseClock();
  // Whether this object is on the list; a copy is a new object, not listed.
  struct Listed {
    bool on = false;
    Listed() = default;
    Listed(const Listed&) {}
    Listed& operator=(const Listed&) { return *this; }
  } listed_;
  uint64_t version_ = NextVersion();
  // Pixels written with a new value since the last Apply, as a box (x0 > x1:
  // none), and what the last Apply changed, from which version.
  struct Box {
    int x0 = 1, y0 = 1, x1 = 0, y1 = 0;
    void Add(int x, int y);
  };
  void Changed(int x, int y) { pending_.Add(x, y); }
  Box pending_;
  Box lastChange_;
  uint64_t lastChangeFrom_ = 0;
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
