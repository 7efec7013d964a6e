#pragma once
#include "platform/core/Component.h"
#include "platform/core/MathUtil.h"

namespace dh {

class RectTransform;

struct ScrollViewDef {
  // The scrolled rectangle, a descendant of the scroll view's object. The scroll view's own
  // RectTransform is the viewport: what lies under it is clipped to it.
  RectTransform* content = nullptr;
  bool vertical = true;
  bool horizontal = false;
  // Share of the flick speed kept after one second of coasting (0 stops at release).
  float decelerationRate = 0.135f;
};

// A viewport over a larger content rectangle. The normalised position is 0 at the bottom
// (left) of the scroll range and 1 at the top (right); a content no larger than the viewport
// has no range and reads 0. Dragging a press that started inside moves the content (the UI
// dispatcher hands drags here) and a flick coasts to rest, on real time.
class ScrollView final : public Component {
 public:
  explicit ScrollView(ScrollViewDef def = {}) : def_(def) {}

  RectTransform* Content() const { return def_.content; }
  void SetContent(RectTransform* content) { def_.content = content; }
  bool Vertical() const { return def_.vertical; }
  bool Horizontal() const { return def_.horizontal; }

  glm::vec2 NormalizedPosition() const;
  void SetNormalizedPosition(glm::vec2 p);
  float VerticalNormalizedPosition() const { return NormalizedPosition().y; }
  void SetVerticalNormalizedPosition(float y);
  float HorizontalNormalizedPosition() const { return NormalizedPosition().x; }
  void SetHorizontalNormalizedPosition(float x);
  // Stops any coasting.
  void StopMovement() { velocity_ = glm::vec2(0.0f); }
  bool IsDragging() const { return dragging_; }

  // --- dispatcher side ---
  void BeginDrag();
  // Moves the content by a pointer movement in screen pixels, kept within the range.
  void DragBy(glm::vec2 screenDelta);
  void EndDrag();
  // Moves the content by screen pixels at once, kept within the range (the mouse wheel);
  // any coasting stops.
  void ScrollBy(glm::vec2 screenDelta);

  void OnFrame() override;
  void OnDisable() override;

 private:
  // Moves the content by canvas units on the enabled axes; false on an axis that hit an end.
  glm::bvec2 MoveContent(glm::vec2 canvasDelta);
  ScrollViewDef def_;
  glm::vec2 velocity_{0.0f};  // canvas units per second
  double lastDragTime_ = 0.0;
  bool dragging_ = false;
};

}  // namespace dh
