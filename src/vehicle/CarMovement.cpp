/*
 * Drives the player's car through three paths that meet in shared fields: chained tweens change
 * fuel, distance and speed, the physics step moves the body by whatever speed currently is, and
 * the frame step places zombie groups and keeps the weapons on their mounts. Hits, heals and card
 * gains go through CarRules for their arithmetic, and their results are then pushed to the HUD.
 * The fuel cycle runs start delay, drain, slow-down, stop and refill, and TurnOnSpeed begins the
 * next round. OnCreate has to come first, because it fixes the starting speed and the maximum hit
 * points that later steps divide by.
 */
#include "vehicle/CarMovement.h"

#include <algorithm>

#include "game/GameTags.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/haptics/Haptics.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/Camera.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "platform/ui/Slider.h"
#include "platform/ui/Text.h"
#include "progress/SaveDataManager.h"
#include "run/GameController.h"
#include "run/NumberText.h"
#include "vehicle/CarRules.h"
#include "weapons/ObstacleHolder.h"
#include "weapons/WeaponController.h"
#include "zombies/ZombieController.h"
#include "zombies/ZombieManager.h"

// --- creation ---

void CarMovement::OnCreate() {
  // Starts part-way: at the default interval of 4 s the first group is due after about 2 s.
  SpawnTimer = 2.0f;
  // Taken before any tween lowers speed; TurnOnSpeed returns to this value and RotateWheels
  // divides by it.
  startSpeed = speed;
  MainWeapon = MounterWeaponObject ? MounterWeaponObject->Get<WeaponController>() : nullptr;
  sb.reserve(48);
  // The ride-group lists are refilled every group; grown once here.
  rideZombies_.reserve(64);
  rideExtras_.reserve(16);
  rideBombs_.reserve(16);
  ridePoints_.reserve(64);
  LoadUpgrades();
  // Every car hears OnCreate, but the HUD is shared: only the car the run switched on writes it.
  if (GetObject().ActiveSelf()) UpdateHealthText();
}

void CarMovement::OnStart() { StartFuelLose(); }

void CarMovement::LoadUpgrades() {
  // Adds on top of the tunables, so a second call would count the upgrades twice. The maximum is
  // read after the health upgrade, which lets the car start full.
  CarHP += SaveDataManager::UpgradeHealth;
  CarMaxHP = CarHP;
  CarArmor += SaveDataManager::UpgradeArmor;
}

// --- hit points ---

void CarMovement::DealDamageToCar(int dmgValue) {
  // Hits after destruction are dropped, so the lose screen is not asked for again.
  if (carIsDestroyed) return;
  // An earlier punch ends at once; the fuel and speed tweens are not the transform's.
  dh::TweenManager::Get().Complete(&GetTransform());
  dh::Tweens::PunchRotation(GetTransform(), glm::vec3(0.0f, 0.0f, 3.0f), 0.2f, 10, 1.0f);
  const CarRules::ArmoredHit hit =
      CarRules::ArmorHit(dmgValue, CarArmor, maxArmorPercentage, armorCarry_);
  // The remainder has to survive until the next hit, or armor would do nothing against a run of
  // small ones.
  armorCarry_ = hit.carry;
  CarHP -= hit.damage;
  if (CarHP <= CarRules::kFirstLevelFloorHp) {
    if (FireObject) FireObject->SetActive(true);
    // On the first level HP is put back to the floor instead of reaching the lose branch: 75 HP
    // minus a hit of 20 gives 55, which becomes 70.
    if (SaveDataManager::PlayerLevel == 1 && !ignoreLevelDestroyCar) {
      CarHP = CarRules::kFirstLevelFloorHp;
    } else if (CarHP <= 0) {
      if (GameController::Instance) GameController::Instance->ShowYouLose();
      carIsDestroyed = true;
    }
  }
  PlayHitSFX();
  UpdateHealthText();
  UpdateHealthSlider();
}

void CarMovement::PlayHitSFX() {
  // While CanPlaySFX holds this flag, further hits are silent, which limits a crowd's blows to
  // about one sound per 0.1 s.
  if (isPlayinSfx) return;
  StartRoutine(CanPlaySFX());
  if (!MyAs) return;
  MyAs->SetPitch(dh::Random::Range(0.8f, 1.2f));
  // The integer Range leaves out its upper bound, so size() cannot be drawn as an index; an empty
  // list has nothing to draw from.
  if (!HitClips.empty())
    MyAs->PlayOneShot(HitClips[dh::Random::Range(0, static_cast<int>(HitClips.size()))]);
}

