#pragma once
#include <string>
#include <vector>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/core/Routine.h"
#include "vehicle/CarLimits.h"
#include "vehicle/CarTunables.h"

namespace dh {
class AudioClip;
class AudioSource;
class Camera;
class RigidBody;
class SceneObject;
class Slider;
class Text;
}  // namespace dh

class WeaponController;
class ZombieController;
class ObstacleHolder;

// The player's car: its vitals (hit points, fuel cycle, HUD), its drive along +X with the
// camera and wheels, its weapons, the ride zombies placed ahead of it and its contacts. What
// content sets on it (CarHP, CarArmor, fuel, speed, ride groups; the armor and attack-speed
// caps) comes from the tunables it inherits.
class CarMovement : public dh::Component, public CarTunables, public CarLimits {
 public:
  // --- health ---
  int CarMaxHP = 0;  // CarHP with the upgrade tree's health, once created
  bool carIsDestroyed = false;
  bool ignoreLevelDestroyCar = false;
  dh::SceneObject* FireObject = nullptr;
  // CarArmor counts the car's own armor, the upgrade tree's and the armor cards'; the share
  // blocked stops at maxArmorPercentage.

  // --- fuel and distance ---
  int distanceInValue = 999;
  dh::SceneObject* NoFuelObject = nullptr;

  // --- HUD ---
  dh::Slider* HpSlider = nullptr;
  dh::Slider* FuelSlider = nullptr;
  dh::Slider* DistanceSlider = nullptr;
  dh::Text* HealthText = nullptr;
  dh::Text* FuelText = nullptr;
  dh::Text* DistanceText = nullptr;
  std::string sb;

  // --- motion and camera ---
  float startSpeed = 0.0f;  // speed, once created
  dh::RigidBody* rb = nullptr;
  std::vector<dh::SceneObject*> wheels;
  dh::Camera* Cam = nullptr;
  glm::vec3 cameraOffset{0.0f};

  // --- weapons ---
  dh::SceneObject* MountedWeaponPosition = nullptr;
  dh::SceneObject* MounterWeaponObject = nullptr;
  WeaponController* MainWeapon = nullptr;
  std::vector<WeaponController*> AssignedWeapons;
  int totalCritChance = 0;
  // Whole per cent by which every weapon's cooldown is shortened (attack-speed cards), handed
  // to the weapons every frame up to maxAttackSpeedPercentage.
  int attackSpeedPercentage = 0;

  // --- ride zombies ---
  bool canSpawnRideZombies = true;
  float SpawnTimer = 2.0f;

  // --- sound, haptics, zombie target ---
  dh::AudioSource* MyAs = nullptr;
  std::vector<const dh::AudioClip*> HitClips;
  bool isPlayinSfx = false;
  bool canPlayHaptic = true;
  dh::SceneObject* CarObjectForAgents = nullptr;

  // --- what the headless report counts (not game state) ---
  float distanceDriven = 0.0f;  // along X since the scene started
  int rideGroupsPlaced = 0;
  int rideZombiesPlaced = 0;
  int bombsPlaced = 0;

  // --- vitals ---
  void DealDamageToCar(int dmgValue);
  void LifeSteal(int percentage, int damageValue);
  void IncreaseHpBy(int percentage);
  void IncreaseMaxHPBy(int percentage);
  void IncreaseAttackDmgBy(int percentage);
  void IncreaseCriticalChance(int percentage);
  void IncreaseArmorBy(int percentage);
  void IncreaseAttackSpeedBy(int percentage);
  void ActivateFireObject(bool val);
  void TurnOnSpeed();
  void StartFuelLose();

  // --- weapons and body ---
  void AssignMainWeapon(WeaponController* weapon);
  void AssignWeapon(WeaponController* weapon);
  // true switches every weapon's processing on, false off; both empty their target lists.
  void DisableAllWeapons(bool disable);
  void SetRigidbodyToKinematic(bool value);

  // --- HUD ---
  void UpdateHealthText();
  void UpdateHealthSlider();
  void UpdateFuelText();
  void UpdateDistanceText();
  void UpdateDistanceSlider();
  void UpdateFuelSlider();

  // Slot offsets of the card weapons by their place in AssignedWeapons.
  static glm::vec3 WeaponSlotOffset(std::size_t index);

  void OnCreate() override;
  void OnStart() override;
  void OnFrame() override;
  void OnPhysicsStep() override;
  void OnTriggerEnter(dh::Collider& other) override;
  void OnContact(const dh::Contact& contact) override;

 private:
  void LoadUpgrades();
  void PlayHitSFX();
  dh::Routine CanPlaySFX();
  void PlayHaptic();
  dh::Routine PlayHaptics();
  void MoveCamera(float dt);
  void RotateWheels(float dt);
  void ShowNoFuelWarning();
  void SpawnZombiesAsObstacle();
  void MoveAllAssignedWeaponsWithCar();
  // The attack-speed share, capped, on the main weapon and every mounted one.
  void HandAttackSpeedToWeapons();
  // Fuel-cycle stages, chained by tween completions.
  void OnStartDelayDone();
  void OnTankEmpty();
  void OnStopped();

  float startDelay_ = 0.0f;  // the start delay's scratch value, read by nothing
  int armorCarry_ = 0;       // hundredths of a point armor has blocked but not yet taken off
  std::vector<ZombieController*> rideZombies_;
  std::vector<ZombieController*> rideExtras_;
  std::vector<ObstacleHolder*> rideBombs_;
  std::vector<dh::SceneObject*> ridePoints_;
};
