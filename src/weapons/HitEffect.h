#pragma once
#include "platform/core/Component.h"
#include "platform/core/Routine.h"

// A pooled hit effect (blood, dust): switched on where a projectile hits, it plays and then
// switches its own object off, which makes it free in its weapon's pool again.
class HitEffect : public dh::Component {
 public:
  float lifetimeSec = 0.6f;

  void OnEnable() override;

 private:
  dh::Routine ReturnToPool();
};
