/*
 * Holds pictures as byte pixels and makes, changes, samples and gives back those pixels. Reads go
 * through Read(), which runs the source when the pixels are pending; writes go through Write(),
 * which also drops the source, so ReleasePixels() refuses a written picture until it gets a new
 * one. Changed pixels gather in a pending box until Apply() turns it into the last change and
 * takes a new version. Pictures with a source sit on one shared list, which ReleaseIdlePixels()
 * walks under its mutex, comparing last uses with a shared tick clock.
 */
#include "engine/texture.h"

#include <algorithm>
#include <atomic>
#include <cmath>
#include <cstring>
#include <mutex>

#include "engine/log.h"

namespace engine {

namespace {

// Ticks of ReleaseIdlePixels.
std::atomic<uint64_t> useClock{0};

struct ReleasableList {
  std::mutex mutex;
  // Weak entries, so being listed keeps no picture alive.
  std::vector<std::weak_ptr<const Texture>> pictures;
  // Gone pictures leave their entries (and their control blocks) until a
  // sweep; a renderer that never sweeps (the GPU one) has them pruned when
  // the list has doubled, so short-lived pictures (text) cannot pile up.
  size_t pruneAt = 1024;
};

ReleasableList& Releasable() {
  static ReleasableList list;
  return list;
}

}  // namespace

uint64_t Texture::UseClock() { return useClock.load(std::memory_order_relaxed); }

// The flag keeps a second SetPixelSource() from adding a duplicate entry. It is never cleared,
// since an entry leaves the list only once its picture is gone.
void Texture::ListAsReleasable() {
  if (listed_.on) return;
  std::weak_ptr<const Texture> self = weak_from_this();
  if (self.expired()) return;  // not held by a shared pointer: only ReleasePixels by hand
  listed_.on = true;
  ReleasableList& list = Releasable();
  std::lock_guard lock(list.mutex);
  if (list.pictures.size() >= list.pruneAt) {
    std::erase_if(list.pictures, [](const std::weak_ptr<const Texture>& entry) { return entry.expired(); });
    list.pruneAt = std::max<size_t>(1024, 2 * list.pictures.size());
  }
  list.pictures.push_back(std::move(self));
}

// A picture last used at tick 5, with idleTicks 2, stays at ticks 6 and 7 and is released at tick
// 8, where 8 - 5 > 2. Released pictures stay listed, because their pixels may be made again.
size_t Texture::ReleaseIdlePixels(uint64_t idleTicks) {
  const uint64_t now = useClock.fetch_add(1, std::memory_order_relaxed) + 1;
  ReleasableList& list = Releasable();
  std::lock_guard lock(list.mutex);
  size_t released = 0;
  std::erase_if(list.pictures, [&](const std::weak_ptr<const Texture>& entry) {
    std::shared_ptr<const Texture> picture = entry.lock();
    if (!picture) return true;
    if (now - picture->lastUse_ <= idleTicks) return false;
    const size_t bytes = picture->MemoryBytes();
    if (picture->ReleasePixels()) released += bytes;
    return false;
  });
  return released;
}

uint64_t Texture::NextVersion() {
  static std::atomic<uint64_t> counter{0};
  return ++counter;
}

Texture::Texture(int width, int height, Color fill)
    : width_(std::max(0, width)), height_(std::max(0, height)),
      pixels_(static_cast<size_t>(width_) * height_, Color32::From(fill)) {}

std::shared_ptr<Texture> Texture::OnFirstUse(int width, int height, PixelSource source) {
  auto tex = std::make_shared<Texture>();
  tex->width_ = std::max(0, width);
  tex->height_ = std::max(0, height);
  // A picture of no area must not keep a source: its pixels would stay empty, so it would count as
  // pending forever and run the source at each read.
  if (source && !tex->Empty()) {
    tex->source_ = std::make_shared<const PixelSource>(std::move(source));
    tex->ListAsReleasable();
  }
  return tex;
}

// Pixels already present stay, and the source runs only after they are released. Set it after the
// last write, as Write() drops it.
void Texture::SetPixelSource(PixelSource source) {
  if (!source || Empty()) return;
  source_ = std::make_shared<const PixelSource>(std::move(source));
  ListAsReleasable();
}

void Texture::MakePixels() const {
  const size_t count = static_cast<size_t>(width_) * height_;
  std::vector<Color32> made = (*source_)();
  // Reads index by width and height, so a result of the wrong size is replaced whole. The clear
  // pixels count as made: the source is not asked again until they are released.
  if (made.size() != count) {
    Log::Error("Picture \"" + name + "\" could not be made again; shown clear");
    made.assign(count, Color32{});
  }
  pixels_ = std::move(made);
  MarkUsed();
}

bool Texture::ReleasePixels() const {
  if (!source_ || pixels_.empty()) return false;
  // clear() would keep the capacity; the swap frees the memory.
  std::vector<Color32>().swap(pixels_);
  return true;
}

Color Texture::GetPixel(int x, int y) const { return GetPixel32(x, y).ToColor(); }

void Texture::SetPixel(int x, int y, Color c) { SetPixel32(x, y, Color32::From(c)); }

Color32 Texture::GetPixel32(int x, int y) const {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color32{};
  return Read()[static_cast<size_t>(y) * width_ + x];
}

void Texture::SetPixel32(int x, int y, Color32 c) {
  if (x < 0 || y < 0 || x >= width_ || y >= height_) return;
  Color32& p = Write()[static_cast<size_t>(y) * width_ + x];
  if (p == c) return;
  p = c;
  Changed(x, y);
}

void Texture::Box::Add(int x, int y) {
  // The corners of an empty box are no real pixels, so the first pixel replaces them instead of
  // stretching the box from there.
  if (x0 > x1) {
    x0 = x1 = x;
    y0 = y1 = y;
    return;
  }
  x0 = std::min(x0, x);
  x1 = std::max(x1, x);
  y0 = std::min(y0, y);
  y1 = std::max(y1, y);
}

void Texture::Apply() {
  // The old version is saved before the new one is taken. Only this one step is kept, so a caller
  // two Apply() calls behind gets false from ChangedSince().
  lastChangeFrom_ = version_;
  lastChange_ = pending_;
  pending_ = Box{};
  version_ = NextVersion();
}

bool Texture::ChangedSince(uint64_t version, Rect& changed) const {
  if (version != lastChangeFrom_ || version == version_) return false;
  const Box& b = lastChange_;
  // Box edges are inclusive: columns 2 to 5 give a width of 5 - 2 + 1 = 4.
  changed = b.x0 > b.x1 ? Rect() : Rect(static_cast<float>(b.x0), static_cast<float>(b.y0),
                                        static_cast<float>(b.x1 - b.x0 + 1), static_cast<float>(b.y1 - b.y0 + 1));
  return true;
}

std::vector<Color> Texture::GetPixels() const {
  std::vector<Color> out;
  out.reserve(Read().size());
  for (Color32 p : pixels_) out.push_back(p.ToColor());
  return out;
}

std::vector<Color> Texture::GetPixels(int x, int y, int w, int h) const {
  std::vector<Color> block;
  if (w <= 0 || h <= 0) return block;
  block.reserve(static_cast<size_t>(w) * h);
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) block.push_back(GetPixel(x + i, y + j));
  return block;
}

