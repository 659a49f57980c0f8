/*
 * Keeps an off-screen picture's size, never negative, and owns its backing.
 */
#include "engine/render_texture.h"

#include <algorithm>

namespace engine {

RenderTexture::RenderTexture(int width, int height) : width_(std::max(0, width)), height_(std::max(0, height)) {}

RenderTexture::~RenderTexture() = default;

void RenderTexture::Resize(int width, int height) {
  width = std::max(0, width);
  height = std::max(0, height);
  // The same size keeps the backing, and with it what was drawn.
  if (width == width_ && height == height_) return;
  width_ = width;
  height_ = height;
  backing_.reset();
}

void RenderTexture::SetBacking(std::unique_ptr<Backing> backing) { backing_ = std::move(backing); }

}  // namespace engine
