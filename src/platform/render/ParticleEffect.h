#pragma once
#include <cstdint>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"

namespace dh {

struct ParticleEffectDef {
  int maxParticles = 64;     // the pool, filled at creation
  int burstCount = 20;       // emitted at once by Play()
  float ratePerSec = 0.0f;   // emitted steadily while playing
  float durationSec = 1.0f;  // one cycle of emission
  bool looping = false;
  bool playOnEnable = true;
  float lifetimeSec = 1.0f;
  float speed = 4.0f;
  float spreadDeg = 360.0f;  // full cone angle about the object's up; 360 is every direction
  float gravity = 0.0f;      // downward pull, world units per second squared
  float size = 0.3f;
  float endSize = 0.0f;
  glm::vec4 color{1.0f};
  glm::vec4 endColor{1.0f, 1.0f, 1.0f, 0.0f};
  std::uint32_t seed = 0;  // 0: one taken from the order of creation
};

struct Particle {
  glm::vec3 position{0.0f};  // world space
  glm::vec3 velocity{0.0f};
  float age = 0.0f;
  float lifetime = 0.0f;
  bool alive = false;
};

// A bounded pool of particles simulated on the CPU once a frame (frame step 7, game time),
// emitted from the object's position in world space. Play() emits the burst and starts a
// cycle (steady emission for durationSec, again and again when looping); a non-looping
// effect stops playing once its cycle is over and its last particle is gone. Stop() ends
// the emission; the particles already out live on unless cleared. Switching the object off
// clears it; switching it on plays it when playOnEnable is set. Its random directions come
// from a generator of its own, so effects never shift the game's shared random sequence.
class ParticleEffect : public Component {
 public:
  explicit ParticleEffect(ParticleEffectDef def = {});
  // Effects without a seed of their own take the next of a process-wide sequence; this
  // starts it again (ResetProcessState).
  static void ResetSeeds();

  void Play();
  void Stop(bool clear = false);
  bool IsPlaying() const { return playing_; }
  bool IsEmitting() const { return emitting_; }
  int AliveCount() const { return alive_; }
  // Emits up to `count` particles now; a full pool takes no more.
  void Emit(int count);

  const ParticleEffectDef& Def() const { return def_; }
  void SetColor(const glm::vec4& c) { def_.color = c; }
  void SetBurstCount(int n) { def_.burstCount = n; }
  // Every slot of the pool; draw those that are alive.
  const std::vector<Particle>& Particles() const { return pool_; }
  glm::vec4 ColorOf(const Particle& p) const;
  float SizeOf(const Particle& p) const;

  // --- registry side ---
  void Simulate(float dt);

  void OnEnable() override;
  void OnDisable() override;

 private:
  float NextFloat();  // [0, 1)
  glm::vec3 RandomDirection();
  ParticleEffectDef def_;
  std::vector<Particle> pool_;
  std::uint32_t rng_;
  int alive_ = 0;
  float elapsed_ = 0.0f;
  float emitCarry_ = 0.0f;
  bool playing_ = false;
  bool emitting_ = false;
};

}  // namespace dh
