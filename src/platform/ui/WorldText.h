#pragma once
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/ui/TextAlignment.h"

namespace dh {

struct WorldTextDef {
  std::string text{};
  float fontSize = 0.5f;  // world units: the line height
  glm::vec4 color{1.0f};
  TextAlignment alignment = TextAlignment::Center;
  bool bold = false;
  glm::vec3 offset{0.0f};  // from the object's position, in world axes
};

// Text placed at a point of the world and drawn facing the camera, at a size that shrinks
// with distance like the scene around it.
class WorldText : public Component {
 public:
  explicit WorldText(WorldTextDef def = {}) : def_(std::move(def)) {}

  const std::string& GetText() const { return def_.text; }
  // Reuses the text's buffer.
  void SetText(std::string_view text) { def_.text.assign(text.data(), text.size()); }
  float FontSize() const { return def_.fontSize; }
  void SetFontSize(float size) { def_.fontSize = size; }
  const glm::vec4& Color() const { return def_.color; }
  void SetColor(const glm::vec4& c) { def_.color = c; }
  TextAlignment Alignment() const { return def_.alignment; }
  void SetAlignment(TextAlignment a) { def_.alignment = a; }
  bool Bold() const { return def_.bold; }
  void SetBold(bool bold) { def_.bold = bold; }
  glm::vec3 Offset() const { return def_.offset; }
  void SetOffset(glm::vec3 offset) { def_.offset = offset; }
  // Where the text is anchored.
  glm::vec3 WorldPosition() const;

  void OnEnable() override;
  void OnDisable() override;

 private:
  WorldTextDef def_;
};

}  // namespace dh
