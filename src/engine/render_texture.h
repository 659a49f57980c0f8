#pragma once
// An off-screen picture that the renderer can draw into (Renderer::SetTarget)
// and draw like a texture (Renderer::DrawRenderTexture). The pixels live on
// the backend (a render-target texture); only the size is kept here.
//
// Contents drawn onto a clear picture come out premultiplied by alpha (the
// usual result of "over" blending onto transparency); DrawRenderTexture knows
// this and blends them accordingly.
#include <memory>

#include "engine/texture.h"

namespace engine {

class RenderTexture {
 public:
  RenderTexture(int width, int height);
  ~RenderTexture();
  RenderTexture(const RenderTexture&) = delete;
  RenderTexture& operator=(const RenderTexture&) = delete;

  int width() const { return width_; }
  int height() const { return height_; }
  bool Empty() const { return width_ <= 0 || height_ <= 0; }
  // New size; the backend picture is recreated (and cleared) on next use.
  void Resize(int width, int height);

  FilterMode filterMode = FilterMode::Bilinear;

  // Backend data, owned by the picture so it goes when the picture goes.
  // Only renderers use these.
  struct Backing {
    virtual ~Backing() = default;
  };
  Backing* backing() const { return backing_.get(); }
  void SetBacking(std::unique_ptr<Backing> backing);

 private:
  int width_ = 0, height_ = 0;
  std::unique_ptr<Backing> backing_;
};

using RenderTexturePtr = std::shared_ptr<RenderTexture>;

}  // namespace engine
