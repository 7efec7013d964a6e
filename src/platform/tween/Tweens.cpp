/*
 * Starts the common tweens on plain fields and on a transform's position, rotation and scale. Each
 * function wraps the value in a getter and a setter that capture a raw pointer, and returns the
 * manager's handle for further setup. Nothing is read here: the getter runs on the tween's first
 * update after its delay, the setter on every update. The captured pointers own nothing, so a
 * tween has to end before its field or transform goes away.
 */
#include "platform/tween/Tweens.h"

#include "platform/core/SceneObject.h"
#include "platform/core/Transform.h"

namespace dh {

namespace {

// Kill(&t) matches the target, while Kill(&object) and OnObjectFreed go by the link, which is what
// drops the tween when the object is freed.
Tween OnTransform(Tween tween, Transform& t) { return tween.SetTarget(&t).SetLink(&t.Object()); }

}  // namespace

// No link is set, since a bare field has no object to take it from; the caller adds one or kills
// the tween by the field's address.
Tween Tweens::Value(float& field, float end, float durationSec) {
  float* f = &field;
  return To<float>([f] { return *f; }, [f](float v) { *f = v; }, end, durationSec).SetTarget(f);
}

// Progress is kept in float and rounded only for the write: from 0 to 10, a quarter of the way is
// 2.5 and writes 2 (half to even).
Tween Tweens::Value(int& field, int end, float durationSec) {
  int* f = &field;
  return To<int>([f] { return *f; }, [f](int v) { *f = v; }, end, durationSec).SetTarget(f);
}

Tween Tweens::Move(Transform& t, const glm::vec3& end, float durationSec) {
  Transform* p = &t;
  return OnTransform(
      To<glm::vec3>([p] { return p->Position(); }, [p](const glm::vec3& v) { p->SetPosition(v); },
                    end, durationSec),
      t);
}

Tween Tweens::LocalMove(Transform& t, const glm::vec3& end, float durationSec) {
  Transform* p = &t;
  return OnTransform(
      To<glm::vec3>([p] { return p->LocalPosition(); },
                    [p](const glm::vec3& v) { p->SetLocalPosition(v); }, end, durationSec),
      t);
}

namespace {

// One axis of the local position; the other two stay live, so tweens of different axes of
// the same transform do not fight.
template <int Axis>
Tween LocalMoveAxis(Transform& t, float end, float durationSec) {
  Transform* p = &t;
  return OnTransform(Tweens::To<float>([p] { return p->LocalPosition()[Axis]; },
                                       [p](float v) {
                                         // Read afresh on each write: from (3, 5, 0), an x tween
                                         // writing 4 and then a y tween writing 6 give (4, 6, 0),
                                         // where a position captured at the start would undo the
                                         // other axis.
                                         glm::vec3 pos = p->LocalPosition();
                                         pos[Axis] = v;
                                         p->SetLocalPosition(pos);
                                       },
                                       end, durationSec),
                     t);
}

}  // namespace

Tween Tweens::LocalMoveX(Transform& t, float x, float durationSec) {
  return LocalMoveAxis<0>(t, x, durationSec);
}
Tween Tweens::LocalMoveY(Transform& t, float y, float durationSec) {
  return LocalMoveAxis<1>(t, y, durationSec);
}
Tween Tweens::LocalMoveZ(Transform& t, float z, float durationSec) {
  return LocalMoveAxis<2>(t, z, durationSec);
}

Tween Tweens::Scale(Transform& t, const glm::vec3& end, float durationSec) {
  Transform* p = &t;
  return OnTransform(
      To<glm::vec3>([p] { return p->LocalScale(); },
                    [p](const glm::vec3& v) { p->SetLocalScale(v); }, end, durationSec),
      t);
}

Tween Tweens::Scale(Transform& t, float end, float durationSec) {
  return Scale(t, glm::vec3(end), durationSec);
}

// From no rotation to 270 degrees about an axis, this turns 90 degrees the other way; use
// RotateEuler where the direction matters.
Tween Tweens::Rotate(Transform& t, const glm::quat& end, float durationSec) {
  Transform* p = &t;
  return OnTransform(
      To<glm::quat>([p] { return p->Rotation(); }, [p](const glm::quat& q) { p->SetRotation(q); },
                    end, durationSec),
      t);
}

Tween Tweens::LocalRotate(Transform& t, const glm::quat& end, float durationSec) {
  Transform* p = &t;
  return OnTransform(
      To<glm::quat>([p] { return p->LocalRotation(); },
                    [p](const glm::quat& q) { p->SetLocalRotation(q); }, end, durationSec),
      t);
}

// The angles are plain numbers to the tween: from 350, an end of 10 turns back through 340
// degrees, while 370 turns 20 forward.
Tween Tweens::RotateEuler(Transform& t, const glm::vec3& endDegrees, float durationSec) {
  Transform* p = &t;
  return OnTransform(
      To<glm::vec3>([p] { return p->EulerAnglesWorld(); },
                    [p](const glm::vec3& e) { p->SetEulerAngles(e); }, endDegrees, durationSec),
      t);
}

Tween Tweens::LocalRotateEuler(Transform& t, const glm::vec3& endDegrees, float durationSec) {
  Transform* p = &t;
  return OnTransform(To<glm::vec3>([p] { return p->LocalEulerAngles(); },
                                   [p](const glm::vec3& e) { p->SetLocalEulerAngles(e); },
                                   endDegrees, durationSec),
                     t);
}

Tween Tweens::PunchPosition(Transform& t, const glm::vec3& punch, float durationSec, int vibrato,
                            float elasticity) {
  Transform* p = &t;
  return Punch(
      &t, &t.Object(), [p] { return p->Position(); },
      [p](const glm::vec3& v) { p->SetPosition(v); }, punch, durationSec, vibrato, elasticity);
}

Tween Tweens::PunchLocalPosition(Transform& t, const glm::vec3& punch, float durationSec,
                                 int vibrato, float elasticity) {
  Transform* p = &t;
  return Punch(
      &t, &t.Object(), [p] { return p->LocalPosition(); },
      [p](const glm::vec3& v) { p->SetLocalPosition(v); }, punch, durationSec, vibrato, elasticity);
}

// The swing count is vibrato times duration, cut to an integer and at least 2: 10 over 0.5 s gives
// 5, over 0.125 s gives 2.
Tween Tweens::PunchScale(Transform& t, const glm::vec3& punch, float durationSec, int vibrato,
                         float elasticity) {
  Transform* p = &t;
  return Punch(
      &t, &t.Object(), [p] { return p->LocalScale(); },
      [p](const glm::vec3& v) { p->SetLocalScale(v); }, punch, durationSec, vibrato, elasticity);
}

Tween Tweens::PunchRotation(Transform& t, const glm::vec3& degrees, float durationSec, int vibrato,
                            float elasticity) {
  Transform* p = &t;
  // Calls the manager directly because Tweens::Punch is fixed to vec3 values.
  return OnTransform(
      TweenManager::Get().Punch<glm::quat>([p] { return p->LocalRotation(); },
                                           [p](const glm::quat& q) { p->SetLocalRotation(q); },
                                           degrees, durationSec, vibrato, elasticity),
      t);
}

}  // namespace dh
