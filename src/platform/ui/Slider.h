#pragma once
#include "platform/core/Component.h"

namespace dh {

class RectTransform;

enum class SliderDirection { LeftToRight, RightToLeft, BottomToTop, TopToBottom };

struct SliderDef {
  float minValue = 0.0f;
  float maxValue = 1.0f;
  float value = 0.0f;
  bool wholeNumbers = false;
  // Stretched by the value: its anchors span the filled share of its parent.
  RectTransform* fillRect = nullptr;
  // Anchored at the value's point along the bar.
  RectTransform* handleRect = nullptr;
  SliderDirection direction = SliderDirection::LeftToRight;
};

// A bar showing a value between its minimum and maximum (health bars, stat bars, loading).
class Slider : public Component {
 public:
  explicit Slider(SliderDef def = {});

  float Value() const { return def_.value; }
  // Clamped to the range (and rounded when whole numbers are asked for); moves the fill.
  void SetValue(float v);
  float MinValue() const { return def_.minValue; }
  float MaxValue() const { return def_.maxValue; }
  void SetRange(float minValue, float maxValue);
  // The value's place in the range, 0..1.
  float NormalizedValue() const;
  void SetNormalizedValue(float t);

  RectTransform* FillRect() const { return def_.fillRect; }
  void SetFillRect(RectTransform* rect);
  RectTransform* HandleRect() const { return def_.handleRect; }
  void SetHandleRect(RectTransform* rect);
  SliderDirection Direction() const { return def_.direction; }
  void SetDirection(SliderDirection d);

  void OnCreate() override { UpdateVisuals(); }

 private:
  float Constrain(float v) const;
  void UpdateVisuals();
  SliderDef def_;
};

}  // namespace dh
