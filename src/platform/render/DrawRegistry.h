#pragma once
#include <vector>

#include "platform/core/LiveList.h"
#include "platform/core/SceneSystem.h"

namespace dh {

class Scene;
class Camera;
class Light;
class MeshRenderer;
class ParticleEffect;
class TrailRenderer;

// The 3D drawables of one scene (the UI keeps its own, in UIRegistry): each list holds the
// components that are live (enabled, on an active object), in the order they went live.
// Components join in OnEnable and leave in OnDisable, so the lists never hold a switched-off
// or freed component. Trails and particles are simulated here, at frame step 7, after the
// game, the tweens and the animators have moved everything.
class DrawRegistry : public SceneSystem {
 public:
  explicit DrawRegistry(Scene&) {}
  // After the animators and navigation (100), so effects follow this frame's placements.
  int Order() const override { return 200; }
  void Advance(float dt) override;

  const std::vector<Camera*>& Cameras() const { return cameras_; }
  const std::vector<Light*>& Lights() const { return lights_; }
  const std::vector<MeshRenderer*>& Meshes() const { return meshes_; }
  const std::vector<ParticleEffect*>& Particles() const { return particles_; }
  const std::vector<TrailRenderer*>& Trails() const { return trails_; }

  // Makes room in every list a renderer draws from, the UI's world texts too, for all such
  // components the scene holds, switched on or not, so that pooled objects coming on later
  // never grow a list mid-frame (call at load).
  void ReserveFor(Scene& scene);

  // --- component side ---
  void Add(Camera& c) { AddOnce(cameras_, &c); }
  void Remove(Camera& c) { RemoveKeepingOrder(cameras_, &c); }
  void Add(Light& c) { AddOnce(lights_, &c); }
  void Remove(Light& c) { RemoveKeepingOrder(lights_, &c); }
  void Add(MeshRenderer& c) { AddOnce(meshes_, &c); }
  void Remove(MeshRenderer& c) { RemoveKeepingOrder(meshes_, &c); }
  void Add(ParticleEffect& c) { AddOnce(particles_, &c); }
  void Remove(ParticleEffect& c) { RemoveKeepingOrder(particles_, &c); }
  void Add(TrailRenderer& c) { AddOnce(trails_, &c); }
  void Remove(TrailRenderer& c) { RemoveKeepingOrder(trails_, &c); }

 private:
  // RemoveKeepingOrder: the first enabled camera decides the main one.
  std::vector<Camera*> cameras_;
  std::vector<Light*> lights_;
  std::vector<MeshRenderer*> meshes_;
  std::vector<ParticleEffect*> particles_;
  std::vector<TrailRenderer*> trails_;
};

}  // namespace dh
