/*
 * Picks targets for one mounted weapon and fires pooled projectiles at them. Trigger events fill
 * zombiesInRange in order of entry; each frame the weapon turns towards the front entry, fires if
 * it may, then drops entries that are switched off or untargetable. Fire clears canFire and starts
 * one shot pattern, a routine that launches its shots, waits out the cooldown and sets canFire
 * again. Launched projectiles report back through their controller pointer, reading damage and
 * drive state here and taking hit effects from the pools. OnCreate has to build those pools before
 * the first shot.
 */
#include "weapons/WeaponController.h"

#include <algorithm>

#include "cards/PickedItemHolder.h"
#include "game/GameLayers.h"
#include "game/GameTags.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/ParticleEffect.h"
#include "platform/tween/TweenManager.h"
#include "platform/tween/Tweens.h"
#include "progress/SaveDataManager.h"
#include "run/GameController.h"
#include "run/WaveFightTotals.h"
#include "weapons/ProjectileHolder.h"
#include "zombies/ZombieController.h"

namespace {

// The first member of a pool whose object is switched off (and not merely under an inactive
// parent), in list order.
dh::SceneObject* FirstFree(const std::vector<dh::SceneObject*>& pool) {
  for (dh::SceneObject* o : pool)
    if (!o->ActiveSelf() && !o->ActiveInHierarchy()) return o;
  // Null means the whole pool is in use; the projectile's effect code then shows nothing for that
  // hit.
  return nullptr;
}

}  // namespace

void WeaponController::OnCreate() {
  CreatePools();
  // The rest pose is taken once, here; RotateToDefault eases back to it when nothing is in range.
  defaultRotation = GetTransform().Rotation();
  LoadUprades();
  // The car brings the main weapon up in its first frame, a card weapon when it is bought.
  GetObject().SetActive(false);
}

void WeaponController::CreatePools() {
  dh::Scene& scene = GetScene();
  // Each projectile slot brings this many effects of both kinds: a multiplier of 3 makes three
  // ground hits and three blood effects per slot. A negative multiplier counts as 0, which also
  // keeps the casts to size_t below from wrapping to a huge reserve.
  const int effects = std::max(0, InstantiateMultiplier);
  PooledProjectiles.reserve(kPooledProjectiles);
  PooledGroundHits.reserve(static_cast<std::size_t>(kPooledProjectiles * effects));
  PooledBloodExplosions.reserve(static_cast<std::size_t>(kPooledProjectiles * effects));
  for (int i = 0; i < kPooledProjectiles; ++i) {
    if (BulletTemplate) {
      ProjectileHolder& p = BulletTemplate(scene);
      // The controller has to be set before a launch, because the projectile's OnEnable copies the
      // critical chance from it.
      p.SetWeaponController(this);
      p.GetObject().SetActive(false);
      PooledProjectiles.push_back(&p);
    }
    for (int k = 0; k < effects; ++k) {
      if (GroundHitTemplate) {
        dh::SceneObject& fx = GroundHitTemplate(scene);
        fx.SetActive(false);
        PooledGroundHits.push_back(&fx);
      }
      if (BloodExplosionTemplate) {
        dh::SceneObject& fx = BloodExplosionTemplate(scene);
        fx.SetActive(false);
        PooledBloodExplosions.push_back(&fx);
      }
    }
  }
}

// Adds to myDamage instead of setting it, so a second call would count the saved upgrade twice.
void WeaponController::LoadUprades() { myDamage += SaveDataManager::UpgradeAttack; }

// Switched off as an object, a running pattern ends with it: the next time the weapon comes
// up it may fire again.
void WeaponController::OnDisable() {
  // If only the component is disabled while its object stays active, canFire is left as it is, for
  // the running pattern to set.
  if (!GetObject().ActiveInHierarchy()) canFire = true;
}

// Works out the next level without changing the weapon. UpgradeWeapon applies this same result, so
// a preview and the upgrade that follows it agree.
WeaponController::UpgradeStep WeaponController::UpgradePreview() const {
  const WeaponLevelUp& up = levelUp;
  UpgradeStep next{delayBetweenProjectileShooting - up.delayCut, myDamage, numberOfGrenades};
  // In single precision, truncated: 10 per cent of 25 is 2.
  const float share = static_cast<float>(myDamage) * static_cast<float>(up.damagePercent) / 100.0f;
  // The larger gain wins: with 25 damage, 10 per cent and a minimum of 5, the share is 2 and the
  // damage becomes 30.
  next.damage += std::max(up.damageAtLeast, static_cast<int>(share));
  // Checked after the cut, so a delay that fell below the threshold, even below zero, is replaced
  // by the fixed fastest one.
  if (next.delay < up.fastestBelow) next.delay = up.fastest;
  // The cap matches the kMaxSalvo slots of the target arrays the salvo patterns use. Flare guns
  // and other weapons keep their count unchanged.
  if (IsGrenadeLauncher && !IsFlareGun)
    next.grenades = std::clamp(numberOfGrenades + up.grenadesAdded, 1, kMaxSalvo);
  return next;
}

