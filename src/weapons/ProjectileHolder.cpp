#include "weapons/ProjectileHolder.h"

#include <algorithm>

#include "game/GameLayers.h"
#include "game/GameTags.h"
#include "platform/audio/AudioSource.h"
#include "platform/core/Layers.h"
#include "platform/core/Random.h"
#include "platform/core/Scene.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/physics/Collider.h"
#include "platform/physics/PhysicsWorld.h"
#include "platform/physics/RigidBody.h"
#include "platform/render/TrailRenderer.h"
#include "platform/ui/DamagePopupSystem.h"
#include "run/GameController.h"
#include "run/WaveFightTotals.h"
#include "vehicle/CarMovement.h"
#include "weapons/ObstacleHolder.h"
#include "weapons/WeaponController.h"
#include "zombies/CanvasHPBARS_Manager.h"
#include "zombies/ZombieController.h"

namespace {

// A step's ray starts this far behind the projectile, so that a zombie that walked onto a
// projectile between two steps is still met (a ray starting inside a volume misses it).
constexpr float kRayBackoff = 0.3f;

// The car carries the weapons: their shots start inside its volumes and its weapons'
// ranges, and never meet them (the ranges are triggers a shot would fly through anyway). A
// zombie that has lain down stands up unseen for a moment on its way back to its pool, with
// its hit volumes on: shots pass it by.
constexpr std::uint32_t kPathMask =
    ~(dh::Layers::Bit(GameLayers::kCar) | dh::Layers::Bit(GameLayers::kWeaponRange) |
      dh::Layers::Bit(GameLayers::kLyingZombie));

ObstacleHolder* ExplosiveBarrel(dh::SceneObject& o) {
  if (!o.CompareTag(GameTags::kCrate)) return nullptr;
  ObstacleHolder* holder = o.Get<ObstacleHolder>();
  return holder && holder->rb && holder->isExplosive ? holder : nullptr;
}

// The hit that took the last hit points: counted once, and the zombie goes down.
void BookKill(ZombieController& z, GameController* gc, WeaponController& w) {
  z.isKilled = true;
  if (gc) gc->CheckIfAllZombiesAreKilled();
  z.DeactivateHpBar();
  z.EnableRagdoll();
  z.AddKnockbackForce(w.GetObject());
}

void GiveHealthBar(ZombieController& z) {
  if (!z.DoIHaveHealthBar() && !z.isKilled && CanvasHPBARS_Manager::Instance)
    CanvasHPBARS_Manager::Instance->AssignHealthBar(&z);
}

}  // namespace

void ProjectileHolder::OnCreate() {
  physics_ = &GetScene().System<dh::PhysicsWorld>();
  path_.reserve(32);
  blast_.reserve(256);
  handled_.reserve(64);
}

void ProjectileHolder::OnEnable() {
  if (ParticleToStopOnHit) {
    ParticleToStopOnHit->SetActive(true);
    if (auto* trail = ParticleToStopOnHit->Get<dh::TrailRenderer>()) trail->Clear();
  }
  collisionsOn_ = true;
  // With nothing travelled yet, the first ray starts at the launch point and cannot reach back
  // behind the muzzle.
  traveled_ = 0.0f;
  DisableRoutine = StartRoutine(DisableAfterTime());
  // Read once per launch: a chance raised while the projectile is in the air counts from its next
  // flight on.
  if (myController) totalCritChance = myController->totalCritChance;
}

// Drops the timer together with the flight, so that a relaunch begins with a fresh five seconds.
void ProjectileHolder::OnDisable() {
  if (DisableRoutine) StopRoutine(DisableRoutine);
  DisableRoutine = {};
}

// Counted from activation and not cancelled by a hit: a blast in second 4 is switched off in
// second 5, not 6.
dh::Routine ProjectileHolder::DisableAfterTime() {
  co_await dh::Wait{5.0f};
  if (rb) rb->SetVelocity(glm::vec3(0.0f));
  GetObject().SetActive(false);
}

// Keeps the object active but out of SweepPath for two seconds, so a spent projectile hits nothing
// more while it fades.
dh::Routine ProjectileHolder::DelayTurnOff() {
  collisionsOn_ = false;
  co_await dh::Wait{2.0f};
  collisionsOn_ = true;
  if (rb) rb->SetVelocity(glm::vec3(0.0f));
  GetObject().SetActive(false);
}

