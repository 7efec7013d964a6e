#include "platform/render/DrawRegistry.h"

#include "platform/render/ParticleEffect.h"
#include "platform/core/Time.h"
#include "platform/render/TrailRenderer.h"

namespace dh {

void DrawRegistry::Advance(float dt) {
  for (TrailRenderer* t : trails_) t->Sample(Time::time);
  for (ParticleEffect* p : particles_) p->Simulate(dt);
}

}  // namespace dh