void WeaponController::UpgradeWeapon() {
  const UpgradeStep next = UpgradePreview();
  delayBetweenProjectileShooting = next.delay;
  myDamage = next.damage;
  numberOfGrenades = next.grenades;
}

// A delay of 0.5 with 20 per cent gives 0.4. From 100 per cent up the result is 0, and a negative
// percentage does not lengthen the delay.
float WeaponController::CooldownAfter(float delay, int attackSpeedPercentage) {
  const int cut = std::clamp(attackSpeedPercentage, 0, 100);
  return delay * static_cast<float>(100 - cut) / 100.0f;
}

// False without a GameController. While it is true, projectile hits knock zombies down instead of
// dealing damage.
bool WeaponController::GetDriveState() const {
  return GameController::Instance && GameController::Instance->isDrive;
}

// A projectile fading after a blast is still active, so it is not handed out again until its own
// routine switches it off.
ProjectileHolder* WeaponController::GetPooledProjectile() const {
  for (ProjectileHolder* p : PooledProjectiles)
    if (!p->GetObject().ActiveSelf()) return p;
  return nullptr;
}

// Nothing is reserved: the caller must switch the effect on, or the next call returns the same
// one. The same holds for the ground effects below.
dh::SceneObject* WeaponController::GetPooledBulletBloodExplosion() const {
  return FirstFree(PooledBloodExplosions);
}

dh::SceneObject* WeaponController::GetPooledGroundExplosion() const {
  return FirstFree(PooledGroundHits);
}

// Guards each insertion, so an object is listed once and the single erase in OnTriggerExit removes
// it completely.
bool WeaponController::InRange(const dh::SceneObject* object) const {
  return std::find(zombiesInRange.begin(), zombiesInRange.end(), object) != zombiesInRange.end();
}

// --- range ---

void WeaponController::OnTriggerEnter(dh::Collider& other) {
  dh::SceneObject& o = other.GetObject();
  if (o.CompareTag(GameTags::kZombieMain)) {
    if (InRange(&o)) return;
    zombiesInRange.push_back(&o);
    if (GetDriveState())
      if (ZombieController* z = o.Get<ZombieController>()) z->ActivatePlayerFollow();
  } else if (o.CompareTag(GameTags::kCrate)) {
    // A crate knocked loose is no target.
    dh::RigidBody* body = other.AttachedRigidBody();
    if (body && body->IsKinematic() && !InRange(&o)) zombiesInRange.push_back(&o);
  }
}

void WeaponController::OnTriggerExit(dh::Collider& other) {
  dh::SceneObject& o = other.GetObject();
  // Only zombies are taken off here; a listed crate stays until RemoveDisabledZombies drops it.
  if (!o.CompareTag(GameTags::kZombieMain)) return;
  auto it = std::find(zombiesInRange.begin(), zombiesInRange.end(), &o);
  if (it != zombiesInRange.end()) zombiesInRange.erase(it);
}

// --- frame step ---

void WeaponController::OnFrame() {
  if (zombiesInRange.empty())
    RotateToDefault();
  else
    RotateTowards(*zombiesInRange.front());
  Fire();
  RemoveDisabledZombies();
}

void WeaponController::RotateTowards(const dh::SceneObject& target) {
  dh::Transform& t = GetTransform();
  glm::vec3 d = target.GetTransform().Position() - t.Position();
  // Dropping the height difference makes the weapon turn level, whatever the height of its target.
  d.y = 0.0f;
  // A target straight above or below leaves no heading to look along.
  if (glm::dot(d, d) < 1e-10f) return;
  glm::quat aim = dh::LookRotation(d) * dh::Euler(0.0f, rotationAngleYOffset, 0.0f);
  // This is a share of the remaining angle: a frame of 0.02 at speed 10 turns a fifth of it. The
  // clamp stops a long frame from overshooting the aim.
  t.SetRotation(glm::slerp(t.Rotation(), aim, dh::Clamp01(dh::Time::deltaTime * rotationSpeed)));
}

void WeaponController::RotateToDefault() {
  dh::Transform& t = GetTransform();
  t.SetRotation(
      glm::slerp(t.Rotation(), defaultRotation, dh::Clamp01(dh::Time::deltaTime * rotationSpeed)));
}

