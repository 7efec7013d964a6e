/*
 * Lays out a UI rectangle from its anchors, pivot and size, on demand and from the top down. Frame
 * climbs to the nearest canvas or RectTransform above, which climbs in its turn, and FrameIn
 * composes each level's map onto its parent's on the way back. The other queries start from these
 * frames, so a change to an ancestor shows at the next call.
 */
#include "platform/ui/RectTransform.h"

#include <cmath>

#include "platform/core/SceneObject.h"
#include "platform/ui/Canvas.h"

namespace dh {

namespace {

// Turn about Z of a rotation, in radians, counter-clockwise on screen.
float ZAngle(const glm::quat& q) {
  glm::vec3 x = q * kRight;
  return std::atan2(x.y, x.x);
}

}  // namespace

// In a parent 200 wide with rectMin.x -100, anchors 0 and 1, pivot 0.5 and anchoredPosition.x 10
// give -100 + 200 x 0.5 + 10 = 10.
glm::vec2 RectTransform::PivotInParent(const RectFrame& parent) const {
  glm::vec2 lo = parent.rectMin + def_.anchorMin * parent.size;
  glm::vec2 hi = parent.rectMin + def_.anchorMax * parent.size;
  return lo + (hi - lo) * def_.pivot + def_.anchoredPosition;
}

RectFrame RectTransform::FrameIn(const RectFrame& parent) const {
  RectFrame f;
  f.canvas = parent.canvas;
  f.pixelScale = parent.pixelScale;
  // Anchors 0 to 1 in a parent 200 wide with a sizeDelta of -20 give 180; anchors that coincide
  // leave sizeDelta alone as the size.
  f.size = (def_.anchorMax - def_.anchorMin) * parent.size + def_.sizeDelta;
  f.rectMin = -def_.pivot * f.size;

  const Transform& t = GetTransform();
  glm::vec2 scale(t.LocalScale());
  float c = 1.0f, s = 0.0f;
  const glm::quat& q = t.LocalRotation();
  if (q.x != 0.0f || q.y != 0.0f || q.z != 0.0f) {  // most UI is not turned
    float a = ZAngle(q);
    c = std::cos(a);
    s = std::sin(a);
  }
  glm::vec2 p = PivotInParent(parent);
  // Columns: scaled, turned x and y axes, then the pivot's place in the parent.
  glm::mat3 local(glm::vec3(c * scale.x, s * scale.x, 0.0f),
                  glm::vec3(-s * scale.y, c * scale.y, 0.0f), glm::vec3(p, 1.0f));
  f.toCanvas = parent.toCanvas * local;
  return f;
}

RectFrame RectTransform::ParentFrameOf(const SceneObject& object) {
  for (const SceneObject* o = object.Parent(); o; o = o->Parent()) {
    // The canvas is asked first, since its root frame must win on an object that holds both
    // components.
    if (const Canvas* c = o->Get<Canvas>()) return c->RootFrame();
    if (const RectTransform* rt = o->Get<RectTransform>()) return rt->Frame();
  }
  return Canvas::DefaultRootFrame();
}

RectFrame RectTransform::Frame() const {
  if (const Canvas* c = GetObject().Get<Canvas>()) return c->RootFrame();
  return FrameIn(ParentFrameOf(GetObject()));
}

UIRect RectTransform::LocalRect() const {
  RectFrame f = Frame();
  return {f.rectMin, f.size};
}

glm::vec2 RectTransform::LocalPosition() const { return PivotInParent(ParentFrameOf(GetObject())); }

glm::vec2 RectTransform::ScreenPosition() const { return Frame().ToScreen(glm::vec2(0.0f)); }

void RectTransform::SetScreenPosition(glm::vec2 pixels) {
  RectFrame parent = ParentFrameOf(GetObject());
  glm::vec2 now = parent.ToScreen(PivotInParent(parent));
  glm::vec2 deltaCanvas = (pixels - now) / parent.pixelScale;
  // Back through the parents' turns and scales into the parent's own units.
  glm::mat2 linear(glm::vec2(parent.toCanvas[0]), glm::vec2(parent.toCanvas[1]));
  // A zero scale above flattens the map, which then has no inverse, so the position stays as it
  // was.
  if (std::abs(glm::determinant(linear)) < 1e-12f) return;
  def_.anchoredPosition += glm::inverse(linear) * deltaCanvas;
}

bool RectTransform::ContainsScreenPoint(glm::vec2 screen) const {
  RectFrame f = Frame();
  if (std::abs(glm::determinant(f.toCanvas)) < 1e-12f) return false;
  glm::vec2 local = f.FromScreen(screen);
  return UIRect{f.rectMin, f.size}.Contains(local);
}

}  // namespace dh
