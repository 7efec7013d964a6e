#pragma once

namespace dh {

// Where a text sits inside its rectangle (screen text) or around its point (world text).
enum class TextAlignment {
  UpperLeft,
  UpperCenter,
  UpperRight,
  MiddleLeft,
  Center,
  MiddleRight,
  LowerLeft,
  LowerCenter,
  LowerRight,
};

}  // namespace dh
