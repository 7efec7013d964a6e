/*
 * Starts the fast fall on zombies that enter the trigger; when the car touches the volume, stops
 * it and ends the drive before asking for the lose screen.
 */
#include "zombies/TurnOffZombies.h"

#include "game/GameLayers.h"
#include "game/GameTags.h"
#include "platform/core/SceneObject.h"
#include "platform/physics/Collider.h"
#include "platform/physics/Contact.h"
#include "run/GameController.h"
#include "vehicle/CarMovement.h"
#include "zombies/ZombieController.h"

void TurnOffZombies::OnTriggerEnter(dh::Collider& other) {
  dh::SceneObject& o = other.GetObject();
  if (!o.CompareTag(GameTags::kZombieMain)) return;
  // Owned by the barrier, so the zombie switching itself off does not cut it short.
  if (ZombieController* zombie = o.Get<ZombieController>()) StartRoutine(zombie->FallDownFAST());
}

void TurnOffZombies::OnContact(const dh::Contact& contact) {
  if (!contact.collider) return;
  dh::SceneObject& o = contact.collider->GetObject();
  if (o.Layer() != GameLayers::kCar) return;
  // The touched collider may sit on a child object, so the car is looked up through the parents.
  CarMovement* car = o.GetInParent<CarMovement>();
  if (!car) return;
  car->speed = 0.0f;
  // ZombieController::MoveAgent reads this flag: once it is off, zombies close in to attack.
  if (GameController::Instance) GameController::Instance->isDrive = false;
  if (car->FireObject) car->FireObject->SetActive(true);
  if (GameController::Instance) GameController::Instance->ShowYouLose();
}