void WeaponController::Fire() {
  if (!canFire || zombiesInRange.empty()) return;
  // A weapon of no kind never fires, and so never waits for a cooldown either.
  if (!IsMainWeapon && !IsShotgun && !IsGrenadeLauncher && !isRocketLauncher) return;
  // Cleared before the routine starts, so that the pattern's own canFire = true always comes later
  // and is not overwritten.
  canFire = false;
  // With several kinds set, the first in this order wins. The two salvo patterns play their sound
  // per shot, so it is not played for them here.
  if (IsMainWeapon) {
    StartRoutine(ShootProjectile());
    PlayShootSFX();
    PlayKnockBackAnimationOnWeapon();
  } else if (IsShotgun) {
    StartRoutine(ShootShotgun());
    PlayShootSFX();
    PlayKnockBackAnimationOnWeapon();
  } else if (IsGrenadeLauncher) {
    StartRoutine(ShootGrenadeLauncher());
  } else {
    StartRoutine(ShootProjectileMultiple());
  }
  PlayCooldownUIAnimation();
}

void WeaponController::RemoveDisabledZombies() {
  // One removal per index and frame: the entry that moves into a removed one's place is
  // looked at in the next frame.
  for (std::size_t i = 0; i < zombiesInRange.size(); ++i) {
    // With A, B and C listed and A and B switched off, A goes now, B slides to index 0 while the
    // loop moves on to C, and B goes in the next frame.
    dh::SceneObject* o = zombiesInRange[i];
    if (GameLayers::IsUntargetable(o->Layer()) || !o->ActiveInHierarchy())
      zombiesInRange.erase(zombiesInRange.begin() + static_cast<std::ptrdiff_t>(i));
  }
}

// --- cooldown slot, sound and recoil ---

void WeaponController::PlayCooldownUIAnimation() {
  // A weapon without a slot in the picked-items bar (the main weapon) shows no cooldown.
  if (myItem) myItem->AnimateCooldown(Cooldown());
}

void WeaponController::PlayShootSFX() {
  if (!ShootAudio) return;
  ShootAudio->SetPitch(dh::Random::Range(0.8f, 1.2f));
  if (!ShootClips.empty())
    ShootAudio->PlayOneShot(ShootClips[dh::Random::Range(0, static_cast<int>(ShootClips.size()))]);
}

void WeaponController::PlayKnockBackAnimationOnWeapon() {
  if (!WeaponAnimationTransform) return;
  dh::Transform& t = WeaponAnimationTransform->GetTransform();
  // Finishing a punch still running puts the weapon back at rest first; otherwise the new punch
  // would start from a displaced position and the weapon would creep away.
  dh::TweenManager::Get().Complete(&t);
  dh::Tweens::PunchPosition(t, glm::vec3(-backwardsForwardMultiplier, 0.0f, 0.0f), 0.1f, 10, 1.0f);
}

// --- shot patterns ---

glm::vec3 WeaponController::AimPoint(const dh::SceneObject& target) {
  const float up = target.CompareTag(GameTags::kCrate) ? 0.5f : 1.0f;
  return target.GetTransform().Position() + glm::vec3(0.0f, up, 0.0f);
}

glm::vec3 WeaponController::AimDirection(const glm::vec3& from, const glm::vec3& to) {
  const glm::vec3 d = to - from;
  const float len = glm::length(d);
  // Coinciding points give a zero vector instead of a division by zero; LookAlong then keeps the
  // rotation as it is.
  return len <= 1e-5f ? glm::vec3(0.0f) : d / len;
}

// The spread is the angle between neighbours, not the whole fan. At 10 degrees, 5 pellets get -20,
// -10, 0, 10 and 20; 4 pellets get -20, -10, 0 and 10, because the halving is in integers.
float WeaponController::PelletAngle(int k, int pellets, float spreadAngle) {
  return spreadAngle * static_cast<float>(k - pellets / 2);
}

// Returns a projectile that is switched on and at the muzzle but still has its old rotation, so
// the caller must aim it. Null when the pool is empty, which is counted as a miss.
ProjectileHolder* WeaponController::Launch() {
  ProjectileHolder* p = GetPooledProjectile();
  if (!p) {
    ++projectilePoolMisses;
    ++WaveFightTotals::projectilePoolMisses;
    return nullptr;
  }
  // Set anew for each launch, because a projectile that stopped on a hit has left its speed at 0.
  p->speed = bulletSpeed;
  p->GetObject().SetActive(true);
  const glm::vec3 muzzle = ProjectileStartTransform
                               ? ProjectileStartTransform->GetTransform().Position()
                               : GetTransform().Position();
  p->GetTransform().SetPosition(muzzle);
  if (muzzleFlash) muzzleFlash->Play();
  ++shotsFired;
  ++WaveFightTotals::shots;
  return p;
}