dh::Routine CarMovement::CanPlaySFX() {
  isPlayinSfx = true;
  co_await dh::Wait{0.1f};
  isPlayinSfx = false;
}

void CarMovement::LifeSteal(int percentage, int damageValue) {
  // This guard matters: LifeStealHeal gives at least 1, so without it a car with no life steal
  // would still heal on every hit.
  if (percentage <= 0) return;
  CarHP = std::min(CarMaxHP, CarHP + CarRules::LifeStealHeal(percentage, damageValue));
  UpdateHealthSlider();
  UpdateHealthText();
}

void CarMovement::IncreaseHpBy(int percentage) {
  if (percentage <= 0) return;
  // The share is of maximum HP, not of current HP: 20 per cent of 500 heals 100, so 450 stops at
  // 500.
  CarHP = std::min(CarMaxHP, CarHP + CarRules::HealAmount(percentage, CarMaxHP));
  UpdateHealthSlider();
  UpdateHealthText();
}

void CarMovement::IncreaseMaxHPBy(int percentage) {
  if (percentage <= 0) return;
  // Both results come from the old pair before either field is overwritten: 50 of 100 raised by 20
  // per cent becomes 60 of 120.
  CarRules::MaxHp raised = CarRules::RaiseMaxHp(CarHP, CarMaxHP, percentage);
  CarMaxHP = raised.maxHp;
  CarHP = raised.hp;
  UpdateHealthSlider();
  UpdateHealthText();
}

void CarMovement::IncreaseAttackDmgBy(int percentage) {
  if (percentage <= 0) return;
  // Raises build on damage already raised: 100 with two cards of 10 per cent goes to 110, then
  // 121. Weapons mounted later do not receive earlier raises here.
  for (WeaponController* w : AssignedWeapons)
    w->myDamage = CarRules::RaisedDamage(w->myDamage, percentage);
  if (MainWeapon) MainWeapon->myDamage = CarRules::RaisedDamage(MainWeapon->myDamage, percentage);
}

// Only the sum changes here; MoveAllAssignedWeaponsWithCar copies it to the mounted weapons each
// frame.
void CarMovement::IncreaseCriticalChance(int percentage) { totalCritChance += percentage; }

void CarMovement::IncreaseArmorBy(int percentage) {
  // The sum may pass the cap, since ArmorHit limits the share at each hit.
  if (percentage > 0) CarArmor += percentage;
}

void CarMovement::IncreaseAttackSpeedBy(int percentage) {
  if (percentage <= 0) return;
  attackSpeedPercentage += percentage;
  HandAttackSpeedToWeapons();
}

void CarMovement::HandAttackSpeedToWeapons() {
  // The field keeps the uncapped sum and the weapons get the limited copy: a sum of 110 under a
  // cap of 90 hands out 90. The inner max keeps clamp's upper bound from falling below its lower
  // one, which would be undefined.
  const int cut = std::clamp(attackSpeedPercentage, 0, std::max(0, maxAttackSpeedPercentage));
  for (WeaponController* w : AssignedWeapons) w->attackSpeedPercentage = cut;
  if (MainWeapon) MainWeapon->attackSpeedPercentage = cut;
}

void CarMovement::ActivateFireObject(bool val) {
  if (FireObject) FireObject->SetActive(val);
}

// --- fuel cycle ---

void CarMovement::StartFuelLose() {
  // Outside a drive no cycle starts, so the tank stays as it is until this is called again while
  // isDrive is set.
  if (!GameController::Instance || !GameController::Instance->isDrive) return;
  startDelay_ = 0.0f;
  // Used purely as a one-second timer; what counts is its completion, which starts the drain.
  dh::Tweens::Value(startDelay_, 1.0f, 1.0f)
      .SetLink(&GetObject())
      .SetEase(dh::Ease::Linear)
      .OnComplete([this] { OnStartDelayDone(); });
}

void CarMovement::OnStartDelayDone() {
  // A countdown for the HUD, separate from distanceDriven. It shares its duration with the fuel
  // tween so that both reach 0 together.
  distanceInValue = 999;
  dh::Tweens::Value(distanceInValue, 0, TimeToLoseFuel)
      .SetLink(&GetObject())
      .SetEase(dh::Ease::Linear);
  // This tween's update callback also redraws the distance, which is why the one above has none.
  dh::Tweens::Value(CarFuel, 0, TimeToLoseFuel)
      .SetLink(&GetObject())
      .SetEase(dh::Ease::Linear)
      .OnUpdate([this] { UpdateFuelSlider(); })
      .OnComplete([this] { OnTankEmpty(); });
}

