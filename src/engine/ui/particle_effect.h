#pragma once
// A small CPU particle effect drawn as part of the UI tree (or into a
// picture, under a Camera): bursts and a steady rate of particles with a
// random lifetime, speed, size and start colour, pulled by gravity, coloured
// and sized over their life. Positions are in the node's layout units,
// relative to its pivot. The random stream is seeded per play, so the same
// seed gives the same effect on every run.
//
// A non-looping effect stops by itself once its duration has passed and its
// last particle has died: onStopped is raised, then stopAction applies.
#include <cstdint>
#include <vector>

#include "engine/event.h"
#include "engine/math.h"
#include "engine/texture.h"
#include "engine/ui/gradient.h"
#include "engine/ui/graphic.h"

namespace engine {

class ParticleEffect : public Graphic {
 public:
  struct Burst {
    float time = 0;
    int count = 10;
  };
  struct Range {
    float min = 0, max = 0;
  };
  enum class StopAction { None, Disable, Destroy };

  float duration = 1;
  bool loop = false;
  // Plays on each enable; the play starts with the next update, so fields
  // set right after AddComponent still count.
  bool playOnAwake = true;
  float rateOverTime = 0;           // particles per second while playing
  std::vector<Burst> bursts;
  Range startLifetime{1, 1};        // seconds
  Range startSpeed{200, 400};       // layout units per second
  Range startSize{20, 40};          // layout units
  Color startColorA = Color::White();
  Color startColorB = Color::White();  // start colours are picked between A and B
  float direction = 90;             // degrees, 0 = right, 90 = up
  float spread = 360;               // degrees around the direction
  float emitRadius = 0;             // particles start within this circle
  Vector2 gravity{0, -600};         // layout units per second squared
  float damping = 0;                // fraction of the speed lost per second
  bool useColorOverLifetime = false;
  Gradient colorOverLifetime;
  float sizeOverLifetimeEnd = 1;    // size multiplier at the end of a life (1 at its start)
  SpritePtr sprite;                 // a filled square when empty
  int maxParticles = 500;
  bool useUnscaledTime = false;
  // 0: take a seed from the engine's shared generator at each Play().
  uint32_t randomSeed = 0;
  StopAction stopAction = StopAction::None;
  Event<> onStopped;

  ParticleEffect() { raycastTarget = false; }

  void Play();
  // Stops emitting; with clear, the living particles go too.
  void Stop(bool clear = false);
  void Clear();
  // Emits at once, as a burst would.
  void Emit(int count);
  // Advances the effect (the frame loop calls it through Update).
  void Simulate(float seconds);

  bool isPlaying() const { return playing_; }
  // Playing, or particles still alive.
  bool IsAlive() const { return playing_ || !particles_.empty(); }
  size_t ParticleCount() const { return particles_.size(); }
  float Time() const { return time_; }

  struct Particle {
    Vector2 position, velocity;
    float age = 0, lifetime = 1, size = 1;
    Color color;
  };
  const std::vector<Particle>& Particles() const { return particles_; }

  void Draw(DrawList& list, const UiItem& item) override;

 protected:
  void OnEnable() override;
  void Update() override;

 private:
  float Next();  // uniform in [0, 1)
  float Pick(Range r) { return r.min + (r.max - r.min) * Next(); }
  void Spawn();
  void Finish();

  std::vector<Particle> particles_;
  bool playing_ = false;
  bool playPending_ = false;
  bool stopRaised_ = true;
  float time_ = 0;
  float rateDebt_ = 0;
  size_t nextBurst_ = 0;
  uint32_t rng_ = 1;
};

}  // namespace engine
