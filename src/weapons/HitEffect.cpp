/*
 * Each activation starts a timer that deactivates the object after lifetimeSec.
 */
#include "weapons/HitEffect.h"

#include "platform/core/SceneObject.h"

void HitEffect::OnEnable() { StartRoutine(ReturnToPool()); }

dh::Routine HitEffect::ReturnToPool() {
  co_await dh::Wait{lifetimeSec};
  GetObject().SetActive(false);
}
