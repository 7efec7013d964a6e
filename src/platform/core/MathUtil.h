#pragma once
#define GLM_FORCE_SILENT_WARNINGS
#include <glm/glm.hpp>
#include <glm/gtc/quaternion.hpp>
#include <glm/gtx/quaternion.hpp>

// World axes: forward along +X, Z across (+Z to the left), Y up. Positive yaw turns +Z
// toward +X, positive pitch turns the nose down; Euler angles (degrees) apply Z, then X,
// then Y, the left-handed order scenes give their numbers in.
namespace dh {

inline constexpr glm::vec3 kForward{0, 0, 1};
inline constexpr glm::vec3 kUp{0, 1, 0};
inline constexpr glm::vec3 kRight{1, 0, 0};

inline glm::quat Euler(glm::vec3 degrees) {
  glm::vec3 r = glm::radians(degrees);
  return glm::angleAxis(r.y, kUp) * glm::angleAxis(r.x, kRight) * glm::angleAxis(r.z, kForward);
}
inline glm::quat Euler(float x, float y, float z) { return Euler(glm::vec3(x, y, z)); }

// Euler angles in degrees (each in [0, 360)) that Euler() turns back into `q`.
glm::vec3 EulerAngles(const glm::quat& q);

// Rotation whose forward (+Z) points along `forward` with `up` kept as near as possible.
glm::quat LookRotation(glm::vec3 forward, glm::vec3 up = kUp);

inline float MoveTowards(float current, float target, float maxDelta) {
  float d = target - current;
  if (d > maxDelta) return current + maxDelta;
  if (d < -maxDelta) return current - maxDelta;
  return target;
}

inline float Clamp01(float v) { return v < 0 ? 0 : (v > 1 ? 1 : v); }
inline float Lerp(float a, float b, float t) { return a + (b - a) * Clamp01(t); }
inline float LerpUnclamped(float a, float b, float t) { return a + (b - a) * t; }
inline float InverseLerp(float a, float b, float v) {
  return a == b ? 0.0f : Clamp01((v - a) / (b - a));
}

// Banker's rounding, as the game's "rounded" conversions ask.
int RoundToInt(float v);

}  // namespace dh