void CarMovement::OnTankEmpty() {
  if (NoFuelObject) NoFuelObject->SetActive(false);
  // OnPhysicsStep reads speed at every step, so lowering it here makes the car coast to a halt.
  dh::Tweens::Value(speed, 0.0f, TimeToCarSlowWhenOutOfFuel)
      .SetLink(&GetObject())
      .SetEase(dh::Ease::Linear)
      .OnComplete([this] { OnStopped(); });
}

void CarMovement::OnStopped() {
  if (GameController* gc = GameController::Instance) {
    gc->AnimateGasCan();
    gc->TeleportNavmeshSurfaceToCar(GetTransform());
  }
  // The refill ends without a follow-up: driving resumes when TurnOnSpeed is called.
  dh::Tweens::Value(CarFuel, CarMaxFuel, 4.0f)
      .SetLink(&GetObject())
      .SetEase(dh::Ease::Linear)
      .SetDelay(0.5f)
      .OnUpdate([this] { UpdateFuelSlider(); });
}

void CarMovement::TurnOnSpeed() {
  // The ramp lasts as long as the start delay in StartFuelLose, so fuel begins to fall about when
  // full speed is back.
  dh::Tweens::Value(speed, startSpeed, 1.0f).SetLink(&GetObject()).SetEase(dh::Ease::Linear);
  canSpawnRideZombies = true;
  StartFuelLose();
}

void CarMovement::ShowNoFuelWarning() {
  // No new groups are placed from the warning until TurnOnSpeed. The object switched on below also
  // tells OnPhysicsStep that the warning is already showing.
  canSpawnRideZombies = false;
  if (NoFuelObject) NoFuelObject->SetActive(true);
}

// --- HUD: every text through the one buffer ---

void CarMovement::UpdateHealthText() {
  if (!HealthText) return;
  SaveDataManager::FormatNumberOf(CarHP, CarMaxHP, sb);
  HealthText->SetText(sb);
}

void CarMovement::UpdateHealthSlider() {
  // Cast before dividing, as whole-number division would give 0 for anything below full.
  if (HpSlider) HpSlider->SetValue(static_cast<float>(CarHP) / static_cast<float>(CarMaxHP));
}

void CarMovement::UpdateFuelText() {
  if (!FuelText) return;
  // The buffer is shared with the other texts and still holds the last one written.
  sb.clear();
  AppendNumber(sb, CarFuel);
  sb += '/';
  AppendNumber(sb, CarMaxFuel);
  FuelText->SetText(sb);
}

void CarMovement::UpdateDistanceText() {
  if (!DistanceText) return;
  sb.clear();
  AppendNumber(sb, distanceInValue);
  sb += 'm';
  DistanceText->SetText(sb);
}

void CarMovement::UpdateDistanceSlider() {
  // The 999 has to match the start value in OnStartDelayDone: 999 left gives an empty bar, 0 left
  // a full one.
  if (DistanceSlider)
    DistanceSlider->SetValue(dh::Clamp01(1.0f - static_cast<float>(distanceInValue) / 999.0f));
}

void CarMovement::UpdateFuelSlider() {
  UpdateFuelText();
  UpdateDistanceText();
  UpdateDistanceSlider();
  if (FuelSlider)
    FuelSlider->SetValue(static_cast<float>(CarFuel) / static_cast<float>(CarMaxFuel));
}

// --- motion ---

void CarMovement::OnPhysicsStep() {
  const float dt = dh::Time::fixedDeltaTime;
  if (rb) {
    // At 20 m/s and a step of 0.02 s the car advances 0.4 m.
    glm::vec3 step = glm::vec3(1.0f, 0.0f, 0.0f) * speed * dt;
    rb->MovePosition(rb->Position() + step);
    distanceDriven += step.x;
  }
  MoveCamera(dt);
  RotateWheels(dt);
  bool shown = NoFuelObject && NoFuelObject->ActiveSelf();
  if (CarRules::ShouldWarnLowFuel(CarFuel, CarMaxFuel, shown, speed)) ShowNoFuelWarning();
}

