#pragma once
// A particle effect filmed by its own camera into its own off-screen
// picture, so that the UI can show it as an image (coin bursts, sparkles on
// a hung painting). Each copy is placed apart from the others in the world
// and lives until its effect stops; its picture goes with it.
//
// The template's tree: the node with this component and the Camera, the
// ParticleEffect somewhere below it (the camera films its own subtree). The
// effect must stop by itself (not looping).
#include <cstdint>

#include "engine/component.h"
#include "engine/event.h"
#include "engine/object.h"
#include "engine/render_texture.h"
#include "engine/template.h"

namespace engine {
class Camera;
class ParticleEffect;
}  // namespace engine

class ParticleToTexture : public engine::Component {
 public:
  // Effect copies made so far in this run.
  inline static int32_t index = 0;
  // World distance between neighbouring copies.
  static constexpr float SPACING = 20;
  static constexpr int DEFAULT_SIZE = 512;

  engine::Ref<engine::Camera> camera;
  // The effect whose stop ends the copy; the first one below the camera when empty.
  engine::Ref<engine::ParticleEffect> effect;
  // Raised when the effect has stopped, right before the copy is destroyed.
  engine::Event<> onDestroy;

  const engine::RenderTexturePtr& renderTexture() const { return renderTexture_; }

  // A new copy of `effectTemplate` at the top level of the scene, drawing into
  // a fresh picture of w x h pixels. Null (logged) when the template makes no copy.
  static ParticleToTexture* Instantiate(const engine::Template<ParticleToTexture>& effectTemplate,
                                        int w = DEFAULT_SIZE, int h = DEFAULT_SIZE);

 protected:
  void OnDestroy() override;

 private:
  void Begin(int w, int h);
  engine::RenderTexturePtr renderTexture_;
  engine::EventToken stoppedToken_ = 0;
};
