#pragma once
#include "platform/tween/Tween.h"

namespace dh {
class Transform;
}

// The side-to-side sweep that the arm and the moving gates share.
class SweepMotion {
 public:
  // Puts the object at one of the two ends, drawn at random; the way it will move (+1 from the
  // minus end, -1 from the plus end).
  static int PlaceAtRandomEnd(dh::Transform& t, float minusX, float plusX);
  // A linear move along x to `x` in `durationSec`.
  static dh::Tween MoveTo(dh::Transform& t, float x, float durationSec);
};
