#pragma once
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"

namespace dh {

enum class LightType { Directional, Point };

struct LightDef {
  LightType type = LightType::Directional;
  glm::vec4 color{1.0f};
  float intensity = 1.0f;
  float range = 10.0f;  // Point: the distance where it fades to nothing
};

// A light for the renderer: a directional light shines along its object's forward; a point
// light from its object's position.
class Light : public Component {
 public:
  explicit Light(LightDef def = {}) : def_(def) {}

  LightType Type() const { return def_.type; }
  void SetType(LightType type) { def_.type = type; }
  const glm::vec4& Color() const { return def_.color; }
  void SetColor(const glm::vec4& c) { def_.color = c; }
  float Intensity() const { return def_.intensity; }
  void SetIntensity(float intensity) { def_.intensity = intensity < 0.0f ? 0.0f : intensity; }
  float Range() const { return def_.range; }
  void SetRange(float range) { def_.range = range; }
  glm::vec3 Direction() const;
  glm::vec3 Position() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  LightDef def_;
};

}  // namespace dh
