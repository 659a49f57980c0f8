/*
 * Runs the effect as a small simulation. Play seeds the generator and resets the clock, then
 * Simulate ages and moves the particles, emits new ones from bursts and rate through Emit and
 * Spawn, and calls Finish when nothing is left. Update drives this each frame, while Draw only
 * reads the particles. Random draws share one stream, so changing their order changes what a seed
 * looks like.
 */
#include "engine/ui/particle_effect.h"

#include <algorithm>
#include <cmath>

#include "engine/frame_loop.h"
#include "engine/node.h"
#include "engine/random.h"
#include "engine/time.h"
#include "engine/ui/draw_list.h"
#include "engine/ui/ui_tree.h"

namespace engine {

float ParticleEffect::Next() {
  // xorshift32: tiny, fast and the same on every platform.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The upper 24 bits fit a float exactly, and the largest result, 16777215 / 16777216, stays
  // below 1.
  return static_cast<float>(rng_ >> 8) / 16777216.f;
}

void ParticleEffect::Play() {
  playPending_ = false;
  uint32_t seed = randomSeed ? randomSeed : Random::NextUInt();
  // Xorshift can never leave a zero state, so a zero seed is replaced.
  rng_ = seed ? seed : 0x9E3779B9u;
  particles_.clear();
  playing_ = true;
  stopRaised_ = false;
  time_ = 0;
  rateDebt_ = 0;
  nextBurst_ = 0;
  std::sort(bursts.begin(), bursts.end(), [](const Burst& a, const Burst& b) { return a.time < b.time; });
  // Bursts at time 0 come out with the first frame, not one frame late.
  Simulate(0);
  FrameLoop::KeepAwake(0.1f);
}

// Finish is left to the next Simulate, which Update still runs after a clear because stopRaised_
// is false.
void ParticleEffect::Stop(bool clear) {
  playing_ = false;
  if (clear) particles_.clear();
}

void ParticleEffect::Clear() { particles_.clear(); }

void ParticleEffect::Emit(int count) {
  for (int i = 0; i < count && static_cast<int>(particles_.size()) < maxParticles; ++i) Spawn();
  // Lets an effect that has already finished raise onStopped again once these particles die.
  if (count > 0) stopRaised_ = false;
}

void ParticleEffect::Spawn() {
  Particle p;
  float angle = (direction + (Next() - 0.5f) * spread) * math::PI / 180.f;
  float speed = Pick(startSpeed);
  p.velocity = {std::cos(angle) * speed, std::sin(angle) * speed};
  if (emitRadius > 0) {
    // The square root spreads particles evenly over the area: a draw of 0.25 gives half the
    // radius, which encloses a quarter of the circle.
    float r = emitRadius * std::sqrt(Next());
    float a = Next() * 2 * math::PI;
    p.position = {std::cos(a) * r, std::sin(a) * r};
  }
  // Draw divides by the lifetime, so it must stay above zero.
  p.lifetime = std::max(0.001f, Pick(startLifetime));
  p.size = Pick(startSize);
  p.color = Color::Lerp(startColorA, startColorB, Next());
  particles_.push_back(p);
}

void ParticleEffect::Simulate(float dt) {
  dt = std::max(0.f, dt);
  for (auto& p : particles_) {
    p.age += dt;
    p.velocity += gravity * dt;
    // Without the floor, damping 20 at a 0.1 s step would give a factor of -1 and reverse the
    // particle.
    if (damping > 0) p.velocity *= std::max(0.f, 1 - damping * dt);
    p.position += p.velocity * dt;
  }
  std::erase_if(particles_, [](const Particle& p) { return p.age >= p.lifetime; });

  if (playing_) {
    float before = time_;
    time_ += dt;
    // Each burst fires once per cycle, when the clock reaches it.
    for (;;) {
      float now = loop ? time_ : std::min(time_, duration);
      while (nextBurst_ < bursts.size() && bursts[nextBurst_].time <= now) Emit(bursts[nextBurst_++].count);
      // A looping step longer than the duration goes round again, firing the bursts of each cycle
      // it covers.
      if (!loop || duration <= 0 || time_ < duration) break;
      time_ -= duration;
      nextBurst_ = 0;
    }
    if (rateOverTime > 0) {
      // Without looping, only the part before the end counts: from 0.95 with a step of 0.1 and
      // duration 1, that is 0.05 s.
      float span = loop ? dt : std::max(0.f, std::min(before + dt, duration) - std::min(before, duration));
      rateDebt_ += span * rateOverTime;
      // The fraction carries over: 30 per second at 60 frames per second adds 0.5 a frame, so one
      // particle comes every second frame.
      int n = static_cast<int>(rateDebt_);
      rateDebt_ -= static_cast<float>(n);
      Emit(n);
    }
    if (!loop && time_ >= duration) playing_ = false;
  }
  if (!playing_ && particles_.empty() && !stopRaised_) Finish();
}

void ParticleEffect::Finish() {
  // Set before raising, so a listener that calls Simulate does not enter Finish again.
  stopRaised_ = true;
  onStopped.Raise();
  switch (stopAction) {
    case StopAction::None: break;
    case StopAction::Disable:
      if (node()) node()->SetActive(false);
      break;
    case StopAction::Destroy:
      if (node()) Node::Destroy(node());
      break;
  }
}

void ParticleEffect::OnEnable() {
  if (playOnAwake) {
    playPending_ = true;
    FrameLoop::KeepAwake(0.1f);
  }
}

void ParticleEffect::Update() {
  if (playPending_) {
    playPending_ = false;
    Play();
    return;
  }
  if (!IsAlive() && stopRaised_) return;
  Simulate(useUnscaledTime ? engine::Time::unscaledDeltaTime() : engine::Time::deltaTime());
  if (IsAlive()) FrameLoop::KeepAwake(0.1f);
}

void ParticleEffect::Draw(DrawList& list, const UiItem& item) {
  if (particles_.empty()) return;
  Color base = FinalColor(item.alpha);
  float sx = item.transform.scale.x, sy = item.transform.scale.y;
  for (const Particle& p : particles_) {
    float life = p.age / p.lifetime;
    Color c = p.color * base;
    if (useColorOverLifetime) c = c * colorOverLifetime.Evaluate(life);
    float size = p.size * math::Lerp(1.f, sizeOverLifetimeEnd, life);
    Vector2 centre = item.transform.Apply(p.position);
    float w = std::fabs(size * sx), h = std::fabs(size * sy);
    Rect dst{centre.x - w / 2, centre.y - h / 2, w, h};
    if (sprite && sprite->texture) {
      list.AddTexture(sprite->texture, sprite->rect, dst, c);
    } else {
      list.AddFill(dst, c);
    }
  }
}

}  // namespace engine
