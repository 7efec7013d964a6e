/*
 * Turns the screen size into a canvas scale and into the root rectangle that layout starts from.
 * RootFrame and DefaultRootFrame share RootFrameFor and differ in the definition and canvas
 * pointer they supply. Nothing is cached, so each call follows the current Screen size. Enabling a
 * canvas enters it in the scene's UIRegistry, and disabling takes it out.
 */
#include "platform/ui/Canvas.h"

#include <cmath>

#include "platform/core/Scene.h"
#include "platform/core/Screen.h"
#include "platform/ui/UIInputDispatcher.h"
#include "platform/ui/UIRegistry.h"

namespace dh {

float Canvas::ScaleFactorFor(const CanvasDef& def, glm::vec2 screen) {
  // Guards the divisions and logarithms below; a scale of 1 also keeps Size() finite.
  if (def.referenceSize.x <= 0.0f || def.referenceSize.y <= 0.0f || screen.x <= 0.0f ||
      screen.y <= 0.0f)
    return 1.0f;
  float rw = screen.x / def.referenceSize.x;
  float rh = screen.y / def.referenceSize.y;
  switch (def.scaleMode) {
    case CanvasScaleMode::MatchWidthOrHeight: {
      // Blending in log space keeps the scale symmetric: doubling one side and halving the
      // other at match 0.5 leaves it at 1.
      float m = Clamp01(def.matchWidthOrHeight);
      // With a 1080x1920 reference, a 2160x1920 screen and match 0.5, the ratios are 2 and 1,
      // giving 2^0.5, about 1.41.
      return std::exp2((1.0f - m) * std::log2(rw) + m * std::log2(rh));
    }
    case CanvasScaleMode::Expand:
      return std::min(rw, rh);
    case CanvasScaleMode::Shrink:
      return std::max(rw, rh);
    case CanvasScaleMode::ConstantPixelSize:
      return 1.0f;
  }
  return 1.0f;
}

float Canvas::ScaleFactor() const {
  return ScaleFactorFor(def_, glm::vec2(float(Screen::width), float(Screen::height)));
}

glm::vec2 Canvas::Size() const {
  return glm::vec2(float(Screen::width), float(Screen::height)) / ScaleFactor();
}

RectFrame Canvas::RootFrameFor(const Canvas* canvas, float scale) {
  RectFrame f;
  f.size = glm::vec2(float(Screen::width), float(Screen::height)) / scale;
  f.rectMin = -0.5f * f.size;
  f.toCanvas = glm::mat3(1.0f);
  // Frame coordinates start at the centre, so this translation moves rectMin to (0, 0) in canvas
  // space.
  f.toCanvas[2] = glm::vec3(0.5f * f.size, 1.0f);
  f.pixelScale = scale;
  f.canvas = canvas;
  return f;
}

RectFrame Canvas::RootFrame() const { return RootFrameFor(this, ScaleFactor()); }

RectFrame Canvas::DefaultRootFrame() {
  return RootFrameFor(
      nullptr, ScaleFactorFor(CanvasDef{}, glm::vec2(float(Screen::width), float(Screen::height))));
}

void Canvas::OnEnable() {
  GetScene().System<UIRegistry>().Add(*this);
  // A scene with a canvas routes UI input.
  GetScene().System<UIInputDispatcher>();
}

void Canvas::OnDisable() {
  if (auto* r = GetScene().FindSystem<UIRegistry>()) r->Remove(*this);
}

}  // namespace dh
