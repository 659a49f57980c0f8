#pragma once
// Shows a particle effect inside the UI: each Emit() makes a copy of the
// effect template, which films itself into its own picture, and this image
// shows that picture. When the effect ends the image is cleared (and, with
// autoDestroy, its node goes).
//
// Creation reads the settings (autoScale), so give them to an inactive node
// before activating it, as templates do.
#include "engine/component.h"
#include "engine/math.h"
#include "engine/object.h"
#include "engine/template.h"
#include "ui/particle_to_texture.h"

namespace engine {
class Node;
class TextureImage;
}  // namespace engine

class ParticleImage : public engine::Component {
 public:
  // Where the effect is shown; the picture on the same node when empty.
  engine::Ref<engine::TextureImage> image;
  engine::Template<ParticleToTexture> particleToTexture;
  // Emits each time the component is enabled.
  bool playOnAwake = false;
  // Destroys the image's node once the effect has ended.
  bool autoDestroy = false;
  // Multiplies the node's scale by the screen width over 360, in whole numbers.
  bool autoScale = true;
  // Sizes the picture from the screen instead of 512 x 512.
  bool useScreenSize = false;
  float screenSizeFactor = 0.5f;

  engine::TextureImage* Image() const { return image.Get(); }

  void Emit();
  void SelfDestroy();
  // The copy that Emit made last (null once it ended).
  ParticleToTexture* LastEffect() const { return lastEffect_.Get(); }

  // A copy of a template, placed at `position` (world pixels) under `parent`.
  static ParticleImage* Instantiate(const engine::Template<ParticleImage>& imageTemplate, engine::Vector2 position,
                                    engine::Node* parent);
  static ParticleImage* Instantiate(const engine::Template<ParticleImage>& imageTemplate);

 protected:
  void Awake() override;
  void OnEnable() override;

 private:
  engine::Ref<ParticleToTexture> lastEffect_;
};
