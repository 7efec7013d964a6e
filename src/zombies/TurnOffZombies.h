#pragma once
#include "platform/core/Component.h"

// A barrier volume: zombies that walk into it drop at once; the car running into it ends
// the run.
class TurnOffZombies : public dh::Component {
 public:
  void OnTriggerEnter(dh::Collider& other) override;
  void OnContact(const dh::Contact& contact) override;
};
