/*
 * Instantiate copies the template and hands it to Begin, which places the copy, points its camera
 * at a new picture and subscribes to the effect's stop. That stop raises onDestroy and then
 * destroys the node, whose OnDestroy drops the subscription and the picture.
 */
#include "ui/particle_to_texture.h"

#include <algorithm>

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/camera.h"
#include "engine/ui/particle_effect.h"

ParticleToTexture* ParticleToTexture::Instantiate(const engine::Template<ParticleToTexture>& effectTemplate, int w,
                                                  int h) {
  ParticleToTexture* copy = effectTemplate.Instantiate(nullptr);
  if (!copy) {
    engine::Log::Error("A particle effect template built nothing");
    return nullptr;
  }
  copy->Begin(w, h);
  return copy;
}

void ParticleToTexture::Begin(int w, int h) {
  // Side by side along x, so no camera ever films another copy's effect.
  int32_t previous = index++;
  engine::Node* n = node();
  // The first copy sits at x = 20, the second at x = 40.
  n->rect.anchoredPosition = {SPACING * static_cast<float>(previous + 1), 0};

  // A width or height of 0 or less becomes 1 pixel.
  renderTexture_ = std::make_shared<engine::RenderTexture>(std::max(1, w), std::max(1, h));
  if (!camera) camera = n->GetComponentInChildren<engine::Camera>(true);
  if (camera) {
    camera->targetTexture = renderTexture_;
    camera->Refresh();
  } else {
    engine::Log::Warning("Particle effect without a camera: nothing will be drawn", this);
  }

  if (!effect) effect = n->GetComponentInChildren<engine::ParticleEffect>(true);
  engine::ParticleEffect* fx = effect.Get();
  if (!fx) {
    // Nothing would ever stop: end at once rather than leak the picture.
    engine::Log::Warning("Particle effect template without a particle effect", this);
    onDestroy.Raise();
    engine::Node::Destroy(n);
    return;
  }
  engine::Ref<ParticleToTexture> self(this);
  stoppedToken_ = fx->onStopped.Add([self] {
    ParticleToTexture* me = self.Get();
    // The stop can arrive when destruction was already asked for; going on would raise onDestroy
    // for a copy that is on its way out.
    if (!me || me->IsBeingDestroyed() || me->node()->IsBeingDestroyed()) return;
    me->onDestroy.Raise();
    engine::Node::Destroy(me->node());
  });
}

void ParticleToTexture::OnDestroy() {
  if (engine::ParticleEffect* fx = effect.Get()) fx->onStopped.Remove(stoppedToken_);
  // The picture has shared ownership, so the camera must let go of it as well as this component
  // before it can be freed.
  if (engine::Camera* c = camera.Get()) c->targetTexture.reset();
  renderTexture_.reset();
}
