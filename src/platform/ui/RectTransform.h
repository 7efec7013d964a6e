#pragma once
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"
#include "platform/ui/RectFrame.h"
#include "platform/ui/UIRect.h"

namespace dh {

struct RectTransformDef {
  glm::vec2 anchoredPosition{0.0f};
  glm::vec2 sizeDelta{100.0f, 100.0f};
  glm::vec2 pivot{0.5f};
  glm::vec2 anchorMin{0.5f};
  glm::vec2 anchorMax{0.5f};
};

// The rectangle of a UI object, laid out in its parent's rectangle (or the canvas'):
//  anchors  = parent rect min + anchorMin/Max x parent size (two points of the parent rect);
//  size     = anchor span + sizeDelta;
//  pivot at = the anchors' point at `pivot`, moved by anchoredPosition.
// The object's Transform contributes its local scale (x, y) and its turn about Z, applied
// about the pivot and passed on to the children; its position is not used: place UI objects
// with anchoredPosition or SetScreenPosition. Units are the canvas' units.
class RectTransform final : public Component {
 public:
  explicit RectTransform(RectTransformDef def = {}) : def_(def) {}

  glm::vec2 AnchoredPosition() const { return def_.anchoredPosition; }
  void SetAnchoredPosition(glm::vec2 p) { def_.anchoredPosition = p; }
  glm::vec2 SizeDelta() const { return def_.sizeDelta; }
  void SetSizeDelta(glm::vec2 s) { def_.sizeDelta = s; }
  glm::vec2 Pivot() const { return def_.pivot; }
  void SetPivot(glm::vec2 p) { def_.pivot = p; }
  glm::vec2 AnchorMin() const { return def_.anchorMin; }
  glm::vec2 AnchorMax() const { return def_.anchorMax; }
  void SetAnchors(glm::vec2 min, glm::vec2 max) {
    def_.anchorMin = min;
    def_.anchorMax = max;
  }

  // The laid-out frame, computed from the canvas down (every call; nothing is cached).
  RectFrame Frame() const;
  // This rect's frame inside an already computed parent frame (walkers use it top-down).
  RectFrame FrameIn(const RectFrame& parent) const;
  // The frame an object's rectangle lays out in: its nearest RectTransform or Canvas above.
  static RectFrame ParentFrameOf(const SceneObject& object);

  // Own size in own units (before scale).
  glm::vec2 Size() const { return Frame().size; }
  // Own rectangle relative to the pivot, in own units.
  UIRect LocalRect() const;
  // Bounds in canvas units and in screen pixels (turns and scales included).
  UIRect CanvasRect() const { return Frame().CanvasBounds(); }
  UIRect ScreenRect() const { return Frame().ScreenBounds(); }
  // The pivot relative to the parent's pivot, in the parent's units.
  glm::vec2 LocalPosition() const;
  // The pivot in screen pixels; setting it moves anchoredPosition so the pivot lands there.
  glm::vec2 ScreenPosition() const;
  void SetScreenPosition(glm::vec2 pixels);
  // A screen point in this rect's own units, relative to its pivot.
  glm::vec2 ScreenToLocalPoint(glm::vec2 screen) const { return Frame().FromScreen(screen); }
  bool ContainsScreenPoint(glm::vec2 screen) const;

 private:
  glm::vec2 PivotInParent(const RectFrame& parent) const;
  RectTransformDef def_;
};

}  // namespace dh
