#pragma once
#include <functional>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Routine.h"
#include "weapons/WeaponLevelUp.h"
#include "weapons/WeaponTunables.h"

namespace dh {
class AudioClip;
class ParticleEffect;
class AudioSource;
class Scene;
class SceneObject;
}  // namespace dh

class PickedItemHolder;
class ProjectileHolder;

// One weapon of the car: its range volume lists the zombies and crates inside it, in order
// of entry; it turns toward the first, fires a shot pattern of its kind whenever its cooldown
// allows, and owns the pools of its projectiles and hit effects, all made at scene load. Its
// damage, cooldown and pattern sizes come from the tunables it inherits.
class WeaponController : public dh::Component, public WeaponTunables {
 public:
  // Templates build one pooled member into the scene (switched off by the weapon).
  using ProjectileTemplate = std::function<ProjectileHolder&(dh::Scene&)>;
  using EffectTemplate = std::function<dh::SceneObject&(dh::Scene&)>;

  static constexpr int kPooledProjectiles = 50;

  ProjectileTemplate BulletTemplate;
  EffectTemplate BloodExplosionTemplate;
  EffectTemplate GroundHitTemplate;
  dh::SceneObject* ProjectileStartTransform = nullptr;
  std::vector<ProjectileHolder*> PooledProjectiles;
  std::vector<dh::SceneObject*> zombiesInRange;
  glm::quat defaultRotation{1, 0, 0, 0};
  std::vector<dh::SceneObject*> PooledBloodExplosions;
  std::vector<dh::SceneObject*> PooledGroundHits;
  float rotationAngleYOffset = -90.0f;
  float rotationSpeed = 10.0f;
  bool canFire = true;
  bool IsMainWeapon = true;
  bool IsShotgun = false;
  bool IsGrenadeLauncher = false;
  bool isRocketLauncher = false;
  bool IsFlareGun = false;
  dh::AudioSource* ShootAudio = nullptr;
  std::vector<const dh::AudioClip*> ShootClips;
  dh::SceneObject* WeaponAnimationTransform = nullptr;
  float backwardsForwardMultiplier = 0.4f;
  PickedItemHolder* myItem = nullptr;
  // Whole per cent cut off the cooldown by the attack-speed cards; the car hands it over.
  int attackSpeedPercentage = 0;
  // What a level-up card does to this weapon (the same for every weapon of the scene).
  WeaponLevelUp levelUp;
  dh::ParticleEffect* muzzleFlash = nullptr;  // flashes at every launch, may be absent

  // --- what the headless report counts (not game state) ---
  int shotsFired = 0;            // projectiles launched
  int projectilePoolMisses = 0;  // projectiles a pattern wanted while the pool was empty
  int crits = 0;                 // critical direct hits
  int lifeStealHealed = 0;       // hit points the car gained from this weapon's hits

  void ClearZombiesInRange() { zombiesInRange.clear(); }
  ProjectileHolder* GetPooledProjectile() const;
  dh::SceneObject* GetPooledBulletBloodExplosion() const;
  dh::SceneObject* GetPooledGroundExplosion() const;
  // The run controller's isDrive.
  bool GetDriveState() const;
  // An owned weapon card bought again: faster, stronger, more grenades.
  void UpgradeWeapon();
  struct UpgradeStep {
    float delay;
    int damage;
    int grenades;
  };
  // What UpgradeWeapon would leave, so that the level-up card can show it before the purchase.
  UpgradeStep UpgradePreview() const;
  // The wait that ends a pattern: the delay shortened by the attack-speed share.
  float Cooldown() const {
    return CooldownAfter(delayBetweenProjectileShooting, attackSpeedPercentage);
  }
  static float CooldownAfter(float delay, int attackSpeedPercentage);
  void AssignUI_Item(PickedItemHolder* item) { myItem = item; }
  void PlayCooldownUIAnimation();

  // Where a pattern aims at a target: a crate half a unit up, a zombie one unit up.
  static glm::vec3 AimPoint(const dh::SceneObject& target);
  // The unit vector from `from` to `to`, or zero when they (nearly) coincide.
  static glm::vec3 AimDirection(const glm::vec3& from, const glm::vec3& to);
  // The shotgun pellet k's turn about the vertical, in degrees.
  static float PelletAngle(int k, int pellets, float spreadAngle);

  void OnCreate() override;
  void OnDisable() override;
  void OnFrame() override;
  void OnTriggerEnter(dh::Collider& other) override;
  void OnTriggerExit(dh::Collider& other) override;

 private:
  void CreatePools();
  void LoadUprades();
  void RotateTowards(const dh::SceneObject& target);
  void RotateToDefault();
  void Fire();
  void RemoveDisabledZombies();
  bool InRange(const dh::SceneObject* object) const;
  void PlayShootSFX();
  void PlayKnockBackAnimationOnWeapon();
  // A projectile from the pool, switched on at the muzzle at the weapon's speed; nullptr
  // (counted) when the pool is empty.
  ProjectileHolder* Launch();
  // The pattern's own copy of the first targets in range.
  int CopyTargets(dh::SceneObject* (&targets)[kMaxSalvo]) const;

  dh::Routine ShootProjectile();
  dh::Routine ShootShotgun();
  dh::Routine ShootProjectileMultiple();
  dh::Routine ShootGrenadeLauncher();
};
