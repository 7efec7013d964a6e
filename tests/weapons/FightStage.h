#pragma once
#include <vector>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/navigation/NavAgent.h"
#include "platform/ui/DamagePopupSystem.h"
#include "run/RunSceneFixture.h"
#include "weapons/ProjectileHolder.h"
#include "weapons/WeaponController.h"
#include "zombies/ZombieController.h"

// The run scene with the car standing (hits count) and its own weapons silent, for placing
// a weapon and zombies that stand still where a test wants them.
struct FightStage : RunSceneFixture {
  explicit FightStage(const Setup& setup = Setup{}) : RunSceneFixture(setup) {
    Frames(2);
    Gc().isDrive = false;
    Car().SetRigidbodyToKinematic(true);
    Car().DisableAllWeapons(false);
    origin = Car().GetTransform().Position();
    // The road's own crates and barrels would be targets too: a test brings its own.
    for (const auto& o : Scene().Objects())
      if (o->CompareTag("Crate") && o->ActiveSelf()) o->SetActive(false);
  }
  ~FightStage() { dh::Time::timeScale = 1.0f; }

  glm::vec3 origin{0.0f};  // the car's place when the stage was set

  // A free ordinary zombie, standing still at `offset` from the car, ready to be hit (one
  // frame later).
  ZombieController& Zombie(glm::vec3 offset) {
    std::vector<ZombieController*> got;
    Zm().GetZombie(1, got);
    ZombieController& z = *got.at(0);
    z.GetTransform().SetPosition(origin + offset);
    z.GetObject().SetActive(true);
    z.DisableRagdoll();
    z.ChangeLayerOfAllObjects(0);
    z.isActivated = true;
    if (z.Agent) z.Agent->SetEnabled(false);
    // Its first start sets its hit points from its level: a test sets its own after that.
    Frames(1);
    return z;
  }

  // A weapon switched on at `offset` from the car, with a cooldown long enough that a test
  // sees one pattern only (unless it says otherwise).
  WeaponController& Weapon(WeaponController& w, glm::vec3 offset, float cooldown = 100.0f) {
    w.GetObject().SetActive(true);
    w.GetTransform().SetPosition(origin + offset);
    w.delayBetweenProjectileShooting = cooldown;
    return w;
  }
  WeaponController& Card(int i) { return *Gc().CarWeapons.at(static_cast<std::size_t>(i)); }
  WeaponController& Main(int i) { return *Gc().AllMainWeapons.at(static_cast<std::size_t>(i)); }

  int Flying(const WeaponController& w) const {
    int n = 0;
    for (const ProjectileHolder* p : w.PooledProjectiles) n += p->GetObject().ActiveSelf() ? 1 : 0;
    return n;
  }
  const dh::DamagePopupSystem::Popup* NewestPopup() {
    const dh::DamagePopupSystem::Popup* newest = nullptr;
    for (const auto& p : Scene().System<dh::DamagePopupSystem>().Popups())
      if (p.active && (!newest || p.serial > newest->serial)) newest = &p;
    return newest;
  }
};
