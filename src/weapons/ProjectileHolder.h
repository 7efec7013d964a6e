#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Routine.h"
#include "platform/physics/RaycastHit.h"
#include "weapons/ProjectileTunables.h"

namespace dh {
class AudioSource;
class Collider;
class PhysicsWorld;
class RigidBody;
class SceneObject;
}  // namespace dh

class WeaponController;
class ZombieController;

// One pooled projectile of a weapon: it flies along its forward, lives five seconds at most,
// and on what it meets first decides by its kind what happens (damage with a critical roll,
// knock-down while the car drives, barrels set off, an area blast for grenades and rockets).
//
// Its body meets nothing by itself: every physics step, before the world moves it, a ray over
// the step's travel finds what it would touch, zombie hit volumes (triggers) included, so no
// speed and no time scale lets it pass through a zombie.
class ProjectileHolder : public dh::Component, public ProjectileTunables {
 public:
  dh::RigidBody* rb = nullptr;
  float speed = 20.0f;  // 0: the body is not driven
  WeaponController* myController = nullptr;
  bool isGrenade = false;
  bool isLaser = false;
  bool isCritical = false;
  bool isRocket = false;
  dh::SceneObject* ParticleToStopOnHit = nullptr;  // the trail, may be absent
  int totalCritChance = 0;
  dh::RoutineHandle DisableRoutine;
  float critMultiplier = 2.0f;
  dh::AudioSource* MyAs = nullptr;  // hit sound; kept off the projectile so it outlives it

  void SetWeaponController(WeaponController* controller) { myController = controller; }
  // A direct hit is critical when the draw `r` in [0, 1] is at most the chance in per cent; a
  // chance of 0 or less never is.
  static bool CriticalRoll(int chance, float r);
  dh::RigidBody* GetRigidbody() const { return rb; }

  // The lobbed arc: the nose pitch the arc tween drives, with the yaw and roll of the aim.
  void BeginArc(float yaw, float roll);
  float& ArcPitch() { return arcPitch_; }
  void ApplyArc();

  // Whether the projectile still tests its path (off while it fades after a blast).
  bool CollisionsOn() const { return collisionsOn_; }

  void OnCreate() override;
  void OnEnable() override;
  void OnDisable() override;
  void OnPhysicsStep() override;

 private:
  dh::Routine DisableAfterTime();
  dh::Routine DelayTurnOff();
  void SweepPath(float dt);
  // What the path met; false once the projectile's flight has ended.
  bool Hit(dh::SceneObject& other, const glm::vec3& point);
  void HitZombie(ZombieController& z);
  void Explode(const dh::SceneObject* objectHit);
  void Blast(const dh::SceneObject* objectHit);
  void StopAndBlast(const dh::SceneObject* objectHit);
  void StopAndFade();
  void Vanish();
  void Stop();
  void BloodExplosion(const glm::vec3& point);
  void GroundExplosion(const glm::vec3& point);
  void PlaySFX();

  dh::PhysicsWorld* physics_ = nullptr;
  bool collisionsOn_ = true;
  float traveled_ = 0.0f;  // since launch: how far back a step's ray may start
  float arcPitch_ = 0.0f;
  float arcYaw_ = 0.0f;
  float arcRoll_ = 0.0f;
  std::vector<dh::RaycastHit> path_;       // one step's ray, reused
  std::vector<dh::Collider*> blast_;       // the area blast's query, reused
  std::vector<dh::SceneObject*> handled_;  // zombies the blast has hit, reused
};
