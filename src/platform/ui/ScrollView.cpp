/*
 * Scrolls by moving the content's RectTransform under a still viewport; the position is measured
 * from the two rectangles each time, not stored. Drags, wheel steps and coasting go through
 * MoveContent, which clamps to the range, while SetNormalizedPosition places the content without
 * clamping. DragBy needs a BeginDrag first and gathers the velocity that OnFrame spends after
 * EndDrag.
 */
#include "platform/ui/ScrollView.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/core/Time.h"
#include "platform/ui/RectTransform.h"

namespace dh {

namespace {

struct Ranges {
  UIRect view, content;
  glm::vec2 hidden;  // content size beyond the viewport, per axis
};

Ranges Measure(const RectTransform& view, const RectTransform& content) {
  Ranges r{view.CanvasRect(), content.CanvasRect(), {}};
  r.hidden = r.content.size - r.view.size;
  return r;
}

}  // namespace

glm::vec2 ScrollView::NormalizedPosition() const {
  const RectTransform* view = Get<RectTransform>();
  if (!view || !def_.content) return glm::vec2(0.0f);
  Ranges r = Measure(*view, *def_.content);
  // A view 100 high over content 300 high hides 200: level bottoms read 0, and content whose
  // bottom lies 200 below the view's reads 1.
  glm::vec2 n(0.0f);
  for (int a = 0; a < 2; ++a)
    if (r.hidden[a] > 1e-4f) n[a] = (r.view.min[a] - r.content.min[a]) / r.hidden[a];
  return n;
}

void ScrollView::SetNormalizedPosition(glm::vec2 p) {
  const RectTransform* view = Get<RectTransform>();
  if (!view || !def_.content) return;
  Ranges r = Measure(*view, *def_.content);
  glm::vec2 delta(0.0f);
  for (int a = 0; a < 2; ++a)
    if (r.hidden[a] > 1e-4f) delta[a] = (r.view.min[a] - p[a] * r.hidden[a]) - r.content.min[a];
  RectTransform& c = *def_.content;
  // The delta is in canvas units and SetScreenPosition takes pixels, hence the pixelScale.
  c.SetScreenPosition(c.ScreenPosition() + delta * c.Frame().pixelScale);
}

void ScrollView::SetVerticalNormalizedPosition(float y) {
  SetNormalizedPosition({NormalizedPosition().x, y});
}

void ScrollView::SetHorizontalNormalizedPosition(float x) {
  SetNormalizedPosition({x, NormalizedPosition().y});
}

glm::bvec2 ScrollView::MoveContent(glm::vec2 canvasDelta) {
  glm::bvec2 free(true);
  const RectTransform* view = Get<RectTransform>();
  if (!view || !def_.content) return glm::bvec2(false);
  if (!def_.horizontal) canvasDelta.x = 0.0f;
  if (!def_.vertical) canvasDelta.y = 0.0f;
  Ranges r = Measure(*view, *def_.content);
  for (int a = 0; a < 2; ++a) {
    // Content that fits the viewport stays put and reports the axis as stopped, which also ends
    // any coasting on it.
    if (r.hidden[a] <= 1e-4f) {
      canvasDelta[a] = 0.0f;
      free[a] = false;
      continue;
    }
    // Content min may range from view.min - hidden (position 1) to view.min (position 0).
    float lo = r.view.min[a] - r.hidden[a], hi = r.view.min[a];
    // Content that was placed outside the range is pulled back to the nearer end here, even by a
    // zero movement.
    float target = r.content.min[a] + canvasDelta[a];
    if (target < lo || target > hi) {
      target = target < lo ? lo : hi;
      free[a] = false;
    }
    canvasDelta[a] = target - r.content.min[a];
  }
  RectTransform& c = *def_.content;
  c.SetScreenPosition(c.ScreenPosition() + canvasDelta * c.Frame().pixelScale);
  return free;
}

void ScrollView::BeginDrag() {
  dragging_ = true;
  velocity_ = glm::vec2(0.0f);
  lastDragTime_ = Time::unscaledTime;
}

void ScrollView::DragBy(glm::vec2 screenDelta) {
  if (!dragging_ || !def_.content) return;
  glm::vec2 units = screenDelta / def_.content->Frame().pixelScale;
  MoveContent(units);
  // The flick speed is the movement of the last frames the pointer moved in.
  double now = Time::unscaledTime;
  float dt = float(now - lastDragTime_);
  // Half old, half new, to smooth uneven frames: from rest, 10 units in 0.02 s is 500 per second
  // and gives 250. Calls at the same instant are left out, as dt would be zero.
  if (dt > 1e-4f) velocity_ = glm::mix(velocity_, units / dt, 0.5f);
  lastDragTime_ = now;
}

void ScrollView::ScrollBy(glm::vec2 screenDelta) {
  if (!def_.content) return;
  velocity_ = glm::vec2(0.0f);
  MoveContent(screenDelta / def_.content->Frame().pixelScale);
}

void ScrollView::EndDrag() {
  dragging_ = false;
  // A pointer held still before release leaves no flick.
  if (Time::unscaledTime - lastDragTime_ > 0.1) velocity_ = glm::vec2(0.0f);
}

void ScrollView::OnFrame() {
  if (dragging_ || (velocity_.x == 0.0f && velocity_.y == 0.0f)) return;
  float dt = Time::unscaledDeltaTime;
  glm::bvec2 free = MoveContent(velocity_ * dt);
  // The power ties the decay to elapsed time and not to the frame count: two frames of 0.5 s at
  // 0.135 multiply to 0.135.
  velocity_ *= std::pow(def_.decelerationRate, dt);
  // The decay only shrinks the speed, so a floor of 1 unit per second brings the axis to rest.
  for (int a = 0; a < 2; ++a)
    if (!free[a] || std::abs(velocity_[a]) < 1.0f) velocity_[a] = 0.0f;
}

void ScrollView::OnDisable() {
  dragging_ = false;
  velocity_ = glm::vec2(0.0f);
}

}  // namespace dh
