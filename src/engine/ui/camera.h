#pragma once
// Draws its node's subtree into an off-screen picture instead of the
// screen: the node becomes a layout root covering the picture (its pivot at
// the picture's centre by default, pixelsPerUnit picture pixels per layout
// unit), and canvases skip it. The picture is redrawn only when what the
// subtree would draw changed. A TextureImage shows the picture in the UI.
#include <vector>

#include "engine/math.h"
#include "engine/render_texture.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/ui_behaviour.h"

namespace engine {

class Renderer;

class Camera : public UiBehaviour {
 public:
  Camera() : UiBehaviour(Kind::Camera) {}

  RenderTexturePtr targetTexture;
  Color backgroundColor = Color::Clear();
  float pixelsPerUnit = 1;

  // Lays the node out over the picture.
  void Refresh();
  // Times the picture was drawn.
  int64_t RenderCount() const { return renderCount_; }

  // Draw pass: builds this frame's list; true when the picture needs drawing.
  bool Prepare(bool force);
  void Render(Renderer& renderer);

  static const std::vector<Camera*>& Enabled();
  // Changes whenever a camera draws into the picture (0 for one never drawn).
  static uint64_t ContentVersion(const RenderTexture* picture);

 protected:
  void OnEnable() override;
  void OnDisable() override;

 private:
  DrawList current_;
  DrawList previous_;
  bool havePrevious_ = false;
  bool pending_ = false;
  const RenderTexture* lastTarget_ = nullptr;
  Vector2Int lastSize_;
  int64_t renderCount_ = 0;
};

}  // namespace engine
