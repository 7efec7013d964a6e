#include "platform/MathUtil.h"

#include <cmath>

namespace dh {

glm::vec3 EulerAngles(const glm::quat& qIn) {
  glm::quat q = glm::normalize(qIn);
  // R = Ry * Rx * Rz; read the angles back from the rotated basis.
  glm::mat3 m = glm::mat3_cast(q);
  // Column j is the image of basis axis j.
  float sx = -m[2][1];  // forward.y = -sin(x)
  sx = std::fmax(-1.0f, std::fmin(1.0f, sx));
  float x = std::asin(sx);
  float y, z;
  if (std::fabs(sx) < 0.9999f) {
    y = std::atan2(m[2][0], m[2][2]);
    z = std::atan2(m[0][1], m[1][1]);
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
