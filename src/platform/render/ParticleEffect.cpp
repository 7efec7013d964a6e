/*
 * Runs a fixed pool of particles: Emit() fills free slots, Simulate() ages and moves the live ones
 * and then emits what the step is due, and ColorOf() and SizeOf() blend by age. Play() and Stop()
 * steer this through two flags, one for emission and one for the effect as a whole, which lasts
 * until the final particle is gone. The alive count must change together with the slots' flags, as
 * the end of the effect is judged by it.
 */
#include "platform/render/ParticleEffect.h"

#include <algorithm>
#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/Transform.h"
#include "platform/render/DrawRegistry.h"

namespace dh {

namespace {
constexpr std::uint32_t kFirstSeed = 0x9E3779B9u;
std::uint32_t nextSeed = kFirstSeed;
}  // namespace

void ParticleEffect::ResetSeeds() { nextSeed = kFirstSeed; }

ParticleEffect::ParticleEffect(ParticleEffectDef def) : def_(def) {
  // At least one slot, even for a maximum of zero or less.
  pool_.resize(static_cast<std::size_t>(std::max(def_.maxParticles, 1)));
  if (def_.seed != 0) {
    rng_ = def_.seed;
  } else {
    nextSeed = nextSeed * 1664525u + 1013904223u;
    // The lowest bit is forced on because a xorshift generator started at 0 would give 0 forever.
    rng_ = nextSeed | 1u;
  }
}

float ParticleEffect::NextFloat() {
  // xorshift32: cheap, and private to this effect.
  rng_ ^= rng_ << 13;
  rng_ ^= rng_ >> 17;
  rng_ ^= rng_ << 5;
  // The top 24 bits fit a float exactly, so the largest result is 16777215 / 16777216, still below
  // 1.
  return float(rng_ >> 8) * (1.0f / 16777216.0f);
}

glm::vec3 ParticleEffect::RandomDirection() {
  const float half = glm::radians(std::clamp(def_.spreadDeg, 0.0f, 360.0f) * 0.5f);
  // Uniform over the spherical cap of half-angle `half` around +Y.
  float cosTheta = 1.0f - NextFloat() * (1.0f - std::cos(half));
  float sinTheta = std::sqrt(std::max(0.0f, 1.0f - cosTheta * cosTheta));
  float phi = NextFloat() * 6.2831853f;
  glm::vec3 local(sinTheta * std::cos(phi), cosTheta, sinTheta * std::sin(phi));
  // The cone is built around +Y and then turned with the object. A spread of 180 gives a
  // half-angle of 90, so cosTheta runs from 1 down to 0: the upper half of the sphere.
  return GetTransform().Rotation() * local;
}

void ParticleEffect::Play() {
  playing_ = true;
  emitting_ = true;
  elapsed_ = 0.0f;
  emitCarry_ = 0.0f;
  Emit(def_.burstCount);
}

void ParticleEffect::Stop(bool clear) {
  playing_ = false;
  emitting_ = false;
  if (!clear) return;
  for (Particle& p : pool_) p.alive = false;
  alive_ = 0;
}

void ParticleEffect::Emit(int count) {
  const glm::vec3 origin = GetTransform().Position();
  for (std::size_t i = 0; i < pool_.size() && count > 0; ++i) {
    Particle& p = pool_[i];
    if (p.alive) continue;
    p.alive = true;
    p.age = 0.0f;
    p.lifetime = def_.lifetimeSec;
    p.position = origin;
    p.velocity = RandomDirection() * def_.speed;
    ++alive_;
    --count;
  }
}

glm::vec4 ParticleEffect::ColorOf(const Particle& p) const {
  // A lifetime of 0 counts as fully aged, which avoids dividing by zero.
  float t = p.lifetime > 0.0f ? Clamp01(p.age / p.lifetime) : 1.0f;
  return glm::mix(def_.color, def_.endColor, t);
}

float ParticleEffect::SizeOf(const Particle& p) const {
  float t = p.lifetime > 0.0f ? Clamp01(p.age / p.lifetime) : 1.0f;
  return LerpUnclamped(def_.size, def_.endSize, t);
}

void ParticleEffect::Simulate(float dt) {
  if (dt <= 0.0f) return;
  const glm::vec3 pull(0.0f, -def_.gravity, 0.0f);
  // Ageing comes before emission, so particles emitted below start this frame at the origin with
  // age 0.
  for (Particle& p : pool_) {
    if (!p.alive) continue;
    p.age += dt;
    if (p.age >= p.lifetime) {
      p.alive = false;
      --alive_;
      continue;
    }
    p.velocity += pull * dt;
    p.position += p.velocity * dt;
  }

  if (emitting_) {
    elapsed_ += dt;
    if (def_.ratePerSec > 0.0f) {
      emitCarry_ += def_.ratePerSec * dt;
      // The fraction is carried over: 10 per second with steps of 0.25 is 2.5, so 2 come out now
      // and 3 in the next step.
      int n = static_cast<int>(emitCarry_);
      emitCarry_ -= float(n);
      Emit(n);
    }
    if (elapsed_ >= def_.durationSec) {
      if (def_.looping) {
        // Keeping the remainder instead of zeroing stops the cycles from drifting with the frame
        // rate.
        elapsed_ -= def_.durationSec;
        Emit(def_.burstCount);
      } else {
        emitting_ = false;
      }
    }
  }
  if (playing_ && !emitting_ && alive_ == 0) playing_ = false;
}

void ParticleEffect::OnEnable() {
  GetScene().System<DrawRegistry>().Add(*this);
  if (def_.playOnEnable) Play();
}

void ParticleEffect::OnDisable() {
  Stop(true);
  if (auto* r = GetScene().FindSystem<DrawRegistry>()) r->Remove(*this);
}

}  // namespace dh
