#pragma once
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"

namespace dh {
class AudioClip;
class AudioSource;
class SceneObject;
}  // namespace dh

class PickedItemHolder;
class ProjectileHolder;

// One weapon of the car: its range volume lists the zombies and crates inside it, in order
// of entry. The car mounts it, switches its processing and raises its damage; aiming and
// firing at the listed targets build on this list.
class WeaponController : public dh::Component {
 public:
  dh::SceneObject* ProjectileStartTransform = nullptr;
  std::vector<ProjectileHolder*> PooledProjectiles;
  std::vector<dh::SceneObject*> zombiesInRange;
  glm::quat defaultRotation{1, 0, 0, 0};
  std::vector<dh::SceneObject*> PooledBloodExplosions;
  std::vector<dh::SceneObject*> PooledGroundHits;
  int myDamage = 1;
  int totalCritChance = 0;
  int InstantiateMultiplier = 4;
  float rotationAngleYOffset = -90.0f;
  float rotationSpeed = 10.0f;
  float delayBetweenProjectileShooting = 0.1f;
  float bulletSpeed = 100.0f;
  bool canFire = true;
  bool IsMainWeapon = true;
  bool IsShotgun = false;
  bool IsGrenadeLauncher = false;
  bool isRocketLauncher = false;
  bool IsFlareGun = false;
  int numberOfGrenades = 3;
  float shotGunSpreadAngle = 10.0f;
  int shotgunProjectilesAmount = 5;
  dh::AudioSource* ShootAudio = nullptr;
  std::vector<const dh::AudioClip*> ShootClips;
  dh::SceneObject* WeaponAnimationTransform = nullptr;
  float backwardsForwardMultiplier = 0.4f;
  PickedItemHolder* myItem = nullptr;

  void ClearZombiesInRange() { zombiesInRange.clear(); }
  // The run controller's isDrive.
  bool GetDriveState() const;
  void AssignUI_Item(PickedItemHolder* item) { myItem = item; }
  // A repeat purchase of the weapon's card: faster, stronger, one more grenade.
  void UpgradeWeapon();

  void OnCreate() override;
  void OnFrame() override;
  void OnTriggerEnter(dh::Collider& other) override;
  void OnTriggerExit(dh::Collider& other) override;

 private:
  void LoadUprades();
  void RotateTowards(const dh::SceneObject& target);
  void RotateToDefault();
  void RemoveDisabledZombies();
  bool InRange(const dh::SceneObject* object) const;
};
