#pragma once
#include "platform/core/Component.h"

namespace dh {
class RigidBody2D;
class SceneObject;
class TrailRenderer;
}  // namespace dh

// A pooled puzzle ball: free while its object is off, active otherwise.
class BallHolder : public dh::Component {
 public:
  // The board's bounds in world units: a ball outside them has been lost.
  static constexpr float kMinX = -175.0f, kMaxX = -155.0f, kMinY = -20.0f, kMaxY = 20.0f;

  dh::RigidBody2D* rb = nullptr;
  dh::TrailRenderer* Trail = nullptr;
  dh::SceneObject* Visual01 = nullptr;
  dh::SceneObject* Visual02 = nullptr;
  float myF = 0.0f;

  // At rest and simulated again, trail cleared, visible, forgotten by every gate.
  void ResetMe();
  // Hidden and out of physics at once; free again 0.1 seconds later.
  void DisableRender();
  // Whether the ball still moves; a ball off the board is reset and switched off.
  bool AmIMoving();
  // A push straight down, applied in the next physics step.
  void AddDownForce();
};
