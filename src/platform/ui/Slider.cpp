/*
 * Keeps a bar's value within its range and shows it through the anchors of the fill and handle
 * rectangles. The constructor only constrains the value; OnCreate draws it first, and each setter
 * ends in UpdateVisuals. As anchors are shares of the parent, a resized bar needs no update here.
 */
#include "platform/ui/Slider.h"

#include <algorithm>
#include <cmath>

#include "platform/core/MathUtil.h"
#include "platform/ui/RectTransform.h"

namespace dh {

Slider::Slider(SliderDef def) : def_(def) { def_.value = Constrain(def_.value); }

float Slider::Constrain(float v) const {
  // std::clamp needs its bounds in order, so a range given as 10 to 0 is sorted first.
  float lo = std::min(def_.minValue, def_.maxValue), hi = std::max(def_.minValue, def_.maxValue);
  v = std::clamp(v, lo, hi);
  return def_.wholeNumbers ? std::round(v) : v;
}

void Slider::SetValue(float v) {
  def_.value = Constrain(v);
  UpdateVisuals();
}

void Slider::SetRange(float minValue, float maxValue) {
  def_.minValue = minValue;
  def_.maxValue = maxValue;
  // Setting the old value again pulls it into the new range: 8 becomes 5 when the range shrinks to
  // 0..5.
  SetValue(def_.value);
}

float Slider::NormalizedValue() const {
  return InverseLerp(def_.minValue, def_.maxValue, def_.value);
}

void Slider::SetNormalizedValue(float t) {
  SetValue(LerpUnclamped(def_.minValue, def_.maxValue, Clamp01(t)));
}

void Slider::SetFillRect(RectTransform* rect) {
  def_.fillRect = rect;
  UpdateVisuals();
}

void Slider::SetHandleRect(RectTransform* rect) {
  def_.handleRect = rect;
  UpdateVisuals();
}

void Slider::SetDirection(SliderDirection d) {
  def_.direction = d;
  UpdateVisuals();
}

void Slider::UpdateVisuals() {
  const float t = NormalizedValue();
  const bool vertical = def_.direction == SliderDirection::BottomToTop ||
                        def_.direction == SliderDirection::TopToBottom;
  const bool reversed = def_.direction == SliderDirection::RightToLeft ||
                        def_.direction == SliderDirection::TopToBottom;
  const int axis = vertical ? 1 : 0;
  if (def_.fillRect) {
    // At t = 0.25 the fill spans 0 to 0.25 of the axis, or 0.75 to 1 when reversed; across the
    // axis it spans the whole parent.
    glm::vec2 lo(0.0f), hi(1.0f);
    if (reversed)
      lo[axis] = 1.0f - t;
    else
      hi[axis] = t;
    def_.fillRect->SetAnchors(lo, hi);
  }
  if (def_.handleRect) {
    glm::vec2 lo(0.0f), hi(1.0f);
    lo[axis] = hi[axis] = reversed ? 1.0f - t : t;
    def_.handleRect->SetAnchors(lo, hi);
  }
}

}  // namespace dh