void ProjectileHolder::BeginArc(float yaw, float roll) {
  arcYaw_ = yaw;
  arcRoll_ = roll;
  // Nose straight up. The caller then tweens ArcPitch and must call ApplyArc after each change,
  // since the pitch alone turns nothing.
  arcPitch_ = -90.0f;
  ApplyArc();
}

// The yaw and roll are those of the aim, kept from launch: read back from a rotation that
// points straight up they would be ambiguous.
void ProjectileHolder::ApplyArc() {
  GetTransform().SetRotation(dh::Euler(arcPitch_, arcYaw_, arcRoll_));
}

void ProjectileHolder::OnPhysicsStep() {
  if (!rb) return;
  // Rewritten from the rotation at every step, so turning the projectile is enough to steer it;
  // the grenade arc works this way. The sweep below reads this velocity and has to come after it.
  if (speed != 0.0f) rb->SetVelocity(GetTransform().Rotation() * dh::kForward * speed);
  if (collisionsOn_) SweepPath(dh::Time::fixedDeltaTime);
}

void ProjectileHolder::SweepPath(float dt) {
  const glm::vec3 v = rb->Velocity();
  const float travel = glm::length(v) * dt;
  if (travel <= 0.0f) return;
  const glm::vec3 dir = v / glm::length(v);
  const float back = std::min(kRayBackoff, traveled_);
  const glm::vec3 from = GetTransform().Position() - dir * back;
  traveled_ += travel;
  physics_->RaycastAll(from, dir, travel + back, path_, kPathMask, true);
  for (const dh::RaycastHit& hit : path_) {
    dh::Collider* c = hit.collider;
    // The world may have switched it off since the ray (an earlier hit of this step).
    if (!c->IsActiveAndEnabled()) continue;
    dh::SceneObject& other =
        c->AttachedRigidBody() ? c->AttachedRigidBody()->GetObject() : c->GetObject();
    // Of the trigger volumes only the zombies' hit volumes stop a projectile.
    if (c->IsTrigger() && !other.CompareTag(GameTags::kZombieMain)) continue;
    if (!Hit(other, hit.point)) return;
    if (!GetObject().ActiveSelf() || !collisionsOn_) return;
  }
}

bool ProjectileHolder::Hit(dh::SceneObject& other, const glm::vec3& point) {
  // A flight that ends here ends where it touched: pop-ups and blasts start there. One that
  // flies on keeps its place, so the next step's ray goes on from where this one ended.
  dh::Transform& t = GetTransform();
  if (ObstacleHolder* barrel = ExplosiveBarrel(other)) {
    barrel->DoExplosion();
    if (isRocket || isGrenade) t.SetPosition(point);
    if (isRocket) {
      StopAndBlast(&other);
      return false;
    }
    if (isGrenade) {
      Blast(&other);
      return false;
    }
    return true;
  }
  if (other.CompareTag(GameTags::kZombieMain)) {
    t.SetPosition(point);
    if (ZombieController* z = other.Get<ZombieController>()) HitZombie(*z);
    BloodExplosion(point);
    if (isRocket || isGrenade)
      StopAndBlast(&other);
    else if (isLaser)
      StopAndFade();
    else
      Vanish();
    return false;
  }
  if (other.CompareTag(GameTags::kZombie)) return true;
  t.SetPosition(point);
  GroundExplosion(point);
  if (isRocket)
    StopAndBlast(&other);
  else if (isGrenade)
    Blast(&other);
  else if (isLaser)
    StopAndFade();
  else
    Vanish();
  return false;
}

bool ProjectileHolder::CriticalRoll(int chance, float r) {
  return chance > 0 && r <= static_cast<float>(chance) / 100.0f;
}

void ProjectileHolder::HitZombie(ZombieController& z) {
  WeaponController* w = myController;
  GameController* gc = GameController::Instance;
  if (w && w->GetDriveState()) {
    z.EnableRagdoll();
    z.AddKnockbackForce(w->GetObject());
  } else if (w) {
    GiveHealthBar(z);
    int dmg = w->myDamage;
    if (totalCritChance <= 0) {
      isCritical = false;
    } else {
      isCritical = CriticalRoll(totalCritChance, dh::Random::Range(0.0f, 1.0f));
      if (isCritical) dmg = dh::RoundToInt(critMultiplier * static_cast<float>(dmg));
    }
    if (isCritical) {
      ++w->crits;
      ++WaveFightTotals::crits;
    }
    if (gc)
      GetScene().System<dh::DamagePopupSystem>().Spawn(
          isCritical ? gc->CriticalDamageTextPopUp : gc->DamageTextPopUp, GetTransform().Position(),
          w->myDamage);
    z.DealDMG(dmg);
    if (gc && gc->Car) {
      const int before = gc->Car->CarHP;
      gc->Car->LifeSteal(gc->lifeStealPercentage, w->myDamage);
      const int healed = std::max(0, gc->Car->CarHP - before);
      w->lifeStealHealed += healed;
      WaveFightTotals::lifeStealHealed += healed;
    }
    if (z.IsUnbookedKill()) {
      if (gc && gc->canDropEyeOnKill) {
        gc->ballsCount += gc->dropEyeAmount;
        gc->UpdateBallsText();
      }
      BookKill(z, gc, *w);
    }
  }
  if (z.canPlaySFX && !isGrenade) {
    PlaySFX();
    z.canPlaySFX = false;
  }
}

