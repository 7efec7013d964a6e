#pragma once
#include <utility>

#include "platform/core/MathUtil.h"
#include "platform/tween/Tween.h"
#include "platform/tween/TweenManager.h"

namespace dh {

class SceneObject;
class Transform;

// Typed ways to start tweens. Transform tweens use the transform as their target and are
// linked to its object (dropped when it is freed), so TweenManager::Kill(&transform) and
// Kill(&object) both reach them. The generic overloads taking a target and a link are the
// shape of the UI's one-line wrappers (anchored positions, slider values, image fills,
// group alphas, scroll positions):
//   Tweens::To(&image, &image.GetObject(), [&image] { return image.fillAmount; },
//              [&image](float v) { image.fillAmount = v; }, 0.0f, cooldownSec);
class Tweens {
 public:
  // Any value through a getter and a setter (float, int, vec2, vec3, vec4 / colour, quat).
  template <class T, class Getter, class Setter>
  static Tween To(Getter&& getter, Setter&& setter, const T& end, float durationSec) {
    return TweenManager::Get().To<T>(std::forward<Getter>(getter), std::forward<Setter>(setter),
                                     end, durationSec);
  }
  template <class T, class Getter, class Setter>
  static Tween To(const void* target, SceneObject* link, Getter&& getter, Setter&& setter,
                  const T& end, float durationSec) {
    return To<T>(std::forward<Getter>(getter), std::forward<Setter>(setter), end, durationSec)
        .SetTarget(target)
        .SetLink(link);
  }
  // A punch of a vec3 value through a getter and a setter (a UI rectangle's scale, say).
  template <class Getter, class Setter>
  static Tween Punch(const void* target, SceneObject* link, Getter&& getter, Setter&& setter,
                     const glm::vec3& punch, float durationSec, int vibrato = 10,
                     float elasticity = 1.0f) {
    return TweenManager::Get()
        .Punch<glm::vec3>(std::forward<Getter>(getter), std::forward<Setter>(setter), punch,
                          durationSec, vibrato, elasticity)
        .SetTarget(target)
        .SetLink(link);
  }

  // A field the caller owns (a speed, a counter, a scratch timer); the field is the
  // target. Link it (SetLink) to the object that owns the field.
  static Tween Value(float& field, float end, float durationSec);
  static Tween Value(int& field, int end, float durationSec);

  static Tween Move(Transform& t, const glm::vec3& end, float durationSec);  // world
  static Tween LocalMove(Transform& t, const glm::vec3& end, float durationSec);
  static Tween LocalMoveX(Transform& t, float x, float durationSec);
  static Tween LocalMoveY(Transform& t, float y, float durationSec);
  static Tween LocalMoveZ(Transform& t, float z, float durationSec);
  static Tween Scale(Transform& t, const glm::vec3& end, float durationSec);  // local scale
  static Tween Scale(Transform& t, float end, float durationSec);
  // Quaternion slerp along the shortest arc.
  static Tween Rotate(Transform& t, const glm::quat& end, float durationSec);  // world
  static Tween LocalRotate(Transform& t, const glm::quat& end, float durationSec);
  // Euler angles (degrees) interpolated as numbers from the current ones (each in [0, 360)),
  // so a rotation can turn past 360 or the long way round.
  static Tween RotateEuler(Transform& t, const glm::vec3& endDegrees, float durationSec);
  static Tween LocalRotateEuler(Transform& t, const glm::vec3& endDegrees, float durationSec);

  // Punches: the transform swings around where it was and ends exactly there.
  static Tween PunchPosition(Transform& t, const glm::vec3& punch, float durationSec,
                             int vibrato = 10, float elasticity = 1.0f);  // world axes
  static Tween PunchLocalPosition(Transform& t, const glm::vec3& punch, float durationSec,
                                  int vibrato = 10, float elasticity = 1.0f);
  static Tween PunchScale(Transform& t, const glm::vec3& punch, float durationSec, int vibrato = 10,
                          float elasticity = 1.0f);
  // `degrees` is added to the local rotation's Euler angles.
  static Tween PunchRotation(Transform& t, const glm::vec3& degrees, float durationSec,
                             int vibrato = 10, float elasticity = 1.0f);
};

}  // namespace dh
