#pragma once
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/ui/RectFrame.h"

namespace dh {

enum class CanvasScaleMode {
  // Blends the width and height ratios (in log space) by `matchWidthOrHeight`.
  MatchWidthOrHeight,
  // The smaller ratio: the whole reference area fits on screen (letterboxed).
  Expand,
  // The larger ratio: the reference area covers the screen (cropped).
  Shrink,
  // One canvas unit is one screen pixel.
  ConstantPixelSize,
};

struct CanvasDef {
  glm::vec2 referenceSize{1080.0f, 1920.0f};
  CanvasScaleMode scaleMode = CanvasScaleMode::MatchWidthOrHeight;
  float matchWidthOrHeight = 0.5f;  // 0 follows the width, 1 the height
  // Canvases draw in ascending order (ties in the order they went live); later is on top.
  int sortOrder = 0;
};

// A screen-space UI root. Its rectangle is the whole screen (Screen::width x height), in
// canvas units of ScaleFactor() pixels each; the RectTransforms below it lay out in those
// units. Every Canvas is its own root, also one placed under another canvas' objects.
class Canvas final : public Component {
 public:
  explicit Canvas(CanvasDef def = {}) : def_(def) {}

  // Screen pixels per canvas unit for the current screen size.
  float ScaleFactor() const;
  static float ScaleFactorFor(const CanvasDef& def, glm::vec2 screenPixels);
  // The whole screen in canvas units.
  glm::vec2 Size() const;
  glm::vec2 ScreenToCanvas(glm::vec2 screen) const { return screen / ScaleFactor(); }
  glm::vec2 CanvasToScreen(glm::vec2 units) const { return units * ScaleFactor(); }
  // The frame its direct children lay out in: the full canvas, pivot in the middle.
  RectFrame RootFrame() const;
  // The frame of a default canvas, for a RectTransform that has no canvas above it.
  static RectFrame DefaultRootFrame();

  int SortOrder() const { return def_.sortOrder; }
  void SetSortOrder(int order) { def_.sortOrder = order; }
  CanvasScaleMode ScaleMode() const { return def_.scaleMode; }
  void SetScaleMode(CanvasScaleMode mode) { def_.scaleMode = mode; }
  float MatchWidthOrHeight() const { return def_.matchWidthOrHeight; }
  void SetMatchWidthOrHeight(float match) { def_.matchWidthOrHeight = Clamp01(match); }
  glm::vec2 ReferenceSize() const { return def_.referenceSize; }
  void SetReferenceSize(glm::vec2 size) { def_.referenceSize = size; }

  void OnEnable() override;
  void OnDisable() override;

 private:
  static RectFrame RootFrameFor(const Canvas* canvas, float scale);
  CanvasDef def_;
};

}  // namespace dh