void ProjectileHolder::Explode(const dh::SceneObject* objectHit) {
  WeaponController* w = myController;
  GameController* gc = GameController::Instance;
  const glm::vec3 center = GetTransform().Position();
  physics_->OverlapSphere(center, explosionRadius, blast_, dh::Layers::kEverything, true);
  handled_.clear();
  for (dh::Collider* c : blast_) {
    dh::SceneObject& o = c->GetObject();
    if (&o == objectHit) continue;
    if (o.CompareTag(GameTags::kZombieMain)) {
      if (std::find(handled_.begin(), handled_.end(), &o) != handled_.end()) continue;
      if (handled_.size() < handled_.capacity()) handled_.push_back(&o);
      ZombieController* z = o.Get<ZombieController>();
      if (z && w) {
        if (w->GetDriveState()) {
          z->EnableRagdoll();
          z->AddKnockbackForce(w->GetObject());
        } else {
          GiveHealthBar(*z);
          if (gc)
            GetScene().System<dh::DamagePopupSystem>().Spawn(
                gc->DamageTextPopUp, o.GetTransform().Position(), w->myDamage);
          z->DealDMG(w->myDamage);
          if (z->IsUnbookedKill()) BookKill(*z, gc, *w);
        }
      }
      if (rb) rb->SetVelocity(glm::vec3(0.0f));
    } else if (!o.CompareTag(GameTags::kZombie)) {
      if (rb) rb->SetVelocity(glm::vec3(0.0f));
      if (ObstacleHolder* barrel = ExplosiveBarrel(o)) barrel->DoExplosion();
    }
  }
  StartRoutine(DelayTurnOff());
}

void ProjectileHolder::Blast(const dh::SceneObject* objectHit) {
  if (ParticleToStopOnHit) ParticleToStopOnHit->SetActive(false);
  Explode(objectHit);
}

void ProjectileHolder::Stop() {
  // Velocity alone would not hold it: with a speed left, the next OnPhysicsStep would drive it on.
  // Launch sets the speed again.
  speed = 0.0f;
  if (rb) rb->SetVelocity(glm::vec3(0.0f));
}

void ProjectileHolder::StopAndBlast(const dh::SceneObject* objectHit) {
  if (ParticleToStopOnHit) ParticleToStopOnHit->SetActive(false);
  Stop();
  Explode(objectHit);
}

void ProjectileHolder::StopAndFade() {
  Stop();
  StartRoutine(DelayTurnOff());
}

// Frees the projectile for the pool at once, without the two seconds of DelayTurnOff.
void ProjectileHolder::Vanish() {
  GetObject().SetActive(false);
  if (rb) rb->SetVelocity(glm::vec3(0.0f));
}

void ProjectileHolder::BloodExplosion(const glm::vec3& point) {
  if (!myController) return;
  // A null result means that all the pooled effects are in use; the hit then goes without one.
  if (dh::SceneObject* fx = myController->GetPooledBulletBloodExplosion()) {
    fx->GetTransform().SetPosition(point);
    fx->SetActive(true);
  }
}

void ProjectileHolder::GroundExplosion(const glm::vec3& point) {
  if (!myController) return;
  if (dh::SceneObject* fx = myController->GetPooledGroundExplosion()) {
    fx->GetTransform().SetPosition(point);
    fx->SetActive(true);
  }
}

void ProjectileHolder::PlaySFX() {
  if (isGrenade || !MyAs || !MyAs->Clip()) return;
  MyAs->SetPitch(dh::Random::Range(0.8f, 1.2f));
  MyAs->PlayOneShot(MyAs->Clip());
}