// A salvo waits between shots while zombiesInRange may change, so it works from this copy. With 4
// grenades and 2 zombies in range it returns 2 and leaves the other slots null.
int WeaponController::CopyTargets(dh::SceneObject* (&targets)[kMaxSalvo]) const {
  const int n = std::min({numberOfGrenades, static_cast<int>(zombiesInRange.size()), kMaxSalvo});
  for (int i = 0; i < n; ++i) targets[i] = zombiesInRange[static_cast<std::size_t>(i)];
  return n;
}

namespace {

void LookAlong(dh::Transform& t, const glm::vec3& dir) {
  if (glm::dot(dir, dir) > 0.0f) t.SetRotation(dh::LookRotation(dir));
}

}  // namespace

// Every pattern fires what the pool gives and still ends with its cooldown, so an empty pool
// costs shots, never the weapon.
dh::Routine WeaponController::ShootProjectile() {
  if (ProjectileHolder* p = Launch()) {
    if (!zombiesInRange.empty()) {
      dh::Transform& t = p->GetTransform();
      // Only the rotation is set: the projectile's physics step turns it and the speed into a
      // velocity.
      LookAlong(t, AimDirection(t.Position(), AimPoint(*zombiesInRange.front())));
    }
  }
  co_await dh::Wait{Cooldown()};
  canFire = true;
}

dh::Routine WeaponController::ShootShotgun() {
  const bool aimed = !zombiesInRange.empty();
  const glm::vec3 aim = aimed ? AimPoint(*zombiesInRange.front()) : glm::vec3(0.0f);
  for (int k = 0; k < shotgunProjectilesAmount && aimed; ++k) {
    ProjectileHolder* p = Launch();
    // Goes on to the next pellet, so each one the pool cannot supply is counted as a miss.
    if (!p) continue;
    dh::Transform& t = p->GetTransform();
    const float angle = PelletAngle(k, shotgunProjectilesAmount, shotGunSpreadAngle);
    // Turning about the vertical axis fans the pellets out sideways and keeps the slope towards
    // the target.
    const glm::vec3 dir = dh::Euler(0.0f, angle, 0.0f) * AimDirection(t.Position(), aim);
    LookAlong(t, dir);
    if (p->rb) p->rb->SetVelocity(dir * p->speed);
  }
  co_await dh::Wait{Cooldown()};
  canFire = true;
}

dh::Routine WeaponController::ShootProjectileMultiple() {
  dh::SceneObject* targets[kMaxSalvo] = {};
  const int listed = CopyTargets(targets);
  for (int i = 0; i < numberOfGrenades && listed > 0; ++i) {
    if (ProjectileHolder* p = Launch()) {
      dh::Transform& t = p->GetTransform();
      // Shots beyond the listed targets go to the last one: with 2 targets and 4 shots, the
      // indices are 0, 1, 1, 1.
      const dh::SceneObject& target = *targets[std::min(i, listed - 1)];
      LookAlong(t, AimDirection(t.Position(), AimPoint(target)));
    }
    PlayShootSFX();
    co_await dh::Wait{0.1f};
  }
  // The cooldown comes on top of the waits between shots, so 3 rockets take 0.3 seconds more than
  // the cooldown.
  co_await dh::Wait{Cooldown()};
  canFire = true;
}

dh::Routine WeaponController::ShootGrenadeLauncher() {
  dh::SceneObject* targets[kMaxSalvo] = {};
  const int listed = CopyTargets(targets);
  for (int i = 0; i < numberOfGrenades && listed > 0; ++i) {
    if (ProjectileHolder* p = Launch()) {
      dh::Transform& t = p->GetTransform();
      // The position is read at each launch, so a later grenade goes to where its target stands by
      // then; after the launch the arc no longer follows it.
      const glm::vec3 a = AimPoint(*targets[std::min(i, listed - 1)]);
      LookAlong(t, AimDirection(t.Position(), a));
      // Straight up, facing the target; the arc tween sweeps the nose over to straight down.
      const glm::vec3 look = dh::EulerAngles(t.Rotation());
      // Has to come before the tween, which starts from the pitch of -90 degrees set here.
      p->BeginArc(look.y, look.z);
      // Twice the straight flight time: 20 units at speed 20 give 2 seconds. It relies on a
      // bulletSpeed above 0.
      const float duration = glm::length(a - t.Position()) / bulletSpeed * 2.0f;
      // The projectile is reused, and a tween left from its former flight would write the same
      // pitch as the new one.
      dh::TweenManager::Get().Kill(&p->ArcPitch());
      dh::Tweens::Value(p->ArcPitch(), 90.0f, duration)
          .SetLink(&p->GetObject())
          .SetLoops(1)
          .OnUpdate([p] { p->ApplyArc(); });
    }
    PlayShootSFX();
    PlayKnockBackAnimationOnWeapon();
    co_await dh::Wait{0.2f};
  }
  co_await dh::Wait{Cooldown()};
  canFire = true;
}
