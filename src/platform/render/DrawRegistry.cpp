/*
 * Steps the scene's live trails and particles once a frame, and sizes the lists at load from a
 * count of what the scene holds. ReserveFor() passes the same request on to the UIRegistry.
 */
#include "platform/render/DrawRegistry.h"

#include "platform/core/Scene.h"
#include "platform/core/Time.h"
#include "platform/render/Light.h"
#include "platform/render/MeshRenderer.h"
#include "platform/render/ParticleEffect.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/UIRegistry.h"

namespace dh {

void DrawRegistry::Advance(float dt) {
  // Trails sample the absolute time, while particles advance by the step.
  for (TrailRenderer* t : trails_) t->Sample(Time::time);
  for (ParticleEffect* p : particles_) p->Simulate(dt);
}

void DrawRegistry::ReserveFor(Scene& scene) {
  std::size_t lights = 0, meshes = 0, particles = 0, trails = 0;
  for (const auto& object : scene.Objects())
    for (const auto& c : object->Components()) {
      const Component* p = c.get();
      // The cast gives null for another type, so each comparison adds 1 or 0 to its count.
      lights += dynamic_cast<const Light*>(p) != nullptr;
      meshes += dynamic_cast<const MeshRenderer*>(p) != nullptr;
      particles += dynamic_cast<const ParticleEffect*>(p) != nullptr;
      trails += dynamic_cast<const TrailRenderer*>(p) != nullptr;
    }
  lights_.reserve(lights);
  meshes_.reserve(meshes);
  particles_.reserve(particles);
  trails_.reserve(trails);
  scene.System<UIRegistry>().ReserveFor(scene);
}

}  // namespace dh