void CarMovement::MoveCamera(float dt) {
  if (!Cam) return;
  dh::Transform& cam = Cam->GetTransform();
  // The camera closes this share of the remaining gap per physics step: at 0.125 a gap of 8
  // shrinks to 7. From 1 upwards it snaps to the target.
  float t = dh::Clamp01(smoothSpeed);
  glm::vec3 p = cam.Position();
  // Only X follows; the camera's height and side distance are the scene's.
  glm::vec3 target(GetTransform().Position().x + cameraOffset.x, p.y, p.z);
  cam.SetPosition(p + (target - p) * t);
}

void CarMovement::RotateWheels(float dt) {
  if (wheels.empty() || startSpeed == 0.0f) return;
  // One full turn per second at startSpeed, 180 degrees per second at half of it; wheel size plays
  // no part.
  float degrees = (speed / startSpeed) * 360.0f * dt;
  for (dh::SceneObject* w : wheels) w->GetTransform().Rotate(glm::vec3(degrees, 0.0f, 0.0f));
}

// --- frame: ride zombies and weapon mounts ---

void CarMovement::OnFrame() {
  // The timer also runs while placing is barred, so an overdue group appears on the first frame
  // that allows it.
  SpawnTimer += dh::Time::deltaTime;
  GameController* gc = GameController::Instance;
  if (SpawnTimer > timeToSpawnWave && canSpawnRideZombies && gc && gc->isDrive) {
    SpawnTimer = 0.0f;
    SpawnZombiesAsObstacle();
  }
  if (MounterWeaponObject) {
    // Reactivated every frame, so switching this object off elsewhere does not last;
    // DisableAllWeapons stops the weapon itself.
    if (!MounterWeaponObject->ActiveSelf()) MounterWeaponObject->SetActive(true);
    if (MountedWeaponPosition)
      MounterWeaponObject->GetTransform().SetPosition(
          MountedWeaponPosition->GetTransform().Position());
  }
  MoveAllAssignedWeaponsWithCar();
  // Repeated each frame so that a weapon assigned since the last card gets the share too.
  HandAttackSpeedToWeapons();
}

glm::vec3 CarMovement::WeaponSlotOffset(std::size_t index) {
  static constexpr float kSlots[] = {0.5f, 1.0f, -0.5f, -1.0f};
  // Offsets run along Z, across the driving direction; a fifth or later weapon sits on the mount
  // itself.
  return index < 4 ? glm::vec3(0.0f, 0.0f, kSlots[index]) : glm::vec3(0.0f);
}

void CarMovement::MoveAllAssignedWeaponsWithCar() {
  glm::vec3 mount = MountedWeaponPosition ? MountedWeaponPosition->GetTransform().Position()
                                          : GetTransform().Position();
  for (std::size_t i = 0; i < AssignedWeapons.size(); ++i) {
    WeaponController* w = AssignedWeapons[i];
    w->GetTransform().SetPosition(mount + WeaponSlotOffset(i));
    w->totalCritChance = totalCritChance;
    if (!w->GetObject().ActiveSelf()) w->GetObject().SetActive(true);
  }
}

void CarMovement::SpawnZombiesAsObstacle() {
  GameController* gc = GameController::Instance;
  ZombieManager* zm = ZombieManager::Instance;
  if (!gc || !zm) return;
  // Comes before the points are read, so the positions used below are those after the move.
  gc->MoveZombiePositionsObject();
  CarRules::RideGroup group = CarRules::DrawRideGroup(zombieSpawnCount, gc->waveValue);
  // The extra members are asked of the mini-boss pools too, and what comes back is not placed.
  if (group.extra > 0) zm->GetMiniBossZombie(group.extra, rideExtras_);
  // Already includes the extra members: a total of 13 with 3 extra gives 16.
  const int total = group.zombies;
  // One request covers zombies and bombs, so the two can be given separate ranges of the list.
  zm->GetZombieRandomPositions(group.bombs + total, ridePoints_);
  zm->GetZombie(total, rideZombies_);
  zm->GetBomb(group.bombs, rideBombs_);

  const int points = static_cast<int>(ridePoints_.size());
  // Pools or points may return fewer than asked; the shorter list ends the loop.
  for (int i = 0; i < static_cast<int>(rideZombies_.size()) && i < points; ++i) {
    ZombieController* z = rideZombies_[i];
    z->ResetMaterial();
    z->GetTransform().SetPosition(ridePoints_[i]->GetTransform().Position());
    // A blast in ObstacleHolder passes over a standing zombie while this is false.
    z->isActivated = false;
    z->GetObject().SetActive(true);
    z->DisableRagdoll();
    z->ActivateAgent();
    ++rideZombiesPlaced;
  }
  // Bombs take the points after the zombies' share, even when zombies were missing.
  for (int j = 0; j < static_cast<int>(rideBombs_.size()) && total + j < points; ++j) {
    ObstacleHolder* b = rideBombs_[j];
    // With 16 zombies asked for and 3 bombs, the bombs use points 16 to 18.
    b->GetTransform().SetPosition(ridePoints_[total + j]->GetTransform().Position());
    b->GetObject().SetActive(true);
    ++bombsPlaced;
  }
  ++rideGroupsPlaced;
}

