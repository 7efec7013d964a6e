/*
 * Steps the registered effects: trails sample at Time::time, then particles simulate by dt.
 */
#include "platform/DrawRegistry.h"

#include "platform/ParticleEffect.h"
#include "platform/Time.h"
#include "platform/TrailRenderer.h"

namespace dh {

void DrawRegistry::Advance(float dt) {
  for (TrailRenderer* t : trails_) t->Sample(Time::time);
  for (ParticleEffect* p : particles_) p->Simulate(dt);
}

}  // namespace dh
