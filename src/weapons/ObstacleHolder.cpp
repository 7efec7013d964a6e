#include "weapons/ObstacleHolder.h"

#include <vector>

#include "game/GameLayers.h"
#include "game/GameTags.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/MeshRenderer.h"
#include "run/WaveFightTotals.h"
#include "zombies/ZombieController.h"

namespace {

// The first zombie found on a ragdoll part's root object or below it.
ZombieController* ZombieOfPart(dh::SceneObject& part) {
  dh::SceneObject* root = &part;
  while (root->Parent()) root = root->Parent();
  return root->GetInChildren<ZombieController>(true);
}

}  // namespace

// Room for a blast among a crowd of zombies, hit volumes and fallen bones alike, so that a
// blast in a run never grows the list.
void ObstacleHolder::OnCreate() { hits_.reserve(256); }

void ObstacleHolder::ActivateMesh() {
  GetObject().SetLayer(dh::Layers::kDefault);
  if (myMesh) myMesh->SetEnabled(true);
}

void ObstacleHolder::DoExplosion() {
  if (alreadyExploded) return;
  alreadyExploded = true;
  ++timesExploded;
  ++WaveFightTotals::barrelsExploded;
  if (myMesh) myMesh->SetEnabled(false);
  if (Particle) Particle->SetActive(true);
  if (MyAs) MyAs->SetPitch(dh::Random::Range(0.8f, 1.2f));
  GetObject().SetLayer(GameLayers::kFallen);
  Explode();
}

void ObstacleHolder::Explode() {
  const glm::vec3 center = GetTransform().Position();
  GetScene().System<dh::PhysicsWorld>().OverlapSphere(center, explosionRadius, hits_);
  for (dh::Collider* c : hits_) {
    dh::SceneObject& o = c->GetObject();
    dh::RigidBody* body = c->AttachedRigidBody();
    if (!body || !c->IsActiveAndEnabled()) continue;
    if (o.CompareTag(GameTags::kCrate)) {
      body->AddExplosionForce(explosionForce, center, explosionRadius, 0.0f, dh::ForceMode::Force);
    } else if (o.CompareTag(GameTags::kZombie) && o.ActiveInHierarchy()) {
      if (ZombieController* z = ZombieOfPart(o)) z->EnableRagdoll();
      body->AddExplosionForce(explosionForce, center, explosionRadius, 0.0f, dh::ForceMode::Force);
    } else if (o.CompareTag(GameTags::kZombieMain) && o.ActiveInHierarchy()) {
      // A standing zombie's bones stay out of the world until it falls; its hit volume
      // stands in for them, so it goes down and its bones are thrown all the same.
      ZombieController* z = o.Get<ZombieController>();
      if (!z || !z->isActivated) continue;
      z->EnableRagdoll();
      for (dh::RigidBody* bone : z->ragdollRigidbodies)
        bone->AddExplosionForce(explosionForce, center, explosionRadius, 0.0f,
                                dh::ForceMode::Force);
    }
  }
  if (Particle) StartRoutine(DelayTurnOff());
}

dh::Routine ObstacleHolder::DelayTurnOff() {
  co_await dh::Wait{2.0f};
  alreadyExploded = false;
  if (Particle) Particle->SetActive(false);
  GetObject().SetActive(false);
}

void ObstacleHolder::DoHitSFX() {
  if (!MyAs) return;
  MyAs->SetPitch(dh::Random::Range(0.8f, 1.2f));
  if (!Clips.empty())
    MyAs->PlayOneShot(Clips[dh::Random::Range(0, static_cast<int>(Clips.size()))]);
}

void ObstacleHolder::HardDisableMe() {
  StopAllRoutines();
  alreadyExploded = false;
  if (Particle) Particle->SetActive(false);
  GetObject().SetActive(false);
}
