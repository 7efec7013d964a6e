#pragma once
#include <string>
#include <string_view>

#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/ui/TextAlignment.h"

namespace dh {

struct TextDef {
  std::string text{};
  float fontSize = 36.0f;  // canvas units: the line height
  glm::vec4 color{1.0f};
  TextAlignment alignment = TextAlignment::Center;
  bool bold = false;
  // Labels let touches through to what lies below unless they ask otherwise.
  bool raycastTarget = false;
};

// A line (or lines, split at '\n') of UI text, laid out in its object's RectTransform.
class Text final : public Component {
 public:
  explicit Text(TextDef def = {}) : def_(std::move(def)) {}

  const std::string& GetText() const { return def_.text; }
  // Reuses the text's buffer: once it has held a string this long, setting one allocates nothing.
  void SetText(std::string_view text) { def_.text.assign(text.data(), text.size()); }
  // The value in decimal, in the same buffer.
  void SetNumber(long long value);

  float FontSize() const { return def_.fontSize; }
  void SetFontSize(float size) { def_.fontSize = size; }
  const glm::vec4& Color() const { return def_.color; }
  void SetColor(const glm::vec4& c) { def_.color = c; }
  TextAlignment Alignment() const { return def_.alignment; }
  void SetAlignment(TextAlignment a) { def_.alignment = a; }
  bool Bold() const { return def_.bold; }
  void SetBold(bool bold) { def_.bold = bold; }
  bool RaycastTarget() const { return def_.raycastTarget; }
  void SetRaycastTarget(bool on) { def_.raycastTarget = on; }

 private:
  TextDef def_;
};

}  // namespace dh
