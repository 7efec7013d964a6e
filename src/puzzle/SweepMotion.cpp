/*
 * Places an object at a random end of its sweep and builds the single moves; callers chain these
 * into a loop.
 */
#include "puzzle/SweepMotion.h"

#include "platform/core/Random.h"
#include "platform/core/Transform.h"
#include "platform/tween/Ease.h"
#include "platform/tween/Tweens.h"

int SweepMotion::PlaceAtRandomEnd(dh::Transform& t, float minusX, float plusX) {
  // Height is kept, while z is set to 0.
  const glm::vec3 p = t.LocalPosition();
  if (dh::Random::Value() < 0.5f) {
    t.SetLocalPosition({minusX, p.y, 0.0f});
    return 1;
  }
  t.SetLocalPosition({plusX, p.y, 0.0f});
  return -1;
}

dh::Tween SweepMotion::MoveTo(dh::Transform& t, float x, float durationSec) {
  return dh::Tweens::LocalMoveX(t, x, durationSec).SetEase(dh::Ease::Linear);
}
