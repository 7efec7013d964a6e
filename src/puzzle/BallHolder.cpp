/*
 * Takes a pooled ball out of play and makes it ready for reuse. DisableRender hides it at once and
 * finishes through a short tween, while AmIMoving frees a ball that has left the board directly.
 */
#include "puzzle/BallHolder.h"

#include "puzzle/GameManager.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"
#include "platform/physics/RigidBody2D.h"
#include "platform/render/TrailRenderer.h"
#include "platform/tween/Tweens.h"

void BallHolder::ResetMe() {
  if (rb) {
    rb->SetType(dh::BodyType2D::Kinematic);
    rb->SetVelocity(glm::vec2(0.0f));
    rb->SetType(dh::BodyType2D::Dynamic);
    rb->SetSimulated(true);
  }
  if (Trail) Trail->Clear();
  if (Visual01) Visual01->SetActive(true);
  if (Visual02) Visual02->SetActive(true);
  if (GameManager::Instance) GameManager::Instance->RemoveItemFromMultiplier(&GetObject());
}

void BallHolder::DisableRender() {
  if (rb) {
    rb->SetType(dh::BodyType2D::Kinematic);
    rb->SetSimulated(false);
  }
  if (Visual01) Visual01->SetActive(false);
  if (Visual02) Visual02->SetActive(false);
  // The scratch value only times the short wait before the ball is free again.
  dh::Tweens::Value(myF, 0.0f, 0.1f)
      .SetLink(&GetObject())
      .SetEase(dh::Ease::Linear)
      .OnComplete([this] {
        ResetMe();
        // Switching the object off is what frees the ball, since GetPooledBall looks for inactive
        // objects; until then it cannot be handed out.
        GetObject().SetActive(false);
      });
}

// This query has a side effect: a ball at x = -150, past the limit of -155, is switched off here
// and then reported as not moving.
bool BallHolder::AmIMoving() {
  const glm::vec3 p = GetTransform().Position();
  if (p.x < kMinX || p.x > kMaxX || p.y < kMinY || p.y > kMaxY) {
    ResetMe();
    GetObject().SetActive(false);
  }
  if (!GetObject().ActiveInHierarchy() || !rb || !rb->IsAwake()) return false;
  return rb->Speed() > 0.1f;
}

void BallHolder::AddDownForce() {
  if (rb) rb->AddForce(glm::vec2(0.0f, -500.0f), dh::ForceMode2D::Force);
}
