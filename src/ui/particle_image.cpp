#include "ui/particle_image.h"

#include "engine/log.h"
#include "engine/node.h"
#include "engine/ui/canvas.h"
#include "engine/ui/texture_image.h"

void ParticleImage::Awake() {
  if (!image) image = GetComponent<engine::TextureImage>();
  if (engine::TextureImage* shown = image.Get()) {
    // Sparks must never catch a tap meant for what lies below.
    shown->raycastTarget = false;
    shown->SetAlpha(0);
  }
  if (autoScale && node()) {
    // Whole steps on purpose: the effects were tuned at 360-wide multiples.
    int factor = static_cast<int>(engine::Canvas::ScreenSize().x) / 360;
    node()->rect.scale = node()->rect.scale * static_cast<float>(factor);
  }
}

void ParticleImage::OnEnable() {
  if (playOnAwake) Emit();
}

void ParticleImage::Emit() {
  engine::TextureImage* shown = image.Get();
  if (!shown) {
    engine::Log::Warning("Particle image without a picture to show the effect in", this);
    return;
  }
  shown->color = engine::Color::White();
  int w = ParticleToTexture::DEFAULT_SIZE, h = ParticleToTexture::DEFAULT_SIZE;
  if (useScreenSize) {
    engine::Vector2 screen = engine::Canvas::ScreenSize();
    w = static_cast<int>(screenSizeFactor * screen.x);
    h = static_cast<int>(screenSizeFactor * screen.y);
  }
  ParticleToTexture* effect = ParticleToTexture::Instantiate(particleToTexture, w, h);
  if (!effect) return;
  lastEffect_ = effect;
  engine::Ref<ParticleImage> self(this);
  engine::RenderTexture* picture = effect->renderTexture().get();
  effect->onDestroy.Add([self, picture] {
    ParticleImage* me = self.Get();
    if (!me) return;  // the image went first: the effect still cleans up after itself
    // A later Emit owns the image now; this effect's end must not blank it.
    engine::TextureImage* img = me->image.Get();
    if (img && img->renderTexture.get() != picture) return;
    me->SelfDestroy();
  });
  shown->renderTexture = effect->renderTexture();
}

void ParticleImage::SelfDestroy() {
  if (engine::TextureImage* shown = image.Get()) {
    shown->SetAlpha(0);
    // Let go of the picture so it is released with its effect.
    shown->renderTexture.reset();
  }
  if (autoDestroy && node()) engine::Node::Destroy(node());
}

ParticleImage* ParticleImage::Instantiate(const engine::Template<ParticleImage>& imageTemplate,
                                          engine::Vector2 position, engine::Node* parent) {
  ParticleImage* copy = imageTemplate.Instantiate(parent);
  if (!copy) {
    engine::Log::Error("A particle image template built nothing");
    return nullptr;
  }
  copy->node()->SetWorldPosition(position);
  return copy;
}

ParticleImage* ParticleImage::Instantiate(const engine::Template<ParticleImage>& imageTemplate) {
  ParticleImage* copy = imageTemplate.Instantiate(nullptr);
  if (!copy) engine::Log::Error("A particle image template built nothing");
  return copy;
}