// --- weapons and body ---

void CarMovement::AssignMainWeapon(WeaponController* weapon) {
  MainWeapon = weapon;
  // OnFrame moves and activates the weapon through this pointer, so it must change together with
  // MainWeapon.
  MounterWeaponObject = weapon ? &weapon->GetObject() : nullptr;
}

void CarMovement::AssignWeapon(WeaponController* weapon) {
  // A duplicate would take a second slot and have its damage raised twice per card.
  if (!weapon ||
      std::find(AssignedWeapons.begin(), AssignedWeapons.end(), weapon) != AssignedWeapons.end())
    return;
  weapon->GetObject().SetActive(true);
  AssignedWeapons.push_back(weapon);
}

void CarMovement::DisableAllWeapons(bool disable) {
  for (WeaponController* w : AssignedWeapons) {
    // Emptied in both directions, so a weapon switched on again does not resume with old targets.
    w->ClearZombiesInRange();
    w->SetEnabled(disable);
  }
  if (MainWeapon) {
    MainWeapon->ClearZombiesInRange();
    MainWeapon->SetEnabled(disable);
  }
}

void CarMovement::SetRigidbodyToKinematic(bool value) {
  if (rb) rb->SetKinematic(value);
}

// --- contacts ---

void CarMovement::OnTriggerEnter(dh::Collider& other) {
  dh::SceneObject& o = other.GetObject();
  GameController* gc = GameController::Instance;
  if (o.CompareTag(GameTags::kCrate)) {
    ObstacleHolder* obstacle = o.Get<ObstacleHolder>();
    // Repeated triggers are harmless to the count, as DoExplosion ignores a barrel that has
    // already gone off.
    if (obstacle && obstacle->rb && obstacle->isExplosive) obstacle->DoExplosion();
    PlayHaptic();
  } else if (o.CompareTag(GameTags::kZombieMain) && gc && gc->isDrive) {
    if (ZombieController* z = o.Get<ZombieController>()) z->EnableRagdoll();
    PlayHaptic();
  } else if (o.CompareTag(GameTags::kMapPart)) {
    // Each passed part makes the controller bring one to the front; a missed trigger would leave
    // the road ahead unextended.
    o.SetActive(false);
    if (gc) gc->TeleportLastPartToFront();
  }
}

void CarMovement::OnContact(const dh::Contact& contact) {
  if (!contact.collider) return;
  dh::SceneObject& o = contact.collider->GetObject();
  if (!o.CompareTag(GameTags::kCrate)) return;
  ObstacleHolder* obstacle = o.Get<ObstacleHolder>();
  if (!obstacle || !obstacle->rb) return;
  // Explosive obstacles are handled in OnTriggerEnter and make no hit sound here.
  if (!obstacle->isExplosive) obstacle->DoHitSFX();
  // Without a contact point the zero normal leaves a plain upward push of 800. A normal of (-1, 0,
  // 0) gives (400, 800, 0).
  glm::vec3 n = contact.pointCount > 0 ? contact.points[0].normal : glm::vec3(0.0f);
  obstacle->rb->AddForce((2.0f * glm::vec3(0.0f, 1.0f, 0.0f) - n) * 400.0f, dh::ForceMode::Force);
}

void CarMovement::PlayHaptic() {
  if (canPlayHaptic) StartRoutine(PlayHaptics());
}

dh::Routine CarMovement::PlayHaptics() {
  // Leaves before the flag is lowered, so haptics still work once vibration is turned on.
  if (!SaveDataManager::isVibrationOn) co_return;
  canPlayHaptic = false;
  dh::Haptics::PlayTransient(dh::HapticPulse{});  // the default pulse: 0.03 s, full strength
  // Holds the flag for the length of the pulse, so pulses do not overlap.
  co_await dh::Wait{0.03f};
  canPlayHaptic = true;
}
