#include "platform/core/MathUtil.h"

#include <cmath>

namespace dh {

glm::vec3 EulerAngles(const glm::quat& qIn) {
  glm::quat q = glm::normalize(qIn);
  // R = Ry * Rx * Rz; read the angles back from the rotated basis (column j is the image of
  // basis axis j). forward = (cos x sin y, -sin x, cos x cos y).
  glm::mat3 m = glm::mat3_cast(q);
  float cx = std::hypot(m[2][0], m[2][2]);
  float x = std::atan2(-m[2][1], cx);  // atan2, not asin: asin loses the angle near the poles
  float y, z;
  if (cx > 1e-5f) {
    y = std::atan2(m[2][0], m[2][2]);
    // Roll from Ry(y)^-1 * R = Rx * Rz, whose first row is (cos z, -sin z, 0): well
    // conditioned even close to a pole, where reading it from the up axis is not.
    float cy = std::cos(y), sy = std::sin(y);
    z = std::atan2(sy * m[1][2] - cy * m[1][0], cy * m[0][0] - sy * m[0][2]);
  } else {
    // Gimbal lock: fold the roll into the yaw.
    z = 0.0f;
    y = std::atan2(-m[0][2], m[0][0]);
  }
  auto wrap = [](float deg) {
    deg = std::fmod(deg, 360.0f);
    if (deg < 0) deg += 360.0f;
    if (deg >= 359.9995f) deg = 0.0f;
    return deg;
  };
  return {wrap(glm::degrees(x)), wrap(glm::degrees(y)), wrap(glm::degrees(z))};
}

glm::quat LookRotation(glm::vec3 forward, glm::vec3 up) {
  if (glm::dot(forward, forward) < 1e-12f) return glm::quat(1, 0, 0, 0);
  forward = glm::normalize(forward);
  glm::vec3 right = glm::cross(up, forward);
  if (glm::dot(right, right) < 1e-12f) {
    // Looking straight along `up`: pick any right axis.
    right = glm::cross(std::fabs(forward.x) < 0.9f ? kRight : kForward, forward);
  }
  right = glm::normalize(right);
  glm::vec3 realUp = glm::cross(forward, right);
  glm::mat3 m(right, realUp, forward);
  return glm::normalize(glm::quat_cast(m));
}

int RoundToInt(float v) { return static_cast<int>(std::nearbyint(v)); }

}  // namespace dh
