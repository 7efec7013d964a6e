#pragma once
#include "platform/core/MathUtil.h"

namespace dh {

// How a tweened type is stored in a pooled tween: every value is packed into a vec4 so one
// slot layout serves them all.
enum class TweenValueKind : unsigned char { Float, Int, Vec2, Vec3, Vec4, Quat };

template <class T>
struct TweenValue;

template <>
struct TweenValue<float> {
  static constexpr TweenValueKind kKind = TweenValueKind::Float;
  static glm::vec4 Pack(float v) { return {v, 0, 0, 0}; }
  static float Unpack(const glm::vec4& v) { return v.x; }
};

// Interpolated in float and rounded half to even (exact for magnitudes below 2^24).
template <>
struct TweenValue<int> {
  static constexpr TweenValueKind kKind = TweenValueKind::Int;
  static glm::vec4 Pack(int v) { return {float(v), 0, 0, 0}; }
  static int Unpack(const glm::vec4& v) { return RoundToInt(v.x); }
};

template <>
struct TweenValue<glm::vec2> {
  static constexpr TweenValueKind kKind = TweenValueKind::Vec2;
  static glm::vec4 Pack(const glm::vec2& v) { return {v.x, v.y, 0, 0}; }
  static glm::vec2 Unpack(const glm::vec4& v) { return {v.x, v.y}; }
};

template <>
struct TweenValue<glm::vec3> {
  static constexpr TweenValueKind kKind = TweenValueKind::Vec3;
  static glm::vec4 Pack(const glm::vec3& v) { return {v.x, v.y, v.z, 0}; }
  static glm::vec3 Unpack(const glm::vec4& v) { return {v.x, v.y, v.z}; }
};

// Also colours (r, g, b, a).
template <>
struct TweenValue<glm::vec4> {
  static constexpr TweenValueKind kKind = TweenValueKind::Vec4;
  static glm::vec4 Pack(const glm::vec4& v) { return v; }
  static glm::vec4 Unpack(const glm::vec4& v) { return v; }
};

// Interpolated by slerp along the shortest arc.
template <>
struct TweenValue<glm::quat> {
  static constexpr TweenValueKind kKind = TweenValueKind::Quat;
  static glm::vec4 Pack(const glm::quat& q) { return {q.x, q.y, q.z, q.w}; }
  static glm::quat Unpack(const glm::vec4& v) { return glm::quat(v.w, v.x, v.y, v.z); }
};

}  // namespace dh
