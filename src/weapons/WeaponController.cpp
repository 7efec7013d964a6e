#include "weapons/WeaponController.h"

#include <algorithm>

#include "platform/physics/Collider.h"
#include "platform/physics/RigidBody.h"
#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "progress/SaveDataManager.h"
#include "run/GameController.h"
#include "zombies/ZombieController.h"

void WeaponController::OnCreate() {
  defaultRotation = GetTransform().Rotation();
  LoadUprades();
  // The car brings the main weapon up in its first frame, a card weapon when it is bought.
  GetObject().SetActive(false);
}

void WeaponController::LoadUprades() { myDamage += SaveDataManager::UpgradeAttack; }

void WeaponController::UpgradeWeapon() {
  delayBetweenProjectileShooting -= 0.1f;
  myDamage += std::max(1, static_cast<int>(static_cast<float>(myDamage) * 10.0f / 100.0f));
  if (delayBetweenProjectileShooting < 0.1f) delayBetweenProjectileShooting = 0.05f;
  if (IsGrenadeLauncher && !IsFlareGun) numberOfGrenades = std::clamp(numberOfGrenades + 1, 1, 5);
}

bool WeaponController::GetDriveState() const {
  return GameController::Instance && GameController::Instance->isDrive;
}

bool WeaponController::InRange(const dh::SceneObject* object) const {
  return std::find(zombiesInRange.begin(), zombiesInRange.end(), object) != zombiesInRange.end();
}

void WeaponController::OnTriggerEnter(dh::Collider& other) {
  dh::SceneObject& o = other.GetObject();
  if (o.CompareTag("ZombieMain")) {
    if (InRange(&o)) return;
    zombiesInRange.push_back(&o);
    if (GetDriveState())
      if (ZombieController* z = o.Get<ZombieController>()) z->ActivatePlayerFollow();
  } else if (o.CompareTag("Crate")) {
    // A crate knocked loose is no target.
    dh::RigidBody* body = other.AttachedRigidBody();
    if (body && body->IsKinematic() && !InRange(&o)) zombiesInRange.push_back(&o);
  }
}

void WeaponController::OnTriggerExit(dh::Collider& other) {
  dh::SceneObject& o = other.GetObject();
  if (!o.CompareTag("ZombieMain")) return;
  auto it = std::find(zombiesInRange.begin(), zombiesInRange.end(), &o);
  if (it != zombiesInRange.end()) zombiesInRange.erase(it);
}

void WeaponController::OnFrame() {
  if (zombiesInRange.empty())
    RotateToDefault();
  else
    RotateTowards(*zombiesInRange.front());
  RemoveDisabledZombies();
}

void WeaponController::RotateTowards(const dh::SceneObject& target) {
  dh::Transform& t = GetTransform();
  glm::vec3 d = target.GetTransform().Position() - t.Position();
  d.y = 0.0f;
  if (glm::dot(d, d) < 1e-10f) return;
  glm::quat aim = dh::LookRotation(d) * dh::Euler(0.0f, rotationAngleYOffset, 0.0f);
  t.SetRotation(glm::slerp(t.Rotation(), aim, dh::Clamp01(dh::Time::deltaTime * rotationSpeed)));
}

void WeaponController::RotateToDefault() {
  dh::Transform& t = GetTransform();
  t.SetRotation(
      glm::slerp(t.Rotation(), defaultRotation, dh::Clamp01(dh::Time::deltaTime * rotationSpeed)));
}

void WeaponController::RemoveDisabledZombies() {
  // One removal per index and frame: the entry that moves into a removed one's place is
  // looked at in the next frame.
  for (std::size_t i = 0; i < zombiesInRange.size(); ++i) {
    dh::SceneObject* o = zombiesInRange[i];
    int layer = o->Layer();
    if (layer == 7 || layer == 9 || layer == 10 || !o->ActiveInHierarchy())
      zombiesInRange.erase(zombiesInRange.begin() + static_cast<std::ptrdiff_t>(i));
  }
}
