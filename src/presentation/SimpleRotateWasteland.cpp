/*
 * Turns the object each frame about the axes switched on, one after another, so with several on,
 * each turn builds on the one before.
 */
#include "presentation/SimpleRotateWasteland.h"

#include "platform/core/Time.h"
#include "platform/core/Transform.h"

void SimpleRotateWasteland::OnFrame() {
  dh::Transform& t = GetTransform();
  const float dt = dh::Time::deltaTime;
  if (srotX) t.Rotate(glm::vec3(-1.0f, 0.0f, 0.0f) * dt * srotXSpeed);
  if (srotY) t.Rotate(glm::vec3(0.0f, 1.0f, 0.0f) * dt * srotYSpeed);
  if (srotZ) t.Rotate(glm::vec3(0.0f, 0.0f, -1.0f) * dt * srotZSpeed);
}