void Texture::SetPixels(const std::vector<Color>& pixels) {
  std::vector<Color32>& out = Write();
  size_t n = std::min(pixels.size(), out.size());
  // Only the pixels that change count as changed: a small picture written
  // whole every frame (a board's pixel picture) is redrawn where it moved.
  const size_t w = static_cast<size_t>(std::max(width_, 1));
  for (size_t row = 0; row * w < n; ++row) {
    int first = -1, last = -1;
    for (size_t x = 0; x < w && row * w + x < n; ++x) {
      const size_t i = row * w + x;
      const Color32 c = Color32::From(pixels[i]);
      if (out[i] == c) continue;
      out[i] = c;
      if (first < 0) first = static_cast<int>(x);
      last = static_cast<int>(x);
    }
    if (first < 0) continue;
    // The two ends are enough, as the box takes in what lies between them.
    Changed(first, static_cast<int>(row));
    Changed(last, static_cast<int>(row));
  }
}

void Texture::SetPixels(int x, int y, int w, int h, const std::vector<Color>& block) {
  // A block that is too short is refused whole, while parts outside the picture are skipped one
  // pixel at a time.
  if (w <= 0 || h <= 0 || block.size() < static_cast<size_t>(w) * h) return;
  for (int j = 0; j < h; ++j)
    for (int i = 0; i < w; ++i) SetPixel(x + i, y + j, block[static_cast<size_t>(j) * w + i]);
}

