#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/Routine.h"
#include "weapons/ObstacleTunables.h"

namespace dh {
class AudioClip;
class AudioSource;
class Collider;
class MeshRenderer;
class RigidBody;
class SceneObject;
}  // namespace dh

// A crate or an explosive barrel (a bomb) on the road. A barrel goes off once, throws the
// crates and zombie ragdolls around it and is back in its pool two seconds later. Its blast
// comes from the tunables it inherits.
class ObstacleHolder : public dh::Component, public ObstacleTunables {
 public:
  dh::RigidBody* rb = nullptr;
  bool isExplosive = false;
  dh::AudioSource* MyAs = nullptr;
  std::vector<const dh::AudioClip*> Clips;
  dh::SceneObject* Particle = nullptr;
  dh::MeshRenderer* myMesh = nullptr;
  bool alreadyExploded = false;

  // --- what the headless report counts (not game state) ---
  int timesExploded = 0;

  void OnCreate() override;

  void ActivateMesh();
  void DoExplosion();
  void Explode();
  void DoHitSFX();
  void HardDisableMe();

 private:
  dh::Routine DelayTurnOff();

  std::vector<dh::Collider*> hits_;  // the blast's query, reused
};
