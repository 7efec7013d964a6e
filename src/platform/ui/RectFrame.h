#pragma once
#include "platform/core/MathUtil.h"
#include "platform/ui/UIRect.h"

namespace dh {

class Canvas;

// Where a UI rectangle sits once laid out: its rectangle in its own units, relative to its
// pivot, and the 2D affine map from those units to canvas units (parents' positions, scales
// and turns included). Canvas units times `pixelScale` are screen pixels, origin bottom-left.
struct RectFrame {
  glm::mat3 toCanvas{1.0f};
  glm::vec2 rectMin{0.0f};
  glm::vec2 size{0.0f};
  float pixelScale = 1.0f;
  const Canvas* canvas = nullptr;

  glm::vec2 ToCanvas(glm::vec2 local) const { return glm::vec2(toCanvas * glm::vec3(local, 1.0f)); }
  glm::vec2 ToScreen(glm::vec2 local) const { return ToCanvas(local) * pixelScale; }
  glm::vec2 FromScreen(glm::vec2 screen) const {
    return glm::vec2(glm::inverse(toCanvas) * glm::vec3(screen / pixelScale, 1.0f));
  }
  // Bottom-left, bottom-right, top-right, top-left, in screen pixels.
  void ScreenCorners(glm::vec2 out[4]) const {
    out[0] = ToScreen(rectMin);
    out[1] = ToScreen({rectMin.x + size.x, rectMin.y});
    out[2] = ToScreen(rectMin + size);
    out[3] = ToScreen({rectMin.x, rectMin.y + size.y});
  }
  UIRect ScreenBounds() const {
    glm::vec2 c[4];
    ScreenCorners(c);
    glm::vec2 lo = glm::min(glm::min(c[0], c[1]), glm::min(c[2], c[3]));
    glm::vec2 hi = glm::max(glm::max(c[0], c[1]), glm::max(c[2], c[3]));
    return UIRect::FromMinMax(lo, hi);
  }
  UIRect CanvasBounds() const {
    UIRect s = ScreenBounds();
    return {s.min / pixelScale, s.size / pixelScale};
  }
};

}  // namespace dh