Color Texture::Sample(float u, float v) const {
  if (Empty()) return Color::Clear();
  if (filterMode == FilterMode::Point) {
    int x = std::clamp(static_cast<int>(std::floor(u * width_)), 0, width_ - 1);
    int y = std::clamp(static_cast<int>(std::floor(v * height_)), 0, height_ - 1);
    return GetPixel(x, y);
  }
  // Pixel centres lie at half positions: on a width of 4, u = 0.5 gives 1.5, an even mix of
  // columns 1 and 2. The clamp holds the edge pixels instead of wrapping round.
  float fx = std::clamp(u * width_ - 0.5f, 0.f, static_cast<float>(width_ - 1));
  float fy = std::clamp(v * height_ - 0.5f, 0.f, static_cast<float>(height_ - 1));
  int x0 = static_cast<int>(fx), y0 = static_cast<int>(fy);
  int x1 = std::min(x0 + 1, width_ - 1), y1 = std::min(y0 + 1, height_ - 1);
  float tx = fx - x0, ty = fy - y0;
  Color a = Color::Lerp(GetPixel(x0, y0), GetPixel(x1, y0), tx);
  Color b = Color::Lerp(GetPixel(x0, y1), GetPixel(x1, y1), tx);
  return Color::Lerp(a, b, ty);
}

std::vector<uint8_t> Texture::ToRgba8TopDown() const {
  static_assert(sizeof(Color32) == 4);
  std::vector<uint8_t> out(static_cast<size_t>(width_) * height_ * 4);
  const size_t rowBytes = static_cast<size_t>(width_) * 4;
  const std::vector<Color32>& pixels = Read();
  for (int y = 0; y < height_; ++y)
    std::memcpy(&out[static_cast<size_t>(height_ - 1 - y) * rowBytes], &pixels[static_cast<size_t>(y) * width_],
                rowBytes);
  return out;
}

// `rgba` must hold width * height * 4 bytes; they are copied, so the caller keeps its buffer.
std::shared_ptr<Texture> Texture::FromRgba8TopDown(int width, int height, const uint8_t* rgba) {
  auto tex = std::make_shared<Texture>();
  tex->width_ = std::max(0, width);
  tex->height_ = std::max(0, height);
  tex->pixels_.resize(static_cast<size_t>(tex->width_) * tex->height_);
  const size_t rowBytes = static_cast<size_t>(tex->width_) * 4;
  for (int y = 0; y < tex->height_; ++y)
    std::memcpy(&tex->pixels_[static_cast<size_t>(y) * tex->width_],
                rgba + static_cast<size_t>(tex->height_ - 1 - y) * rowBytes, rowBytes);
  return tex;
}

std::shared_ptr<Texture> Texture::FromPixels32(int width, int height, std::vector<Color32> pixels) {
  auto tex = std::make_shared<Texture>();
  tex->width_ = std::max(0, width);
  tex->height_ = std::max(0, height);
  tex->pixels_ = std::move(pixels);
  // Cuts surplus pixels as well as padding missing ones, so the size matches the width and height
  // that reads index by.
  tex->pixels_.resize(static_cast<size_t>(tex->width_) * tex->height_);
  return tex;
}

std::shared_ptr<Sprite> Sprite::FromTexture(TexturePtr texture) {
  auto s = std::make_shared<Sprite>();
  // Read before the move below empties the pointer; a null texture leaves the default rect.
  if (texture) s->rect = Rect(0, 0, static_cast<float>(texture->width()), static_cast<float>(texture->height()));
  s->texture = std::move(texture);
  return s;
}

}  // namespace engine
