#pragma once
#include <string_view>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Routine.h"
#include "platform/render/Material.h"
#include "zombies/ZombieTunables.h"
#include "zombies/ZombieTypes.h"

namespace dh {
class Animator;
class BoxCollider;
class NavAgent;
class RigidBody;
class SceneObject;
class Transform;
}  // namespace dh

class HPBAR;
class RestoreTransforms;
class ZombieBody;

// One pooled zombie: chases the car on its navigation agent, attacks the standing car,
// takes damage, falls as a ragdoll and returns itself to its pool. Its hit points, damage,
// level and reach come from the tunables it inherits.
class ZombieController : public dh::Component, public ZombieTunables {
 public:
  bool dontEnableRagdoll = false;
  // Going down lets the bones fall under physics. Off, they stay where the body stood, out of
  // the world: the rest of going down is the same, and no rule reads where bones lie, so a
  // headless simulation skips the costliest physics of a fight.
  bool simulateRagdoll = true;
  bool dontDisableMeAtStart = false;
  int myLevel = 1;
  int myHP = 0;  // myMaxHp at the builder's hand-over, then what the level leaves
  ZombieTypes MyType = ZombieTypes::Zombie;
  dh::Animator* myAnimator = nullptr;
  dh::SceneObject* RootParent = nullptr;
  std::vector<dh::RigidBody*> ragdollRigidbodies;
  ZombieBody* myMesh = nullptr;
  dh::Material myDefaultMat;
  bool isKilled = false;
  bool canPlayHaptic = true;
  bool canAddKnockForce = true;
  bool isActivated = false;
  bool overrideWalkSpeed = false;
  dh::NavAgent* Agent = nullptr;
  dh::RigidBody* rb = nullptr;
  dh::BoxCollider* boxCol1 = nullptr;
  dh::BoxCollider* boxCol2 = nullptr;
  RestoreTransforms* RestoreT = nullptr;
  glm::vec3 myTarget{0.0f};
  bool isAttacking = false;
  HPBAR* AssignedHPBAR = nullptr;
  int myHpBeforeInGameIncrease = 0;
  bool canDealDamage = true;
  // stateInfo: the base layer's state is read from the animator when it is needed.
  float timer = 0.0f;
  bool canPlaySFX = true;

  // --- what the headless report counts (not game state) ---
  int timesKnockedDown = 0;

  // --- set-up by the spawners ---
  void ResetMaterial();
  void ResetZombieHpToStartLevel();
  void RandomizeMyLevelDifficulty(bool isBoost);
  void UpgradeZombieHP();
  void DisableRagdoll();
  void ResetAnimator();
  void ActivateAgent();
  void ChangeLayerOfAllObjects(int layerID);

  // --- chase ---
  void ActivateTemporalRunFollow();
  void ActivatePlayerFollow();
  void CrossfadeToAnimation(std::string_view animationStateName);
  void RandomizeAnimator();
  void AttackEvent() { canDealDamage = true; }

  // --- damage and health bar ---
  void DealDMG(int dmg);
  // Out of hit points and its kill not counted yet: the hit that did it books the kill.
  bool IsUnbookedKill() const { return myHP <= 0 && !isKilled; }
  bool DoIHaveHealthBar() const { return AssignedHPBAR != nullptr; }
  void AssignHealthBar(HPBAR* hpBar);
  void DeactivateHpBar();
  void UpdateHealthBar();
  void UpdateHealthBarText();

  // --- going down ---
  void EnableRagdoll();
  void AddKnockbackForce(dh::SceneObject& weaponTransform);
  void SetRagdollState(bool isKinematic);
  void EnableMeshRendering(bool value);
  // Routines that end back in the pool; the caller chooses the owner.
  dh::Routine FallDownAnimation();
  dh::Routine FallDownFAST();
  dh::Routine HardDisableMe();
  void TurnOffPhysicsFallDownAnimation();

  void OnCreate() override;
  void OnStart() override;
  void OnPhysicsStep() override;
  void OnAnimationEvent(std::string_view handler) override;

 private:
  void CalculateMyDamageBasedOnLevel();
  void MoveAgent();
  void PlayHaptic();
  dh::Routine PlayHaptics();
  dh::Routine RunDelay();
  void ReturnToPool();
  void FindRagdollBodies();
};
